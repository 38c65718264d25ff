// Helpers of the device control's tests: see DevCtrlFixture.h.
#include "DevCtrlFixture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

#include "DevSerialize.h"
#include "DeviceTagAddress.h"
#include "LangPlatform.h"
#include "LangStrings.h"
#include "PluginModule.h"
#include "WinStringConvert.h"
#include "support/WideFixtures.h"

namespace devctrlfx {

CString W(const std::string& utf8)
{
    // Forwards to widefx, which records a failed conversion as a test failure but still returns
    // the text.
    return widefx::W(utf8);
}

std::string N(const CString& text)
{
    return widefx::N(text);
}

PluginFolder::PluginFolder()
{
    static int counter = 0;
    // The object's address and a running counter make the name, so two folders alive at once never
    // share a directory; leftovers of an earlier run under that name are removed first.
    m_dir = std::filesystem::temp_directory_path() /
            ("varnel_devctrl_" + std::to_string(reinterpret_cast<uintptr_t>(this)) + "_" + std::to_string(++counter));
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
    // Saved here and put back by the destructor, so each test leaves the plug-in module as it
    // found it.
    m_savedModule = Plugin::GetPluginModule();
#if defined(_WIN32)
    // The test program's folder holds the language library (the build copies it).
    Plugin::SetPluginModule(GetModuleHandleW(nullptr));
#else
    // The plug-in module's file name is set inside the temporary folder, so the plug-in's folder
    // is this one; the language library file only has to exist there.
    std::ofstream((m_dir / "Varnel_Lang.dll").string()) << "stand-in";
    Utf8ToWide((m_dir / "varnel.so").string(), m_native.fileName);
    Plugin::SetPluginModule(&m_native);
    LangPlatform::setThreadUiLanguage(0x0409);
#endif
    // The strings are reset after the module and language change, so the next load reads them for
    // this folder and language.
    ResetLanguageStrings();
}

PluginFolder::~PluginFolder()
{
    Plugin::SetPluginModule(m_savedModule);
    ResetLanguageStrings();
#if !defined(_WIN32)
    LangPlatform::setThreadUiLanguage(0x0409);
#endif
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
}

bool PluginFolder::chinese()
{
    // Compares only the low ten bits of the language id: 0x0804 & 0x3FF gives 0x04, so
    // setChinese(true) makes this true, and 0x0409 gives 0x09, which makes it false.
    return (LangPlatform::threadUiLanguage() & 0x3FF) == 0x04;
}

std::string shownName(int id)
{
    LoadLanguageStrings();
    // The Chinese name is the property key itself, and any other language uses the loaded name
    // table; id must index both arrays.
    return N(PluginFolder::chinese() ? CString(SiemensS7Plus::kPropertyKeys[id]) : LANG_STR_PROPNAME[id]);
}

bool PluginFolder::setChinese(bool chinese)
{
#if defined(_WIN32)
    // On Windows the language is left as it is; the answer only says whether it already matches
    // the request.
    return ((LangPlatform::threadUiLanguage() & 0x3FF) == 0x04) == chinese;
#else
    LangPlatform::setThreadUiLanguage(chinese ? 0x0804 : 0x0409);
    ResetLanguageStrings();
    return true;
#endif
}

CString PluginFolder::dir() const
{
    CString out;
    Utf8ToWide(m_dir.string(), out);
#if defined(_WIN32)
    out += _T("\\");
#else
    out += _T("/");
#endif
    return out;
}

void PluginFolder::writeFile(const std::string& name, const Bytes& bytes) const
{
    std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes PluginFolder::readFile(const std::string& name) const
{
    std::ifstream in(path(name), std::ios::binary);
    // A file that cannot be opened yields an empty result, since the stream's iterator starts at
    // its end.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void PluginFolder::writeLibraries() const
{
    // Each of the six names gets the same seven bytes; only their presence matters to the check.
    for (const char* name :
         {"AGLink40.dll", "libAGLink40.so", "libssl-3.dll", "libcrypto-3.dll", "libssl.so.3", "libcrypto.so.3"})
        writeFile(name, Bytes{0x7F, 'E', 'L', 'F', 1, 2, 3});
}

Control makeControl(const CString& dir)
{
    return Control(new SiemensS7Plus::SiemensS7PlusDeviceCtrl(dir));
}

void loadTags(SiemensS7Plus::SiemensS7PlusDeviceCtrl& control, bool withDb2)
{
    using namespace typegen;
    std::vector<std::pair<std::string, std::string>> plc = {{"DB1", "DB1T"}};
    // DB2 is pushed between DB1 and DB3, so PLCT's members keep the order DB1, DB2, DB3 whenever
    // DB2 is present.
    if (withDb2) plc.push_back({"DB2", "DB2T"});
    plc.push_back({"DB3", "DB3T"});
    const std::vector<Tag::TagDataType> defs = {
        arrayDef("ArrT", "Int", {{0, 3}}),
        structDef("DB1T", {{"Speed", "Real"}, {"Count", "Int"}, {"Flag", "Bool"}, {"Arr", "ArrT"}}),
        structDef("DB2T", {{"Level", "Real"}}),
        structDef("ItemT", {{"Val", "Int"}}),
        arrayDef("ItemsT", "ItemT", {{0, 1}}),
        structDef("DB3T", {{"Items", "ItemsT"}}),
        structDef("PLCT", plc),
        structDef("S7PlusRoot", {{"PLC", "PLCT"}}),
    };
    // ASSERT_EQ in a void helper returns from this helper only; the calling test keeps running
    // unless it checks for a fatal failure.
    ASSERT_EQ(0, control.TagStore()->initParsedTree(widefx::compile(defs, "S7PlusRoot")));
}

std::vector<std::string> channelPaths(SiemensS7Plus::SiemensS7PlusDeviceCtrl& control)
{
    std::vector<std::string> out;
    for (unsigned i = 0; i < control.GetChannelCount(); ++i) out.push_back(N(control.GetChannelPath(int(i))));
    return out;
}

Bytes bytesOf(const CByteArray& a)
{
    return Bytes(a.GetData(), a.GetData() + a.GetSize());
}

void toArray(const Bytes& b, CByteArray& out)
{
    // The array is sized before the copy so GetData has room for every byte; an empty input gives
    // a size of 0.
    out.SetSize(int(b.size()));
    std::copy(b.begin(), b.end(), out.GetData());
}

Bytes blobOf(SiemensS7Plus::SiemensS7PlusDeviceCtrl& control)
{
    CByteArray out;
    // EXPECT rather than ASSERT: a refused call is recorded, and the bytes of whatever was written
    // are still returned.
    EXPECT_TRUE(control.GetDevDataBlob(out));
    return bytesOf(out);
}

bool load(SiemensS7Plus::SiemensS7PlusDeviceCtrl& control, const Bytes& blob)
{
    CByteArray in;
    toArray(blob, in);
    return control.LoadDevData(in);
}

uint32_t u32(const Bytes& bytes, size_t offset)
{
    uint32_t v = 0;
    // Reads little-endian: bytes 02 01 00 00 give v = 0x00, 0x0000, 0x0001, then 0x0102.
    for (int i = 3; i >= 0; --i) v = (v << 8) | bytes.at(offset + size_t(i));
    return v;
}

std::map<uint32_t, Bytes> sectionsOf(const Bytes& blob)
{
    std::map<uint32_t, Bytes> out;
    if (blob.size() < 16) return out;
    // The word at offset 8 is the container's length; 16 + c is computed in 64 bits, so a huge c
    // cannot wrap past the size check.
    const uint32_t c = u32(blob, 8);
    if (16 + uint64_t(c) > blob.size()) return out;
    utils::memoryRef view(blob.data() + 16, c);
    DevDeserialize in;
    if (!in.fromBuffer(view)) return out;
    // Only these section ids are read; a section with any other id is left out of the map.
    for (uint32_t id : {1u, 5u, 7u, 9u, 10u, 11u, 12u, 99u, 100u, 0xFFFEu, 0xFFFFu}) {
        utils::MemoryBuffer bytes;
        if (in.readSection(id, bytes)) out[id] = Bytes(bytes.data(), bytes.data() + bytes.size());
    }
    return out;
}

Bytes containerOf(const std::map<uint32_t, Bytes>& sections)
{
    DevSerialize out;
    for (const auto& s : sections) {
        utils::MemoryBuffer bytes;
        // An empty payload still writes its section, with an empty buffer; the map's order writes
        // the sections by ascending id.
        if (!s.second.empty()) bytes.write(s.second.data(), s.second.size());
        out.writeSection(s.first, bytes);
    }
    const utils::MemoryBuffer& all = out.toBuffer();
    return Bytes(all.data(), all.data() + all.size());
}

Bytes blobAround(const Bytes& container)
{
    Bytes blob(16);
    const uint32_t c = static_cast<uint32_t>(container.size());
    // The header is four little-endian words, c, 2, c and 0, followed by the container and four
    // zero bytes.
    const uint32_t words[4] = {c, 2, c, 0};
    for (int w = 0; w < 4; ++w)
        for (int i = 0; i < 4; ++i) blob[size_t(w * 4 + i)] = static_cast<uint8_t>(words[w] >> (8 * i));
    blob.insert(blob.end(), container.begin(), container.end());
    blob.insert(blob.end(), {0, 0, 0, 0});
    return blob;
}

// A blob around the container with these channel names in its trailer.
Bytes blobWithTrailer(const Bytes& container, const std::vector<std::string>& names)
{
    // Trailer for {"ab"}: count 01 00 00 00, length 02 00 00 00, then 'a' 'b', so t = 10 and the
    // first header word is c + 10.
    Bytes trailer = u32s({uint32_t(names.size())});
    for (const std::string& n : names) {
        const Bytes length = u32s({uint32_t(n.size())});
        trailer.insert(trailer.end(), length.begin(), length.end());
        trailer.insert(trailer.end(), n.begin(), n.end());
    }
    const uint32_t c = uint32_t(container.size());
    const uint32_t t = uint32_t(trailer.size());
    Bytes blob = u32s({c + t, 2, c, t});
    blob.insert(blob.end(), container.begin(), container.end());
    blob.insert(blob.end(), trailer.begin(), trailer.end());
    return blob;
}

Bytes withSection(const Bytes& blob, uint32_t id, const Bytes& payload)
{
    // The blob is rebuilt from sectionsOf's map, so sections with ids outside its list and any
    // trailer of the input are not carried over; a blob that is not a container gives just this
    // one section.
    auto s = sectionsOf(blob);
    s[id] = payload;
    return blobAround(containerOf(s));
}

Bytes patched(Bytes bytes, size_t at, uint32_t v)
{
    // Writes v little-endian over four bytes starting at `at`; at() throws std::out_of_range when
    // they pass the end.
    for (int i = 0; i < 4; ++i) bytes.at(at + size_t(i)) = uint8_t(v >> (8 * i));
    return bytes;
}

Bytes u32s(std::initializer_list<uint32_t> words)
{
    Bytes out;
    // Example: {1, 0x0102} gives 01 00 00 00 02 01 00 00.
    for (uint32_t w : words)
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(w >> (8 * i)));
    return out;
}

void configure(SiemensS7Plus::SiemensS7PlusDeviceCtrl& control, const std::vector<std::string>& channels)
{
    loadTags(control);
    // A refused path ends configure here, so the later channels and the property are not set.
    for (const std::string& path : channels) ASSERT_TRUE(control.AddChannelByPath(W(path)));
    control.PropertyStore()->setValue(CString(SiemensS7Plus::kPropertyKeys[4]), 4102);
}

}  // namespace devctrlfx
