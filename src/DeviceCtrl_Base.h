// The driver-independent device control: implements the host-facing views
// (DevCtrlInterface.h), owns the device's properties, tag address store,
// channel table, rejected channel name, PLC name and the panel library image,
// and runs the configuration check.
//
// Method groups and their sources:
//   DeviceCtrl_Base.cpp      construction, identity, properties, tags, check, help
//   DeviceCtrlBlob.cpp       the configuration blob and the host-only
//                            container: writer and loader
// A concrete driver (through DeviceCtrl_MultiLang.h) supplies slots 32-41.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ChlInfoTable.h"
#include "DevCtrlInterface.h"
#include "PlcNameAlias.h"
#include "memorybuffer.h"

class TagBinaryMgr;
class stCallBackImport_base;
class DevDeserialize;
class DevSerialize;

namespace DevTagAddressNS {
class DeviceTagAddress;
}

namespace DEVICE {

// Section ids of the configuration blob and the host-only container.
enum DevSection : uint32_t {
    SECTION_PROPERTIES = 1,
    SECTION_SYMBOLFILE = 5,
    SECTION_PANEL_AGLINK = 7,
    SECTION_REJECTED = 9,
    SECTION_PLCNAME = 10,
    SECTION_LIBSSL = 11,
    SECTION_LIBCRYPTO = 12,
    SECTION_FORMAT = 99,
    SECTION_TYPELIST = 100,
    SECTION_CHANNELS = 0xFFFE,
    SECTION_TAGSTORE = 0xFFFF,
};

// Blob prefix: {total, version, container length, trailer length}.
constexpr uint32_t kBlobVersion = 2;
constexpr uint32_t kBlobPrefixSize = 16;
// Leaf id of a channel that names no leaf.
constexpr uint32_t kNoLeafId = 0xFFFFFFFF;

// Files next to the plug-in.
#if defined(_WIN32)
constexpr const XCHAR* kAGLinkLibName = _T("AGLink40.dll");
#else
constexpr const XCHAR* kAGLinkLibName = _T("libAGLink40.so");  // the simulator natively
#endif
constexpr const XCHAR* kPanelAGLinkName = _T("libAGLink40.so");
constexpr const XCHAR* kLibSslDllName = _T("libssl-3.dll");
constexpr const XCHAR* kLibCryptoDllName = _T("libcrypto-3.dll");
constexpr const XCHAR* kLibSslSoName = _T("libssl.so.3");
constexpr const XCHAR* kLibCryptoSoName = _T("libcrypto.so.3");

class CDevSelectTag;

// A tag tree built from an import beside the device's: its own store object
// and the PLC name that goes with it (DeviceCtrl_Base::BuildParsedTree).
struct ParsedTree {
    std::shared_ptr<DevTagAddressNS::DeviceTagAddress> store;
    std::unique_ptr<PlcNameAlias> plcName;
};

// Builds a tag selection facade, hands it to the function for the length of
// the call and ends it; false when it has none to offer.
using SelectTagRunner = std::function<bool(const std::function<void(CDevSelectTag&)>&)>;

class DeviceCtrl_Base : public DevCtrlTagWide {
public:
    // The tag selection dialog's facade for every control of the process
    // (the dialog's, or a headless one); without one the import command
    // answers false.
    static void SetSelectTagRunner(SelectTagRunner runner);

    DeviceCtrl_Base(const DeviceCtrl_Base&) = delete;
    DeviceCtrl_Base& operator=(const DeviceCtrl_Base&) = delete;

    // ---- narrow view
    int GetCtrlState() override { return 0; }
    int GetInterfaceVersion() override { return 100; }
    void SetDevSetInterface(IDevSetInterface* host) override;
    int CheckDevConfig() override;
    int ShowDevHelp() override;
    std::string GetDevName() override;
    int GetDevInfoParam1() override { return m_nParam1; }
    std::string GetDevDisplayName() override;
    std::string GetDevDisplayName2() override;
    int GetDevInfoParam2() override { return m_nParam2; }
    stComConfig& GetDevConfig(stComConfig& record) override { return GetDevConfigDefaults(record); }
    stComConfig& GetParentConfig(stComConfig& record) override { return GetParentConfigDefaults(record); }
    std::string GetDevVersion() override;
    int GetDevDataVersion() override { return static_cast<int>(m_nDataVersion); }
    bool SerializeConfig(CByteArray& bytes, bool load) override;
    bool SaveDevData(CByteArray& out) override;
    bool SetPropertyByName(const std::string& name, std::shared_ptr<stProperty> p) override;
    std::shared_ptr<stProperty> GetPropertyByName(const std::string& name) override;
    PropertyList GetProperties() override;
    std::vector<stCustomUI> GetCustomUIList() override;
    bool ShowCustomUI(const stCustomUI& command) override;
    const ITree* GetTagTree() override;
    const ITree* GetTagNode(const std::string& path) override;
    std::vector<std::string>& GetLeafPathList() override { return m_leafPaths; }
    std::vector<CString>& GetLeafPathListWide() override { return m_leafPathsW; }
    const ITreeWide* GetTagTreeWide() override;
    const ITreeWide* FindTagNodeWide(const CString& path) override;
    int GetWideDataTypeList(std::vector<const ITagDataTypeWide*>& out) override;

    // ---- slots 29-41. Declared before the wide view's overriders: g++ gives
    // each overrider of a second base's function a new entry in the primary
    // table, after the new functions declared before it.
    virtual bool GetDevDataBlob(CByteArray& out);  // 29
    // BuildParsedTree, then UseParsedTree; false when the store refused the
    // parser's result: tree and PLC name stay.
    virtual bool SetParsedTree(std::shared_ptr<Fileparser> parser, const CString& plcName);  // 30
    virtual bool ImportTags();                                                               // 31
    virtual void InitDriverIdentity() = 0;                                                   // 32
    virtual void InitDevProperties() = 0;                                                    // 33
    virtual stComConfig& GetDevConfigDefaults(stComConfig& record) = 0;                      // 34
    virtual stComConfig& GetParentConfigDefaults(stComConfig& record) = 0;                   // 35
    virtual bool OnSaveConfig(utils::imemorywrite* writer) = 0;                              // 36
    // The load hooks read the driver's own data from the loaded container.
    // They run after everything else was read and built, before the load is
    // committed: an exception refuses the load, so a hook that throws must
    // leave its own state as it was. Their answer is not used.
    virtual bool OnLoadConfig(utils::imemoryread* reader) = 0;                                                  // 37
    virtual bool OnSaveDevData(utils::imemorywrite* writer) = 0;                                                // 38
    virtual bool OnLoadDevData(utils::imemoryread* reader) = 0;                                                 // 39
    virtual void CreateImportCallback(std::shared_ptr<stCallBackImport_base>& out, CDevSelectTag* facade) = 0;  // 40
    // The properties under the UI language's names (DeviceCtrl_MultiLang.h).
    virtual std::shared_ptr<DevicePropertyConfigWraper> GetDisplayProperties() = 0;  // 41

    // ---- wide view
    CString GetDevNameW() override { return m_strName; }
    CString GetDevDisplayNameW() override { return m_strDisplayName; }
    CString GetDevDisplayName2W() override { return m_strDisplayName2; }
    CString GetDevVersionW() override { return m_strVersion; }
    bool SetPropertyByNameW(const CString& name, std::shared_ptr<stPropertyWide> p) override;
    std::shared_ptr<stPropertyWide> GetPropertyByNameW(const CString& name) override;
    PropertyListW GetPropertiesW() override;
    std::vector<stCustomUIW> GetCustomUIListW() override;
    bool ShowCustomUIW(const stCustomUIW& command) override;

    // ---- not in the views: the exports, the blob, the import and the tests
    // The parser's result built into a new store object; the device is not
    // touched. False when the store refused it (the tree stays empty).
    bool BuildParsedTree(std::shared_ptr<Fileparser> parser, const CString& plcName, ParsedTree& out);
    // Makes a built tree the device's: its store, its PLC name, the channels
    // found again in it by their paths. Cannot fail; the device's old tree
    // goes into `tree` (it lives while someone holds its store).
    void UseParsedTree(ParsedTree& tree) noexcept;
    // False when the blob was refused: the control stays as it was, the host
    // hears only of the refusal (slot 5, 9000, the damaged part as the item),
    // and the blob is handed back unchanged until the engineer changes the
    // device. A load applies whole or not at all: one that fails half way
    // (memory) is refused alike, and the host hears of the loaded channels
    // (slot 9, 7001 reports) only once the load is whole. When even the bytes
    // cannot be kept, the writers refuse until the engineer changes the device.
    bool LoadDevData(const CByteArray& blob);
    // The saved data could not be read at all: reported as a refused load,
    // and nothing is saved over it until the engineer changes the device.
    void RefuseUnreadableData();
    // The engineer changed the device (a property's value, channels from the
    // host or the selection dialog, an import): refused bytes are no longer
    // handed back.
    void DeviceChanged();
    bool KeepsRefusedData() const { return m_refusedBlob.kept || m_refusedConfig.kept; }
    stChlInfoTable& Channels() { return *m_channels; }
    unsigned GetChannelCount() const { return m_channels->GetChannelCount(); }
    CString GetChannelPath(int i) const { return m_channels->GetChannelPath(i); }
    bool AddChannelByPath(const CString& path) { return m_channels->AddChannelByPath(path); }
    // The node a path finds when it is a leaf that the writer saves with its
    // leaf id (DevTagAddressNS::channelLeafId of the node's full name); null
    // for a structure, an array or a path that finds nothing.
    const ITreeWide* FindLeafNodeWide(const CString& path) const;
    bool DeleteChannel(unsigned i) { return m_channels->RemoveChannel(i); }
    void DeleteAllChannels() { m_channels->Clear(); }
    const std::shared_ptr<DevicePropertyConfigWraper>& PropertyStore() const { return m_properties; }
    const std::shared_ptr<DevTagAddressNS::DeviceTagAddress>& TagStore() const { return m_store; }
    const std::string& RejectedChannelName() const { return m_strRejected; }
    const PlcNameAlias& PlcName() const { return *m_plcName; }
    const CString& PluginDirectory() const { return m_strPluginDir; }
    TagBinaryMgr* SymbolFiles() const { return m_binaryMgr.get(); }

protected:
    // Files are looked for in pluginDir (with its trailing separator).
    explicit DeviceCtrl_Base(const CString& pluginDir);
    ~DeviceCtrl_Base();

    CString m_strName;
    CString m_strDisplayName;
    CString m_strDisplayName2;
    CString m_strVersion;
    uint32_t m_nIdentityCode = 0;
    uint32_t m_nDataVersion = 0;
    uint32_t m_nReserved = 0;
    int m_nParam2 = 5;
    int m_nParam1 = -1;
    IDevSetInterface* m_pHost = nullptr;  // the host's; not owned
    std::shared_ptr<DevicePropertyConfigWraper> m_properties;

private:
    // ---- blob writer (DeviceCtrlBlob.cpp)
    // The container at offset before of out, sized before + container + after;
    // the container's length.
    uint32_t _SaveContainer(CByteArray& out, uint32_t before, uint32_t after);
    void _WritePropertySection(DevSerialize& out);
    void _WriteFormatSection(DevSerialize& out);
    void _WriteTagStoreSection(DevSerialize& out, bool setForm);
    void WriteChannelSection(DevSerialize& out);
    void WritePlcNameSection(DevSerialize& out);
    void _WriteFileSections(DevSerialize& out);
    int BuildRunSymbolFile(utils::MemoryBuffer& payload);
    int _BuildFromOwners(const std::vector<const ITreeWide*>& nodes, utils::MemoryBuffer& payload);
    int CheckChannelPaths(std::vector<std::string>& paths);
    // ---- loaders
    // The bytes of a refused load and the damaged part's name.
    struct RefusedData {
        bool kept = false;
        bool known = false;  // false: the bytes could not be read or kept
        std::vector<BYTE> bytes;
        CString item;
    };
    struct LoadedState;
    // A loader: false with the damaged part's name when it refuses the bytes.
    using Loader = bool (DeviceCtrl_Base::*)(const CByteArray& bytes, CString& damaged);
    // Runs the loader; bytes it refuses, or on which it fails, are kept in refused.
    bool _LoadOrRefuse(RefusedData& refused, const CByteArray& bytes, Loader loader);
    bool _LoadBlob(const CByteArray& blob, CString& damaged);
    bool _LoadConfig(const CByteArray& bytes, CString& damaged);
    void _KeepRefused(RefusedData& refused, const CByteArray* bytes, const CString& item);
    // The container of a kept blob; false when its prefix delimits none.
    bool _KeptContainer(CByteArray& out) const;
    // The current properties in a store of their own.
    std::shared_ptr<DevicePropertyConfigWraper> _CopyOfProperties();
    // The device a load describes, built beside the control's (what can fail).
    void _BuildLoaded(LoadedState& state);
    void _KeepTrailerChannels(LoadedState& state);
    void _KeepLoadedChannel(LoadedState& state, const CString& path);
    // FindLeafNodeWide in this store.
    static const ITreeWide* _LeafNodeIn(const DevTagAddressNS::DeviceTagAddress& store, const CString& path);
    // Symbol file _2 from the loaded section 5; false when the write failed.
    bool _WriteLoadedSymbols(const LoadedState& state);
    // Makes the built device the control's; cannot fail.
    void _CommitLoaded(LoadedState& state) noexcept;
    // Tells the host of the loaded channels (slot 9, 7001 reports).
    void _TellLoaded(const LoadedState& state) noexcept;
    // The path, or "channel <index>" for a channel without one.
    static CString _ChannelItem(unsigned index, const CString& path);
    // Reports one problem to a host that listens (slot 5).
    void _Report(const CString& item, const CString& message) const;
    bool _ReadContainer(DevDeserialize& in, bool setForm, LoadedState& state);
    // _ReadContainer of the container in these bytes; false with the damaged
    // part's name.
    bool _ReadContainerAt(const BYTE* data, uint64_t size, bool setForm, LoadedState& state, CString& damaged);
    bool _ReadTrailer(const CByteArray& blob, uint32_t containerLength, std::vector<std::string>& names) const;
    static uint32_t ReadDataVersion(DevDeserialize& in);
    // 0 absent, 1 read, -1 damaged.
    static int ReadPlcNameSection(DevDeserialize& in, std::string& name);

    std::string _ChannelPathUtf8(unsigned i) const;
    bool _RunImport(CDevSelectTag& facade);
    // The channels' paths in their order (empty for a channel without one).
    std::vector<CString> _ChannelPaths() const;
    void _UseSelection(const std::vector<CString>& earlier, const std::vector<const ITreeWide*>& selected);
    void _LoadPanelLibraryImage();

    CString m_strPluginDir;
    std::vector<std::string> m_leafPaths;
    std::vector<CString> m_leafPathsW;
    std::shared_ptr<DevTagAddressNS::DeviceTagAddress> m_store;
    std::vector<uint32_t> m_channelIds;
    std::unique_ptr<stChlInfoTable> m_channels;
    std::string m_strRejected;  // UTF-8 tag path; empty: none
    CString m_strAGLinkPath;
    CString m_strPanelLibPath;
    bool m_bFirstLoad = true;
    utils::MemoryBuffer m_panelLib;
    std::shared_ptr<TagBinaryMgr> m_binaryMgr;
    std::unique_ptr<PlcNameAlias> m_plcName;
    RefusedData m_refusedBlob;    // LoadDevData
    RefusedData m_refusedConfig;  // SerializeConfig
};

}  // namespace DEVICE
