// The run-time configuration converts GB18030 through iconv.
#include "../seam_posix/Gb18030Iconv.cpp"
