// DeviceCtrl_Base: construction, identity, properties, tag trees, the
// configuration check and the help document (DeviceCtrl_Base.h).
#include "DeviceCtrl_Base.h"

#include <set>

#include "AGL_SymbolLoad.h"
#include "DevCtrlPlatform.h"
#include "DevSelectTag.h"
#include "DeviceTagAddress.h"
#include "ImportPlatform.h"
#include "IntfTagWide.h"
#include "LangStrings.h"
#include "PluginModule.h"
#include "SelectableTag.h"
#include "TagBinaryMgr.h"
#include "VirtualTree.h"
#include "VirtualTreeWide.h"
#include "WinStringConvert.h"
#include "stCallBack.h"

namespace DEVICE {

namespace {

// Converts a wide string to a std::string through WideToAnsi; the narrow view's getters return
// their names through it.
std::string narrow(const CString& text)
{
    std::string out;
    WideToAnsi(text, out);
    return out;
}

// The reverse of narrow, used so that names from the narrow view reach the wide property store and
// command list.
CString widen(const std::string& text)
{
    CString out;
    AnsiToWide(text, out);
    return out;
}

bool fileExists(const CString& path)
{
    // An empty path counts as absent, and so does a path whose length the platform reports as
    // negative; a zero-length file still counts as present.
    return !path.IsEmpty() && ImportPlatform::FileLength(path) >= 0;
}

}  // namespace

// The store is created first and the channel table is bound to it at once, so channels resolve
// against a store from the start. The file paths are plain concatenations, which is why pluginDir
// must end with its separator.
DeviceCtrl_Base::DeviceCtrl_Base(const CString& pluginDir)
    : m_strPluginDir(pluginDir), m_store(std::make_shared<DevTagAddressNS::DeviceTagAddress>()),
      m_channels(std::make_unique<stChlInfoTable>()), m_plcName(std::make_unique<PlcNameAlias>())
{
    m_channels->SetDeviceTagAddress(m_store);
    // For example, a pluginDir of "C:\\plug\\" gives "C:\\plug\\AGLink40.dll" on Windows; without
    // the trailing separator the names would run together.
    m_strAGLinkPath = m_strPluginDir + kAGLinkLibName;
    m_strPanelLibPath = m_strPluginDir + kPanelAGLinkName;
    _LoadPanelLibraryImage();
    m_binaryMgr = std::make_shared<TagBinaryMgr>(m_strPluginDir);
    m_binaryMgr->createFiles();
}

DeviceCtrl_Base::~DeviceCtrl_Base() = default;

// A 1-byte image (value 0) unless the panel library file has bytes.
void DeviceCtrl_Base::_LoadPanelLibraryImage()
{
    // Cleared first so the image never keeps bytes from an earlier call.
    m_panelLib.clear();
    std::vector<uint8_t> bytes;
    if (ImportPlatform::ReadWholeFile(m_strPanelLibPath, bytes) && !bytes.empty()) {
        m_panelLib.write(bytes.data(), bytes.size());
        return;
    }
    // A missing, unreadable or empty file still leaves a non-empty image of one zero byte.
    const uint8_t none = 0;
    m_panelLib.write(&none, 1);
}

void DeviceCtrl_Base::SetDevSetInterface(IDevSetInterface* host)
{
    m_pHost = host;
    // The channel table gets the same host pointer, so both report to one host; neither owns it.
    m_channels->SetDevSetInterface(host);
}

std::string DeviceCtrl_Base::GetDevName()
{
    return narrow(m_strName);
}

std::string DeviceCtrl_Base::GetDevDisplayName()
{
    return narrow(m_strDisplayName);
}

std::string DeviceCtrl_Base::GetDevDisplayName2()
{
    return narrow(m_strDisplayName2);
}

std::string DeviceCtrl_Base::GetDevVersion()
{
    return narrow(m_strVersion);
}

// ---------------------------------------------------------------- properties

bool DeviceCtrl_Base::SetPropertyByName(const std::string& name, std::shared_ptr<stProperty> p)
{
    // Without a property store, a set answers false and a get answers null.
    if (!m_properties) return false;
    // The name is widened, so the narrow and the wide view work on one store.
    return m_properties->setPropertyFromName(widen(name), p);
}

std::shared_ptr<stProperty> DeviceCtrl_Base::GetPropertyByName(const std::string& name)
{
    if (!m_properties) return nullptr;
    return m_properties->getPropertyFromName(widen(name));
}

PropertyList DeviceCtrl_Base::GetProperties()
{
    PropertyList list;
    // Built from the wide list, so both views list the same properties in the same order.
    for (const auto& p : GetPropertiesW()) list.push_back(p);
    return list;
}

bool DeviceCtrl_Base::SetPropertyByNameW(const CString& name, std::shared_ptr<stPropertyWide> p)
{
    if (!m_properties) return false;
    return m_properties->setPropertyFromName(name, p);
}

std::shared_ptr<stPropertyWide> DeviceCtrl_Base::GetPropertyByNameW(const CString& name)
{
    if (!m_properties) return nullptr;
    return m_properties->getPropertyFromName(name);
}

PropertyListW DeviceCtrl_Base::GetPropertiesW()
{
    PropertyListW list;
    if (!m_properties) return list;
    // Property ids are taken to run from 0 to count-1; each id is fetched in turn, so the list
    // follows id order.
    const size_t count = m_properties->getProperties().size();
    for (uint32_t id = 0; id < count; ++id) list.push_back(m_properties->getPropertyFromProId(id));
    return list;
}

// ------------------------------------------------------------- custom UI

std::vector<stCustomUIW> DeviceCtrl_Base::GetCustomUIListW()
{
    // The only command offered is the tag import, with id 0.
    return {stCustomUIW{LANG_STR_TAGIMPORT, 0}};
}

bool DeviceCtrl_Base::ShowCustomUIW(const stCustomUIW& command)
{
    // Any other name or id is answered true without doing anything. An exception thrown by the
    // import is turned into false.
    if (command.name != LANG_STR_TAGIMPORT || command.id != 0) return true;
    try {
        ImportTags();
        return true;
    } catch (...) {
        return false;
    }
}

std::vector<stCustomUI> DeviceCtrl_Base::GetCustomUIList()
{
    std::vector<stCustomUI> list;
    // Each name is converted and its id is kept, so ShowCustomUI can widen it back to the same
    // command.
    for (const stCustomUIW& c : GetCustomUIListW()) list.push_back(stCustomUI{narrow(c.name), c.id});
    return list;
}

bool DeviceCtrl_Base::ShowCustomUI(const stCustomUI& command)
{
    // The command is widened and dispatched, so the match against the import name is done on wide
    // strings.
    return ShowCustomUIW(stCustomUIW{widen(command.name), command.id});
}

namespace {

SelectTagRunner& selectTagRunner()
{
    // A function-local static: one runner for the whole process, shared by every control, and
    // empty until SetSelectTagRunner sets it.
    static SelectTagRunner runner;
    return runner;
}

// Dialogs come from the plug-in's resources while the command runs.
class PluginResources {
public:
    // Saves the current resource handle and switches to the plug-in module when one is known. The
    // destructor restores the saved handle, also when the command throws. Copying is deleted so
    // the restore happens exactly once.
    PluginResources() : m_saved(AfxGetResourceHandle())
    {
        if (Plugin::GetPluginModule() != nullptr) AfxSetResourceHandle(Plugin::GetPluginModule());
    }
    ~PluginResources() { AfxSetResourceHandle(m_saved); }
    PluginResources(const PluginResources&) = delete;
    PluginResources& operator=(const PluginResources&) = delete;

private:
    HINSTANCE m_saved;
};

}  // namespace

void DeviceCtrl_Base::SetSelectTagRunner(SelectTagRunner runner)
{
    // Replaces the runner for every control; an empty function turns the import off.
    selectTagRunner() = std::move(runner);
}

bool DeviceCtrl_Base::ImportTags()
{
    const SelectTagRunner& runner = selectTagRunner();
    // With no runner, the command answers false before the resource handle is touched.
    if (!runner) return false;
    PluginResources resources;
    bool made = false;
    // False when the runner has no facade to offer. Otherwise the answer is what _RunImport
    // reported; if the runner never calls the function, made stays false.
    if (!runner([&](CDevSelectTag& facade) { made = _RunImport(facade); })) return false;
    return made;
}

bool DeviceCtrl_Base::_RunImport(CDevSelectTag& facade)
{
    // The dialog starts from the current tree, with the current channels checked.
    facade.SetTagTree(GetTagTreeWide());
    facade.SetSelectTag(m_channels->GetChannels());
    const std::vector<CString> earlier = _ChannelPaths();  // by path: the dialog may rebuild the tree
    // An import that succeeds swaps in another store. Held weakly, the store
    // is not kept alive, and no new store can take its place unnoticed.
    const std::weak_ptr<DevTagAddressNS::DeviceTagAddress> storeBefore = m_store;
    std::shared_ptr<stCallBackImport_base> callback;
    CreateImportCallback(callback, &facade);
    // The driver may decline to supply a callback; the dialog is then never shown.
    if (!callback) return false;
    // The binding lives as long as this command: the callback and the
    // symbol files hold it weakly.
    const auto binding = std::make_shared<AGL_SymbolLoad>(m_strAGLinkPath.GetString());
    callback->setDeviceCtrl(this);
    callback->setSelectTag(&facade);
    // The callback and the symbol-file manager share the one binding created above; the callback
    // also gets this control, the facade, the manager and the properties.
    callback->setSymbolLoad(binding);
    callback->setBinaryMgr(m_binaryMgr);
    callback->setDevProperty(m_properties);
    m_binaryMgr->setSymbolLoad(binding);
    // The callback is registered only while the dialog runs. It is cleared before return so the
    // facade does not keep a pointer to the callback, which is destroyed when this function ends.
    facade.SetImportCallback(callback.get());
    const bool ok = facade.DoModal();
    facade.SetImportCallback(nullptr);
    // Any import of this run that succeeded replaced the tree and the symbol
    // files, also when a later one failed.
    const bool imported = storeBefore.owner_before(m_store) || m_store.owner_before(storeBefore);
    // Cancel with no import leaves the channels untouched and still answers true.
    if (!ok && !imported) return true;
    std::vector<const ITreeWide*> selected;
    facade.GetSelectTag(selected);
    _UseSelection(earlier, selected);
    // The channels in their order, which the save keeps: a dialog that
    // changed neither them nor the tree, OK or Cancel, keeps refused data.
    if (imported || _ChannelPaths() != earlier) DeviceChanged();
    return true;
}

std::vector<CString> DeviceCtrl_Base::_ChannelPaths() const
{
    std::vector<CString> paths;
    paths.reserve(m_channels->GetChannelCount());
    // One path per index, so the comparison with the earlier list is by position.
    for (unsigned i = 0; i < m_channels->GetChannelCount(); ++i) paths.push_back(GetChannelPath(int(i)));
    return paths;
}

// The dialog's result becomes the channel list. An earlier channel that the
// dialog could not show (its path names no node of the tree now) or let the
// engineer uncheck (its row is locked) keeps its entry: at its index, or at
// the end of a shorter list, saved with the not-found leaf id and reported.
void DeviceCtrl_Base::_UseSelection(const std::vector<CString>& earlier, const std::vector<const ITreeWide*>& selected)
{
    // The selection as a set, so each earlier channel's membership test is a lookup.
    const std::set<const ITreeWide*> chosen(selected.begin(), selected.end());
    std::vector<std::pair<unsigned, CString>> kept;
    for (size_t i = 0; i < earlier.size(); ++i) {
        // An empty path is never looked up and counts as not found, so its channel is kept.
        const ITreeWide* node = earlier[i].IsEmpty() ? nullptr : FindTagNodeWide(earlier[i]);
        // A selectable node that the engineer left unchecked is dropped. A locked node stays only
        // when the dialog did not return it.
        if (node == nullptr || (!IsSelectable(node) && chosen.count(node) == 0))
            kept.emplace_back(static_cast<unsigned>(i), earlier[i]);
    }
    // The list and the rejected name are reset, so the new list starts from the dialog's selection
    // alone.
    m_channels->Clear();
    m_strRejected.clear();
    m_channels->AddChannel(selected);
    // For example, with earlier paths {"X","Y","Z"}, where "Y" now finds no node, and a selection
    // of {X,Z}, KeepChannelAt(1,"Y") is called. That entry is then reported as incomplete under
    // the item its returned index gives.
    for (const auto& [index, path] : kept)
        _Report(_ChannelItem(m_channels->KeepChannelAt(index, path), path), LANG_STR_TAGINCOMPLETE);
}

bool DeviceCtrl_Base::SetParsedTree(std::shared_ptr<Fileparser> parser, const CString& plcName)
{
    ParsedTree built;
    // The tree is built beside the device's and swapped in only on success, so a refusal leaves
    // the tree and PLC name as they were.
    if (!BuildParsedTree(std::move(parser), plcName, built)) return false;
    UseParsedTree(built);
    return true;
}

bool DeviceCtrl_Base::BuildParsedTree(std::shared_ptr<Fileparser> parser, const CString& plcName, ParsedTree& out)
{
    ParsedTree built{std::make_shared<DevTagAddressNS::DeviceTagAddress>(), std::make_unique<PlcNameAlias>()};
    // Any nonzero answer from the store is a refusal.
    if (built.store->initParsedTree(std::move(parser), 1) != 0) return false;
    std::string utf8;
    // The PLC name is kept as UTF-8.
    WideToUtf8(plcName, utf8);
    built.plcName->assign(utf8);
    // out is assigned only on success; on failure the caller's ParsedTree is untouched.
    out = std::move(built);
    return true;
}

void DeviceCtrl_Base::UseParsedTree(ParsedTree& tree) noexcept
{
    // Swapping hands the device's old store and PLC name to the caller's ParsedTree.
    m_store.swap(tree.store);
    m_plcName.swap(tree.plcName);
    try {
        m_channels->SetDeviceTagAddress(m_store);
    } catch (...) {
        // Only memory can run out here; the channels keep their paths.
    }
}

// ------------------------------------------------------------------- trees

const ITree* DeviceCtrl_Base::GetTagTree()
{
    return m_store->getIntfTree();
}

const ITree* DeviceCtrl_Base::GetTagNode(const std::string& path)
{
    const ITree* root = m_store->getIntfTree();
    // A store without a tree yields null instead of dereferencing it.
    return root == nullptr ? nullptr : root->GetTree(path);
}

const ITreeWide* DeviceCtrl_Base::GetTagTreeWide()
{
    return m_store->getIntfTreeWide();
}

const ITreeWide* DeviceCtrl_Base::FindTagNodeWide(const CString& path)
{
    const ITreeWide* root = m_store->getIntfTreeWide();
    return root == nullptr ? nullptr : root->GetTree(path);
}

const ITreeWide* DeviceCtrl_Base::FindLeafNodeWide(const CString& path) const
{
    return _LeafNodeIn(*m_store, path);
}

const ITreeWide* DeviceCtrl_Base::_LeafNodeIn(const DevTagAddressNS::DeviceTagAddress& store, const CString& path)
{
    const ITreeWide* root = store.getIntfTreeWide();
    const ITreeWide* node = root == nullptr ? nullptr : root->GetTree(path);
    const ILabelWide* label = node == nullptr ? nullptr : node->getLabel();
    // A null at any step (no tree, no node, no label) gives null.
    if (label == nullptr) return nullptr;
    const uint32_t id = DevTagAddressNS::channelLeafId(store.getIntfTagWide(), label->getLabelFullName());
    // A node whose full name has no leaf id is not a leaf the writer saves, so it gives null.
    return id == kNoLeafId ? nullptr : node;
}

int DeviceCtrl_Base::GetWideDataTypeList(std::vector<const ITagDataTypeWide*>& out)
{
    return m_store->getWideDataTypeList(out);
}

// ------------------------------------------------------------------- check

void DeviceCtrl_Base::_Report(const CString& item, const CString& message) const
{
    // Reports go out only when a host is set and that host reports a version above 0; otherwise
    // nothing is said.
    if (m_pHost != nullptr && m_pHost->GetVersion() > 0) m_pHost->ReportError(item.GetString(), message.GetString());
}

int DeviceCtrl_Base::CheckDevConfig()
{
    // Refused saved data stays the device's until the engineer changes it.
    for (const RefusedData* refused : {&m_refusedBlob, &m_refusedConfig}) {
        // The blob's refused data is checked before the configuration's; the first kept one is
        // reported and the check stops.
        if (refused->kept) {
            _Report(refused->item, LANG_STR_IMPORTERR[0]);
            return -1;
        }
    }
    CString item;
    CString message = LANG_STR_TAGINCOMPLETE;
    // All six files are required on every platform, DLL and shared-object names alike; the first
    // missing one becomes the reported item.
    const CString files[] = {m_strAGLinkPath,
                             m_strPanelLibPath,
                             m_strPluginDir + kLibSslDllName,
                             m_strPluginDir + kLibCryptoDllName,
                             m_strPluginDir + kLibSslSoName,
                             m_strPluginDir + kLibCryptoSoName};
    bool problem = false;
    for (const CString& file : files) {
        if (!fileExists(file)) {
            item = file;
            message = LANG_STR_CFGFILEMISSING;
            problem = true;
            break;
        }
    }
    if (!problem) {
        m_channels->GetChannels();
        const unsigned count = m_channels->GetChannelCount();
        // With no channels the check passes, whatever the rejected name holds.
        if (count == 0) return 0;
        // A rejected channel name takes precedence over the path checks and is reported with the
        // incomplete message.
        if (!m_strRejected.empty()) {
            Utf8ToWide(m_strRejected, item);
            problem = true;
        } else {
            const DevTagAddressNS::IntfTagWide* tags = m_store->getIntfTagWide();
            for (unsigned i = 0; i < count && !problem; ++i) {
                const CString path = m_channels->GetChannelPath(static_cast<int>(i));
                const uint32_t id = tags == nullptr ? kNoLeafId : tags->getTagID(path);
                // A path passes only when it gives an id and that id gives back the same path.
                // When there is no tag interface, the id is kNoLeafId, and the short circuit keeps
                // tags from being dereferenced.
                if (id == kNoLeafId || tags->getPath(id) != path) {
                    item = _ChannelItem(i, path);
                    problem = true;
                }
            }
        }
        if (!problem) return 0;
    }
    // A problem is never answered as success, whether or not a host hears of it.
    _Report(item, message);
    return -1;
}

// -------------------------------------------------------------------- help

int DeviceCtrl_Base::ShowDevHelp()
{
    // The document path is the host program directory, a backslash and the device name, with
    // nothing appended. For example, "C:\\Host" and "Dev" give "C:\\Host\\Dev".
    CString path = DevCtrlPlatform::HostProgramDirectory();
    path += _T("\\");
    path += GetDevNameW();
    // Returns 0 when the document opened, -1 otherwise.
    return DevCtrlPlatform::OpenDocument(path) ? 0 : -1;
}

}  // namespace DEVICE
