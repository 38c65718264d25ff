// The symbol parser: turns the AGLink symbol tree of a loaded PLC upload,
// symbol file or TIA Portal project into the tag library's imported records
// (a type list and one variable per root child), finds the PLCs inside the
// tree and narrows its output to the one the engineer picks. All reading goes
// through AGLink's browse calls.
//
// Every walk is bounded: at most kMaxDepth levels and a total of visited
// nodes per operation (setVisitLimit), so hostile or cyclic trees answer -1.
// Texts are read with bounded buffers that grow when AGLink asks for more.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "AGLink40.h"
#include "Afx.h"
#include "DeviceTagAddress.h"
#include "TagDataTypeAndVariable.h"

class AGL_SymbolLoad;

namespace SiemensS7Plus {

class SiemensS7PlusFileparser : public Fileparser {
public:
    static constexpr int kMaxDepth = 64;                    // folders, PLC, blocks and 24 levels of types
    static constexpr uint64_t kDefaultVisits = 1ull << 27;  // node visits per operation
    static constexpr int kMaxTextBytes = 1 << 20;           // longest name, path or comment read
    static constexpr size_t kMaxSignatureBytes = 1 << 24;   // longest structure signature compared

    SiemensS7PlusFileparser();
    ~SiemensS7PlusFileparser() override;

    void setSymbolLoad(const std::shared_ptr<AGL_SymbolLoad>& binding) { m_agl = binding; }
    void setVisitLimit(uint64_t visits) { m_visitLimit = visits; }

    int parseSymbols(int* rootHandle);
    std::vector<CString> getPlcNames() const;
    bool isNestedPlc(unsigned index) const;
    int selectPlc(const CString& name, bool syncName);
    // The PLC at index of getPlcNames (so that names differing only in
    // letter case are told apart): 0, or -1 when it is not there or its
    // tags cannot be narrowed.
    int selectPlc(unsigned index, bool syncName);
    CString getSelectedPlcName() const { return m_strSelectedPlc; }
    int checkTypeWithPlc(int node, std::string typeName);

    std::shared_ptr<Tag::DataTypeList> getDataTypeList() override { return m_types; }
    std::vector<Tag::TagVariable>& getTagVariables() override { return m_variables; }

private:
    // One PLC of the tree: its child indices from the root and the names that
    // identify it: the escaped short names of the nodes below the root child
    // and the PLC's own type name.
    struct PlcEntry {
        CString name;
        std::vector<int> path;
        std::vector<std::string> memberNames;
        std::string typeName;
    };

    // Session: the binding locked for one operation and its visit budget.
    bool _Begin();
    void _End();
    bool _Visit();

    bool _ReadText(int kind, int node, const char* in, std::string& out);
    bool _GetNodeName(int node, bool full, std::string& out);
    int _GetNodeComment(int node, std::string& text);
    std::string _GetTypeNodeName(int node);
    int _SystemType(int node);
    int _HierarchyType(int node);
    std::string _GetSystemTypeName(int node);
    bool _GetStructTypeName(int node, std::string& name, bool& verified, int depth);
    std::string _ResolveUdtName(int node, bool& verified, int depth);
    std::string _MapTypeName(const std::string& name) const;
    bool _IsAnonymousStruct(int node);
    int _FindAnonymousStructType(int node, std::string& name, int depth);
    void _RegisterAnonymousStruct(int node, const std::string& name);
    bool _NodeSignature(int node, std::string& sig, int depth);
    bool _TypeSignature(const std::string& typeName, std::string& sig, int depth);
    int _ListChildren(int node, std::vector<int>& handles);
    int _BuildStructType(int node, Tag::TagDataType& type, const std::string& name, int depth);
    int _AddStructMember(int child, Tag::TagDataType& type, int depth);
    int _StructMemberTypeName(int child, std::string& typeName, int depth);
    int _BuildArrayType(int node, Tag::TagDataType& type, int depth);
    int _ElementTypeName(int element, std::string& typeName, int depth);
    int _AddTypeFromNode(int node, const std::string& name, int depth);
    int _BuildTypeDefinitions(int folder, int depth);
    bool _CollectTypeDefinitions(int node, std::unordered_map<std::string, int>& definitions, int depth);
    bool _CollectTypeNodes(int node, const std::unordered_map<std::string, int>& definitions, std::vector<int>& nodes,
                           int depth);
    void _InitBasicTypes();
    int _CheckSymbolRoot(int root);
    bool _CollectPlcs(int node, std::vector<int>& indices, std::vector<int>& handles, int depth);
    bool _AddPlc(int plcNode, const std::vector<int>& indices, const std::vector<int>& handles);
    int _ConvertChild(int child);
    // AGL_Symbolic_GetLinearIndex answers 0 with the index 0.
    bool _LinearIndexIsZero(int node);
    int _CheckType(int node, const std::string& typeName, int depth);
    bool _BuildPlcTags(const PlcEntry& plc);

    std::shared_ptr<Tag::DataTypeList> m_types;
    std::vector<Tag::TagVariable> m_variables;
    std::weak_ptr<AGL_SymbolLoad> m_agl;
    std::unordered_map<std::string, std::string> m_shortNames;      // short name -> stored full path
    std::unordered_map<std::string, std::string> m_anonymousBySig;  // structure -> first stored name
    std::unordered_map<std::string, std::string> m_typeSigs;        // stored struct name -> structure
    int m_nReferenceCulture = -1;
    CString m_strSelectedPlc;
    std::vector<PlcEntry> m_plcs;

    std::vector<char> m_textBuffer;             // grows for long texts
    std::shared_ptr<AGL_SymbolLoad> m_session;  // held during one operation
    const AGL_PluginFunctionTable* m_fn = nullptr;
    uint64_t m_visitLimit = kDefaultVisits;
    uint64_t m_visits = 0;
};

}  // namespace SiemensS7Plus
