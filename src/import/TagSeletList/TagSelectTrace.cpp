// The tag selection dialog's debug lines: see TagSelectTrace.h.
#include "TagSelectTrace.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#if defined(_WIN32)
#  include <windows.h>
#endif

namespace DEVICE {

namespace {

// The sink is a function-local static, so it exists on first use whatever the order of static
// initialisation, and every trace line shares it.
TagSelectTraceSink& sink()
{
    static TagSelectTraceSink s;
    return s;
}

// A set sink takes the line in place of debugger output. Off Windows, with no sink set, the line
// goes nowhere.
void write(const std::string& line)
{
    if (sink()) {
        sink()(line);
        return;
    }
#if defined(_WIN32)
    OutputDebugStringA(line.c_str());
#endif
}

}  // namespace

void SetTagSelectTraceSink(TagSelectTraceSink s)
{
    sink() = std::move(s);
}

std::string TagSelectTraceLine(const char* file, const char* method, int line, const char* word)
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // to_time_t drops the fraction of a second, so the millisecond field is the count since the
    // epoch modulo 1000.
    const int millis = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    // snprintf truncates the time head if it would exceed 64 bytes.
    char head[64];
    std::snprintf(head, sizeof head, "[%04d-%02d-%02d %02d:%02d:%02d.%03d]", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, millis);
    std::string out = head;
    out += '[';
    out += file;
    out += "][";
    out += method;
    out += "][";
    out += std::to_string(line);
    out += "] \"";
    out += word;
    out += "\"\n";
    return out;
}

// Only the pointers are kept, and the destructor writes them again. The strings must therefore
// outlive the scope; the macro passes __FILE__ and literals, which do.
TagSelectTraceScope::TagSelectTraceScope(const char* file, const char* method, int line)
    : m_file(file), m_method(method), m_line(line)
{
    write(TagSelectTraceLine(m_file, m_method, m_line, "begin"));
}

TagSelectTraceScope::~TagSelectTraceScope()
{
    write(TagSelectTraceLine(m_file, m_method, m_line, "end"));
}

}  // namespace DEVICE
