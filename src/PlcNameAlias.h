// The PLC's own name beside the tag tree's root name "PLC": the tree names
// the PLC's root node "PLC", AGLink symbol files use the PLC's own name.
// Texts are UTF-8.
#pragma once

#include <string>

const std::string& GetPlcRootName();
bool isPlcRoot(const std::string& text);
bool startsWith(const std::string& text, const std::string& prefix);

class PlcNameAlias {
public:
    const std::string& get() const { return m_name; }
    void assign(const std::string& name) { m_name = name; }
    // "<name>.rest" -> "PLC.rest" when a name is held.
    void ReplacePlcNamePrefix(std::string& path) const;
    // "PLC.rest" -> "<name>.rest" when a name is held.
    void RestorePlcNamePrefix(std::string& path) const;
    // The held name from GB18030 to UTF-8 (older writers stored it in the
    // Chinese ANSI code page, a subset, and the run-time driver reads it as
    // GB18030); unchanged when it does not convert.
    void Gb18030ToUtf8();

private:
    std::string m_name;
};
