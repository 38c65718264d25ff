// PlcNameAlias: see PlcNameAlias.h.
#include "PlcNameAlias.h"

#include "WinStringConvert.h"

const std::string& GetPlcRootName()
{
    // A function-local static, built on first use, so the returned reference stays valid.
    static const std::string root = "PLC";
    return root;
}

bool isPlcRoot(const std::string& text)
{
    return text == GetPlcRootName();
}

bool startsWith(const std::string& text, const std::string& prefix)
{
    // A prefix longer than the text compares unequal, so the answer is false.
    return text.compare(0, prefix.size(), prefix) == 0;
}

namespace {
// "from.rest" -> "to.rest"; nothing without a held name.
void swapPrefix(const std::string& held, std::string& path, const std::string& from, const std::string& to)
{
    // A '.' must follow the prefix. With the name "S7", "S7.DB1" becomes "PLC.DB1", while "S7"
    // alone or "S7X.a" stays as it is.
    if (!held.empty() && path.size() > from.size() && startsWith(path, from) && path[from.size()] == '.')
        path.replace(0, from.size(), to);
}
}  // namespace

void PlcNameAlias::ReplacePlcNamePrefix(std::string& path) const
{
    swapPrefix(m_name, path, m_name, GetPlcRootName());
}

void PlcNameAlias::RestorePlcNamePrefix(std::string& path) const
{
    swapPrefix(m_name, path, GetPlcRootName(), m_name);
}

void PlcNameAlias::Gb18030ToUtf8()
{
    std::string utf8;
    // On a failed conversion the name is kept as it was.
    if (::Gb18030ToUtf8(m_name, utf8) == TEXT_CONVERT_OK) m_name = utf8;
}
