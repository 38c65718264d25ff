// The plug-in configuration's native (POSIX) build converts GB18030 through
// iconv, like the run-time configuration.
#include "../../seam_posix/Gb18030Iconv.cpp"
