// The plug-in's exports and the bridge between them and the device control
// (SvrExports.h). Compiled into every build: the native tests call the
// exports directly; varnel.dll exports them under their undecorated names.
#include "SvrExports.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "ChlInfoTable.h"
#include "ImportPlatform.h"
#include "LangStrings.h"
#include "OwnerArchive.h"
#include "SiemensS7PlusDeviceCtrl.h"
#include "VirtualTreeWide.h"
#include "interface_wraper.h"

namespace {

using Control = SiemensS7Plus::SiemensS7PlusDeviceCtrl;
using Wrapper = DEVICE::interface_wraper<Control>;

const XCHAR* const kDevName = _T("varnel");  // DEV_STR_NAME
// The file names SvrGetDevInfo answers for selector 0 and selector 1.
const XCHAR* const kDllNameMu = _T("varnelU.drv");
const XCHAR* const kDllNameCe = _T("varnelE.drv");
constexpr int kHelpContext = 0x7D4B13EE;
// Reported by SvrGetDevVersion and SvrGetDevVersionEx. kDataFormat is the format number
// SvrGetDevVersionEx reports.
constexpr double kDevVersion = 8.0127;
constexpr int kDataFormat = 30000;

// Runs an export's body: any exception answers 0.
template <class F> int guarded(F body)
{
    // No exception leaves an export: the host gets 0, as for any other failure.
    try {
        return body();
    } catch (...) {
        return 0;
    }
}

Wrapper* wrapperOf(const SvrDevRecord* record)
{
    if (record == nullptr || record->pDevCtrl == nullptr) return nullptr;
    // In this file pDevCtrl is set only by EnsureDeviceCtrl, to a Wrapper seen as
    // DevCtrlInterface, so casting back through the same interface recovers the Wrapper.
    return static_cast<Wrapper*>(static_cast<DEVICE::DevCtrlInterface*>(record->pDevCtrl));
}

// The record's control; std::bad_exception without one.
Control& needControl(const SvrDevRecord* record)
{
    Wrapper* wrapper = wrapperOf(record);
    // The exception travels up to guarded, so an export whose record has no control answers 0.
    if (wrapper == nullptr) throw std::bad_exception();
    return wrapper->wrapped();
}

void LoadDeviceCtrlData(SvrDevRecord* record)
{
    // Throws before the archive is touched. pArchive must be non-null here, which EnsureDeviceCtrl
    // checks before calling.
    Control& control = needControl(record);
    COwnerArchive& archive = *record->pArchive;
    // From the first byte, also when the host left the archive loading
    // somewhere inside it.
    archive.SvrChangeMode(COwnerArchive::LOADING);
    archive.SvrRewind();
    CByteArray bytes;
    // The buffer is sized to the whole archive and zeroed before the read.
    bytes.SetSize(archive.SvrGetLength());
    std::fill(bytes.GetData(), bytes.GetData() + bytes.GetSize(), BYTE(0));
    // An empty archive skips the read and loads an empty array. A failed read goes to
    // RefuseUnreadableData instead of LoadDevData.
    if (bytes.GetSize() > 0 && !archive.SvrRead(bytes.GetData(), bytes.GetSize())) {
        control.RefuseUnreadableData();
        return;
    }
    control.LoadDevData(bytes);
}

// The record's wrapper, created (and loaded from the saved data) when it has none.
Wrapper& EnsureDeviceCtrl(SvrDevRecord* record)
{
    // A control is created once per record; later calls return the existing wrapper. The host
    // interface is set and the pointer is stored in the record before loading, because
    // LoadDeviceCtrlData finds the control through the record.
    if (record->pDevCtrl == nullptr) {
        auto* wrapper = new Wrapper();
        wrapper->SetDevSetInterface(record->pHost);
        record->pDevCtrl = static_cast<DEVICE::DevCtrlInterface*>(wrapper);
        // An archive of zero length holds no saved data, so the new control keeps its defaults.
        if (record->pArchive != nullptr && record->pArchive->SvrGetLength() >= 1) LoadDeviceCtrlData(record);
    }
    return *wrapperOf(record);
}

void SaveDeviceCtrlData(SvrDevRecord* record)
{
    // Without a control or an archive nothing is saved, and SvrSaveDevData still answers 1.
    if (wrapperOf(record) == nullptr || record->pArchive == nullptr) return;
    COwnerArchive& archive = *record->pArchive;
    CByteArray blob;
    if (!needControl(record).GetDevDataBlob(blob)) return;  // the archive stays as it is
    // Rewinds so the blob is written from the first byte, where LoadDeviceCtrlData starts reading.
    archive.SvrRewind();
    archive.SvrWrite(blob.GetData(), blob.GetSize());
}

void ReleaseDeviceCtrl(SvrDevRecord* record)
{
    if (record->pDevCtrl == nullptr) return;
    // DESTROY_FREE deletes the control, so the record's pointer is cleared at once. A second call
    // on the same record does nothing.
    static_cast<DEVICE::DevCtrlInterface*>(record->pDevCtrl)->Destroy(DEVICE::DESTROY_FREE);
    record->pDevCtrl = nullptr;
}

bool AddChannelFromHost(SvrDevRecord* record, const SChlInfo& channel)
{
    Control& control = needControl(record);
    // Only a leaf: a channel of any other node would be saved without a tag.
    if (control.FindLeafNodeWide(channel.m_strFullName) == nullptr) return false;
    // A channel the device has already is no change of the device.
    const unsigned before = control.GetChannelCount();
    const bool added = control.AddChannelByPath(channel.m_strFullName);
    // Compares counts rather than trusting the return value, so DeviceChanged fires only when the
    // channel count changed.
    if (control.GetChannelCount() != before) control.DeviceChanged();
    return added;
}

// The property text of a host row: masked secrets come from the control.
CString valueText(const DEVICE::stPropertyWide& p, BOOL& choice)
{
    // Only enum rows set choice. Unsigned values print in decimal through %u, so a stored int of
    // -1 shows as 4294967295. Doubles print through %lf, and strings and enums print as their
    // text.
    CString text;
    choice = FALSE;
    switch (p.GetProDataType()) {
        case DEVICE::stProperty::PRO_DATA_UNSIGNED:
            text.Format(_T("%u"), static_cast<unsigned int>(p.GetProValueInt()));
            break;
        case DEVICE::stProperty::PRO_DATA_DOUBLE:
            text.Format(_T("%lf"), p.GetProValueDouble());
            break;
        case DEVICE::stProperty::PRO_DATA_ENUM:
            choice = TRUE;
            text = p.GetProValueStrW();
            break;
        default:
            text = p.GetProValueStrW();
            break;
    }
    return text;
}

// The new value of property p from text, into a clone; false when the text
// is no value of its kind (the old value stays).
bool setFromText(DEVICE::stPropertyWide& clone, const CString& text)
{
    // Unsigned text is parsed strictly and stored through the int field, so values above INT_MAX
    // are stored as negative ints with the same bits. Strings and enums take the text as given;
    // this function does not check enum text against the items.
    switch (clone.GetProDataType()) {
        case DEVICE::stProperty::PRO_DATA_UNSIGNED: {
            uint32_t value = 0;
            if (!VarnelExports::parseUnsignedText(text, value)) return false;
            clone.SetProValueInt(static_cast<int>(value));
            return true;
        }
        case DEVICE::stProperty::PRO_DATA_DOUBLE: {
            double value = 0;
            if (!VarnelExports::parseDoubleText(text, value)) return false;
            clone.SetProValueDouble(value);
            return true;
        }
        case DEVICE::stProperty::PRO_DATA_STRING:
        case DEVICE::stProperty::PRO_DATA_ENUM:
            clone.SetProValueStrW(text);
            return true;
        default:
            // Any other data type refuses, and the old value stays.
            return false;
    }
}

int hexDigit(XCHAR c)
{
    // Gives the value of one hex digit in either case, or -1 for anything else. parseUnsignedText
    // also uses it for decimal digits and rejects any digit >= base.
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Channel record k of channel c (SvrGetChlInfo).
SChlInfo channelRecord(Control& control, int c, int k)
{
    const CString path = control.GetChannelPath(c);
    // An empty path skips the lookup. A path without a node falls through to the path-only record
    // below.
    const DEVICE::ITreeWide* node = path.IsEmpty() ? nullptr : control.FindTagNodeWide(path);
    const DEVICE::ILabelWide* label = node == nullptr ? nullptr : node->getLabel();
    SChlInfo info;
    CString working;
    // Type -1 (TagKind::Unknown) gives a bare record: mode 1, the path as channel name, and every
    // other field at its default.
    if (label != nullptr && label->getDataType() == -1) {
        info.m_nMode1 = 1;
        info.m_strChannelName = path;
        return info;
    }
    if (label != nullptr) {
        const int type = label->getDataType();
        // Type 0 gives class 1, types 11 to 14 give 3, and any other type gives 2. For example,
        // type 12 gives 3 and type 5 gives 2. A channel without a label gets -2 below.
        info.m_nTypeClass = type == 0 ? 1 : (type >= 11 && type <= 14 ? 3 : 2);
        info.m_strFullName = label->getLabelFullName();
        info.m_strChannelName = label->getChannelName();
        info.m_strComment = label->getLabelComment();
        // The link name is the source of the identifier. identifierName uses the channel name
        // instead when this text is empty.
        working = label->getLinkName();
    } else {
        info.m_nTypeClass = -2;
        info.m_strFullName = path;
        info.m_strChannelName = path;
        working = path;
    }
    info.m_nMode1 = 1;
    info.m_nMode2 = 2;
    info.m_strIdentifierName = VarnelExports::identifierName(working, info.m_strChannelName, c);
    // m_nIndex is the position k in the answer, not the channel number c.
    info.m_nIndex = k;
    info.m_nOption1 = 0;
    info.m_nOption2 = -1;
    info.m_nOption3 = -1;
    return info;
}

}  // namespace

namespace VarnelExports {

// Accepts decimal digits, or hex digits after 0x or 0X. Signs, blanks and empty text fail. For
// example, "0x1F" gives 31, while "4294967296" fails once the running value passes 0xFFFFFFFF.
bool parseUnsignedText(const CString& text, uint32_t& out)
{
    const int n = text.GetLength();
    int at = 0;
    int base = 10;
    // Requires n > 2, so a bare "0x" is not taken as a prefix; it then fails as decimal at the x.
    if (n > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        at = 2;
    }
    if (at >= n) return false;
    uint64_t value = 0;
    for (; at < n; ++at) {
        const int digit = hexDigit(text[at]);
        if (digit < 0 || digit >= base) return false;
        value = value * uint64_t(base) + uint64_t(digit);
        // The 64-bit value cannot overflow before this check, since the largest step reached is
        // 0xFFFFFFFF * 16 + 15.
        if (value > 0xFFFFFFFFull) return false;
    }
    out = static_cast<uint32_t>(value);
    return true;
}

bool parseDoubleText(const CString& text, double& out)
{
    std::string ascii;
    for (int i = 0; i < text.GetLength(); ++i) {
        const XCHAR c = text[i];
        // A non-ASCII character fails instead of being narrowed to some other char.
        if (c > 0x7F) return false;
        ascii += static_cast<char>(c);
    }
    if (ascii.empty()) return false;
    char* end = nullptr;
    const double value = std::strtod(ascii.c_str(), &end);
    // strtod must consume the whole text, so "1.5x" fails at the x. strtod itself skips leading
    // whitespace.
    if (end == nullptr || *end != '\0') return false;
    out = value;
    return true;
}

CString identifierName(const CString& working, const CString& channelName, int channel)
{
    // With no working text, only '.' and ':' become '_'. For example, "DB1.X:0" becomes "DB1_X_0".
    if (working.IsEmpty()) {
        CString name = channelName;
        name.Replace('.', '_');
        name.Replace(':', '_');
        return name;
    }
    CString name = working;
    for (XCHAR c : {XCHAR('.'), XCHAR(':'), XCHAR('['), XCHAR(']'), XCHAR('('), XCHAR(')'), XCHAR('"')})
        name.Replace(c, '_');
    // A single pass with non-overlapping matches. "a.[b" becomes "a__b" and then "a_b", but
    // "a.[(b" becomes "a___b" and then "a__b".
    name.Replace(_T("__"), _T("_"));
    const XCHAR others[] = {'`', '~', '!', '@',  '#', '$', '%', '^', '&', '*', '-',  '=',  '+', '\\',
                            '|', '}', '{', '\'', ';', '/', '?', '>', ',', '<', '\r', '\t', ' ', XCHAR(0xFFE5)};
    // These run after the collapse, so "a b" gives "a_b" while "a -b" keeps "a__b".
    for (XCHAR c : others) name.Replace(c, '_');
    // A name of 500 or more characters is cut to 494 and given '_' and the channel number at least
    // four digits wide. For example, channel 7 adds "_0007", giving 499 characters.
    if (name.GetLength() >= 500) {
        CString cut;
        cut.Format(_T("%s_%04d"), name.Left(494).GetString(), channel);
        name = cut;
    }
    return name;
}

}  // namespace VarnelExports

extern "C" {

// Returns the interface pointer, not the Wrapper; DestroyDeviceCtrl casts it back to
// DevCtrlInterface. A failed allocation answers null.
void* VARNEL_CALL CreateDeviceCtrl()
{
    try {
        return static_cast<DEVICE::DevCtrlInterface*>(new Wrapper());
    } catch (...) {
        return nullptr;
    }
}

int VARNEL_CALL DestroyDeviceCtrl(void* control)
{
    return guarded([&] {
        // A null control is accepted and still answers 1.
        if (control != nullptr) static_cast<DEVICE::DevCtrlInterface*>(control)->Destroy(DEVICE::DESTROY_FREE);
        return 1;
    });
}

int VARNEL_CALL SvrChangeableAddress()
{
    return 1;
}

int VARNEL_CALL SvrDeleteChlInfo(SvrDevRecord* record, CIntArray* indices)
{
    return guarded([&] {
        // A null array fails, while an empty array deletes every channel.
        if (indices == nullptr) return 0;
        Control& control = needControl(record);
        // Only a delete that deletes a channel is a change of the device.
        if (indices->GetSize() == 0) {
            if (control.GetChannelCount() == 0) return 1;
            control.DeleteAllChannels();
            control.DeviceChanged();
            return 1;
        }
        // The host's array ends sorted ascending; each index among the
        // channels there are deletes once, all in one pass.
        int* first = indices->GetData();
        // The host's array is sorted in place. Negative indices are dropped, and only a nonzero
        // removed count marks the device changed. For example, {3, -1, 0, 3} sorts to {-1, 0, 3,
        // 3} and passes {0, 3, 3}.
        std::sort(first, first + indices->GetSize());
        std::vector<unsigned> remove;
        remove.reserve(size_t(indices->GetSize()));
        for (int i = 0; i < indices->GetSize(); ++i)
            if (first[i] >= 0) remove.push_back(unsigned(first[i]));
        if (control.Channels().RemoveChannels(std::move(remove)) > 0) control.DeviceChanged();
        return 1;
    });
}

int VARNEL_CALL SvrDoHelp(CString* topic, int* context)
{
    return guarded([&] {
        if (topic == nullptr || context == nullptr) return 0;
        *topic = kDevName;
        *context = kHelpContext;
        return 1;
    });
}

int VARNEL_CALL SvrEditCustomProperty(void*)
{
    return 1;
}

int VARNEL_CALL SvrEditProperties(void*, BYTE* result, void*, void*, void*, void*, void*, void*, void*)
{
    // Reports success without editing anything; only result is written.
    if (result == nullptr) return 0;
    *result = 1;
    return 1;
}

int VARNEL_CALL SvrEnumPropertyValue(SvrDevRecord* record, CString* name, CStringArray* out)
{
    return guarded([&] {
        if (record == nullptr || name == nullptr || out == nullptr) return 0;
        // Creates the control on demand. An unknown name answers 0. Items are appended to out
        // without clearing it first.
        const auto property = EnsureDeviceCtrl(record).GetPropertyByNameW(*name);
        if (!property) return 0;
        for (const CString& item : property->GetEumListW()) out->Add(item);
        return 1;
    });
}

int VARNEL_CALL SvrExitDevRun(SvrDevRecord* record)
{
    return guarded([&] {
        if (record == nullptr) return 0;
        // Frees the control but leaves the archive untouched, so a later EnsureDeviceCtrl loads
        // the saved data again.
        ReleaseDeviceCtrl(record);
        return 1;
    });
}

int VARNEL_CALL SvrGenerate(SvrDevRecord* record)
{
    // A CheckDevConfig result of 0 answers 1 and any other result answers 0. A record without a
    // control answers 0 through needControl.
    return guarded([&] { return needControl(record).CheckDevConfig() == 0 ? 1 : 0; });
}

int VARNEL_CALL SvrGetChannel(SvrDevRecord* record, void*, void*)
{
    return guarded([&] {
        if (record == nullptr) return 0;
        // Only makes sure the control exists; the other two arguments are ignored.
        EnsureDeviceCtrl(record);
        return 1;
    });
}

int VARNEL_CALL SvrGetChlInfo(SvrDevRecord* record, CIntArray* indices, CChlInfoArray* out)
{
    return guarded([&] {
        if (indices == nullptr || out == nullptr) return 0;
        Control& control = needControl(record);
        const int n = static_cast<int>(control.GetChannelCount());
        // An empty index array asks for every channel in order. Otherwise out follows the given
        // indices. The answer is the record count, so a device with no channels answers 0.
        const bool all = indices->GetSize() == 0;
        out->SetSize(all ? n : indices->GetSize());
        for (int k = 0; k < out->GetSize(); ++k) (*out)[k] = channelRecord(control, all ? k : (*indices)[k], k);
        return out->GetSize();
    });
}

int VARNEL_CALL SvrGetCofigPro(SvrDevRecord*, CStringArray* names, CIntArray* kinds, CDataTypeArray* items,
                               CStringArray* list1, CStringArray* list2)
{
    return guarded([&] {
        if (names == nullptr || kinds == nullptr || items == nullptr || list1 == nullptr || list2 == nullptr) return 0;
        // Describes one configuration column: kind 2, named by LANG_STR_TAG, with one empty item
        // list. Both lists are cleared.
        kinds->RemoveAll();
        kinds->Add(2);
        names->RemoveAll();
        names->Add(LANG_STR_TAG);
        items->SetSize(0);
        items->Add(CStringArray());
        list1->RemoveAll();
        list2->RemoveAll();
        return 1;
    });
}

int VARNEL_CALL SvrGetCustomUI(SvrDevRecord*, CCustomUIArray* out)
{
    return guarded([&] {
        if (out == nullptr) return 0;
        DEVICE::SvrCustomUI entry;
        // Appends a single entry, id 0, under the tag-import text; out is not cleared first.
        entry.nId = 0;
        entry.strName = LANG_STR_TAGIMPORT;
        out->Add(entry);
        return 1;
    });
}

int VARNEL_CALL SvrGetDevInfo(CString* name, int* value1, int* value2, int selector, CString* file)
{
    return guarded([&] {
        if (name == nullptr || value1 == nullptr || value2 == nullptr || file == nullptr) return 0;
        // No control is involved, so the strings are loaded here before LANG_STR_DRVNAME is read.
        LoadLanguageStrings();
        *name = LANG_STR_DRVNAME;
        *value1 = 0;
        *value2 = 0;
        // Selectors 0 and 1 name the two driver files. Any other selector answers 0, although name
        // and both values were already written.
        if (selector == 0) {
            *file = kDllNameMu;
            return 1;
        }
        if (selector == 1) {
            *file = kDllNameCe;
            return 1;
        }
        return 0;
    });
}

int VARNEL_CALL SvrGetDevVersion(SvrDevRecord* record, double* version, void*, void*, double* second)
{
    return guarded([&] {
        if (record == nullptr || version == nullptr || second == nullptr) return 0;
        *version = kDevVersion;
        *second = 0.0;
        // Also creates the record's control if it has none.
        EnsureDeviceCtrl(record);
        return 1;
    });
}

int VARNEL_CALL SvrGetDevVersionEx(double* version, double* second, int* format)
{
    if (version == nullptr || second == nullptr || format == nullptr) return 0;
    *version = kDevVersion;
    *second = 0.0;
    *format = kDataFormat;
    return 1;
}

int VARNEL_CALL SvrGetParentCofig(DEVICE::SvrParentComConfig* config)
{
    return guarded([&] {
        if (config == nullptr) return 0;
        const SiemensS7Plus::ParentDefaults& d = SiemensS7Plus::kParentDefaults;
        // The wide defaults are assigned as they are, while GetParentConfigDefaults converts them
        // to ANSI.
        config->strAddress1 = d.address1;
        config->strAddress2 = d.address2;
        config->nPort = d.port;
        config->nParam1 = d.param1;
        config->nParam2 = d.param2;
        config->nParam3 = d.param3;
        return 1;
    });
}

int VARNEL_CALL SvrGetProperty(SvrDevRecord* record, CStringArray* names, CStringArray* values, CBoolArray* flags)
{
    return guarded([&] {
        if (record == nullptr || names == nullptr || values == nullptr || flags == nullptr) return 0;
        const DEVICE::PropertyListW list = EnsureDeviceCtrl(record).GetPropertiesW();
        const int n = static_cast<int>(list.size());
        // The arrays are sized to the property count, and a null entry leaves its row as SetSize
        // made it. A type past PRO_DATA_ENUM answers 0, with the earlier rows already filled.
        names->SetSize(n);
        values->SetSize(n);
        flags->SetSize(n);
        for (int i = 0; i < n; ++i) {
            const auto& p = list[size_t(i)];
            if (!p) continue;
            if (p->GetProDataType() > DEVICE::stProperty::PRO_DATA_ENUM) return 0;
            (*names)[i] = p->GetProNameW();
            BOOL choice = FALSE;
            (*values)[i] = valueText(*p, choice);
            (*flags)[i] = choice;
        }
        return 1;
    });
}

int VARNEL_CALL SvrInitDevRun(void*)
{
    // Seeds the C random generator from the tick count; the argument is ignored.
    std::srand(ImportPlatform::TickCount());
    return 1;
}

int VARNEL_CALL SvrInitDevSet(SvrDevRecord* record)
{
    return guarded([&] {
        if (record == nullptr) return 0;
        EnsureDeviceCtrl(record);
        return 1;
    });
}

int VARNEL_CALL SvrSaveDevData(SvrDevRecord* record)
{
    return guarded([&] {
        if (record == nullptr) return 0;
        // Answers 1 even when nothing was saved.
        SaveDeviceCtrlData(record);
        return 1;
    });
}

int VARNEL_CALL SvrSetChlInfo(SvrDevRecord* record, SChlInfo* channel)
{
    return guarded([&] {
        if (channel == nullptr) return 0;
        if (!AddChannelFromHost(record, *channel)) return 0;
        // A refused channel answers 0, and an accepted one answers the channel count plus one.
        return static_cast<int>(needControl(record).GetChannelCount()) + 1;
    });
}

int VARNEL_CALL SvrSetProperty(SvrDevRecord* record, CStringArray* names, CStringArray* values)
{
    return guarded([&] {
        if (record == nullptr || names == nullptr || values == nullptr) return 0;
        // Properties are applied one by one. An unknown name or an unsupported type answers 0,
        // with the earlier ones already set. values is indexed by the names' positions.
        Wrapper& control = EnsureDeviceCtrl(record);
        for (int i = 0; i < names->GetSize(); ++i) {
            const CString& name = (*names)[i];
            const auto property = control.GetPropertyByNameW(name);
            if (!property) return 0;
            CString text = (*values)[i];
            text.Trim();
            // Works on a clone, so a text that fails to parse leaves the stored property
            // untouched; SetPropertyByNameW replaces it only on success.
            auto clone = std::dynamic_pointer_cast<DEVICE::stPropertyWide>(property->clone());
            if (!clone) return 0;
            if (clone->GetProDataType() > DEVICE::stProperty::PRO_DATA_ENUM) return 0;
            // A text that is no value of its kind keeps the old value.
            if (setFromText(*clone, text)) control.SetPropertyByNameW(name, clone);
        }
        return 1;
    });
}

int VARNEL_CALL SvrShowCustomUI(SvrDevRecord* record, CString* command)
{
    return guarded([&] {
        if (command == nullptr) return 0;
        // Passes the host's command text to the control's custom UI, with id 0.
        needControl(record).ShowCustomUIW(DEVICE::stCustomUIW{*command, 0});
        return 1;
    });
}

}  // extern "C"
