// A scripted AGLink for the import's tests, fuzz target and benchmarks: a
// table of nodes that the browse calls answer from, put behind the plug-in
// binding's function table. Unlike the simulated library it takes what the
// simulator's description format refuses: cycles through child or type
// links, any depth, long names, texts without a terminating NUL, counts that
// disagree with the children, and calls that fail from the Nth call on.
// Every other function of the table answers AGL40_E_NOT_SUPPORTED.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "AGL_SymbolLoad.h"

namespace importtest {

struct ScriptNode {
    std::string name;  // escaped short name
    std::string path;  // escaped full path
    int systemType = 1106;
    int hierarchy = 1;
    int segment = 0;
    int valueType = 0;
    std::vector<int> children;  // handles
    std::vector<std::pair<int, int>> dims;
    int typeNode = 0;        // handle answered by GetType, 0 = none
    int reportedCount = -1;  // a child count that disagrees, or -1
    int linearIndex = 0;     // answered by GetLinearIndex; negative: the call fails
    std::string comment;
};

class ScriptedAGLink {
public:
    ScriptedAGLink();
    ~ScriptedAGLink();
    ScriptedAGLink(const ScriptedAGLink&) = delete;
    ScriptedAGLink& operator=(const ScriptedAGLink&) = delete;

    // Adds a node and answers its handle (the first node, handle 1, is the root).
    int add(ScriptNode node);
    ScriptNode& node(int handle) { return m_nodes[static_cast<size_t>(handle - 1)]; }
    size_t size() const { return m_nodes.size(); }
    // Appends child to parent's children.
    void link(int parent, int child) { node(parent).children.push_back(child); }
    // Adds a node below parent with the parent's path + "." + name.
    int addChild(int parent, const std::string& name, int systemType, int hierarchy, int valueType = 0);

    // Every scripted call from the nth on answers an error (0: never).
    void failFromCall(long nth) { m_failFrom = nth; }
    // Texts are copied without their NUL, filling the caller's buffer.
    void setNoTerminator(bool on) { m_noTerminator = on; }
    long calls() const { return m_calls; }

    // A binding whose table answers from this script (the script must
    // outlive it; one script is active at a time).
    std::shared_ptr<AGL_SymbolLoad> binding();

    // Internal: the active script.
    static ScriptedAGLink* active();
    bool countCall();
    int copyText(const std::string& text, char* buffer, int bufLen, int* length) const;
    bool valid(int handle) const { return handle >= 1 && static_cast<size_t>(handle) <= m_nodes.size(); }
    int findPath(const std::string& path) const;

private:
    std::vector<ScriptNode> m_nodes;
    std::unordered_map<std::string, int> m_paths;
    long m_failFrom = 0;
    long m_calls = 0;
    bool m_noTerminator = false;
};

}  // namespace importtest
