// The tag selection dialog's debug lines: one at the start and one at the
// end of each of its named methods,
//   [2026-01-31 08:15:02.123][<source>][DEVICE::CTagSeletList::_InitGrid][<line>] "begin"
// written to the debugger (OutputDebugStringA on Windows). Tests and the
// native build take the lines through SetTagSelectTraceSink.
#pragma once

#include <functional>
#include <string>

namespace DEVICE {

// Where the lines go; an empty sink gives the platform's debugger output.
using TagSelectTraceSink = std::function<void(const std::string& line)>;
void SetTagSelectTraceSink(TagSelectTraceSink sink);

// The line for a word ("begin" or "end") with the local time filled in.
std::string TagSelectTraceLine(const char* file, const char* method, int line, const char* word);

// Writes "begin" when made and "end" when it goes.
class TagSelectTraceScope {
public:
    TagSelectTraceScope(const char* file, const char* method, int line);
    ~TagSelectTraceScope();
    TagSelectTraceScope(const TagSelectTraceScope&) = delete;
    TagSelectTraceScope& operator=(const TagSelectTraceScope&) = delete;

private:
    const char* m_file;
    const char* m_method;
    int m_line;
};

}  // namespace DEVICE

#define TAGSELECT_TRACE(method) const DEVICE::TagSelectTraceScope tagSelectTrace_(__FILE__, method, __LINE__)
