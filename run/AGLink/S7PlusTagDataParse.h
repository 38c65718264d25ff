// Builds the symbolic accesses of a list of tags and converts between their
// AGLink buffers and the driver's value holders (numbers as double, texts as
// UTF-8). DTL parts being written are merged into one access per DTL variable
// and written back whole (read, replace the parts, write). One parse object
// serves one scan step, one command or one write, and is dropped afterwards.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DevLogPrinter.h"

class AGL_SymbolLoad;
class TagRWData;
struct SChlInfo;

namespace SymDataParse {

// The parts of a DTL value, numbered by their path suffix.
enum DTLParts_t : int {
    DTL_YEAR = 0,
    DTL_MONTH = 1,
    DTL_DAY = 2,
    DTL_WEEKDAY = 3,
    DTL_HOUR = 4,
    DTL_MINUTE = 5,
    DTL_SECOND = 6,
    DTL_NANOSECOND = 7,
};

// The suffix names, indexed by DTLParts_t.
extern const char* const kDTLPartNames[8];

// One DTL variable being written.
struct DTLParts {
    uint16_t year = 0;
    uint8_t month = 0;
    uint8_t day = 0;
    uint8_t weekday = 0;
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint8_t second = 0;
    uint32_t nanosecond = 0;
    std::string path;
    // entry index -> (part, value)
    std::map<int, std::pair<DTLParts_t, unsigned int>> parts;
};

}  // namespace SymDataParse

class S7PlusTagDataParse : public DevLogPrinter {
public:
    S7PlusTagDataParse(int symbolHandle, const std::shared_ptr<AGL_SymbolLoad>& agl);
    ~S7PlusTagDataParse() override = default;

    AGL_SymbolLoad* getAGL() override { return m_agl.get(); }

    // One access per channel, in index order (place i for the i-th channel,
    // index = the channel index): 0, or the channel index + 1 of the first
    // channel that failed.
    int InitSymRWBuffer(const std::map<int, SChlInfo*>& channels, std::vector<std::shared_ptr<TagRWData>>& out);
    // A channel whose access could not be built: its index and the AGLink
    // step that failed ("API_Symbolic_CreateAccessByPath" also for a channel
    // without a tag path, which makes no AGLink call).
    struct Unbuilt {
        int index;
        const char* api;
    };
    // The accesses of the channels that can have one, in index order (out
    // holds no empty places); every other channel goes to unbuilt, in index
    // order. Logs nothing: the caller reports the unbuilt channels.
    void BuildChannelAccesses(const std::map<int, SChlInfo*>& channels, std::vector<std::shared_ptr<TagRWData>>& out,
                              std::vector<Unbuilt>& unbuilt);
    // One access per tag path, in key order (place i for the i-th entry,
    // index = the key): 0, or -1 when any path failed (its place stays). A
    // path that names an array, or a structure other than a DTL, fails as
    // one that names nothing: its access would take the whole node (a write
    // would overwrite every element).
    int InitSymRWBuffer(const std::map<int, std::string>& tags, std::vector<std::shared_ptr<TagRWData>>& out);
    // Merges the DTL parts among tags into one entry per DTL variable and
    // fills the DTL write table: 0 when some tag was a DTL part, else -1.
    int InitDTLPartsForWrite(std::map<int, std::string>& tags);
    // Buffers into holders. A value that cannot be read or does not fit its
    // holder flags its access. 0.
    int GetDataBySymRWBuffer(std::vector<std::shared_ptr<TagRWData>>& accesses, bool dtlOnly);
    // Holders into buffers. A value that cannot be converted is not put into
    // the buffer: its access is flagged, so no mixed write sends it. Answers
    // the number of flagged accesses (0: every value is in its buffer).
    int SetDataToSymRWBuffer(std::vector<std::shared_ptr<TagRWData>>& accesses);

    bool isNodeExist(const std::string& path);
    bool isNodeReadOnly(const std::string& path);
    bool isDataTypeConflict(const std::string& a, const std::string& b);
    // year-month-day-hour:minute:second with an optional fraction of 1-3 digits.
    static bool isDTStringFormatOk(const std::string& text);

    std::map<int, SymDataParse::DTLParts>& GetDTLTable() { return m_mapDTL; }
    // Texts that GetDataBySymRWBuffer could not convert to UTF-8 (their
    // accesses are flagged).
    int GetTextConversionFailures() const { return m_nTextConversionFailures; }
    int GetSymbolHandle() const { return m_nSymHandle; }

private:
    // The number a holder gives a write (0 unless it holds one).
    struct HeldNumber {
        bool numeric = false;  // an integer or double holder
        double value = 0.0;
    };
    static HeldNumber heldNumber(const TagRWData& access);

    // The access of a created handle with its buffer; null (the handle freed)
    // when AGLink gives no buffer size.
    std::shared_ptr<TagRWData> _AccessOfHandle(int handle, int index);
    int _BuildAccess(int handle, const std::string& path, int index, std::shared_ptr<TagRWData>& place);
    // The access of one channel (node, system type, access, buffer): null
    // with failed naming the step that failed.
    std::shared_ptr<TagRWData> _BuildChannelAccess(int index, const std::string& path, const char*& failed);
    // ---- reading one access (S7PlusTagDataConvert.cpp); false: no good value
    bool _ReadOne(TagRWData& access, bool dtlOnly);
    bool _ReadDTLParts(TagRWData& access, bool dtlOnly);
    // The conversions chosen by the system type; done false for any other.
    bool _ReadBySystemType(TagRWData& access, int systemType, bool& done);
    bool _ReadByValueType(TagRWData& access, int valueType);
    bool _ReadString8(TagRWData& access);
    bool _ReadString16(TagRWData& access);
    // ---- writing one access; false: nothing fit for sending was put in
    bool _WriteOne(TagRWData& access);
    // The conversions chosen by the system type; done false for any other.
    bool _WriteBySystemType(TagRWData& access, int systemType, const HeldNumber& held, bool& done);
    bool _WriteDTLParts(TagRWData& access, const HeldNumber& held);
    bool _WriteDateAndTime(TagRWData& access);
    bool _WriteByValueType(TagRWData& access, int valueType, double value);
    bool _WriteString8(TagRWData& access);
    bool _WriteString16(TagRWData& access);
    void _VtMatchError(const TagRWData& access);

    int m_nSymHandle;
    std::shared_ptr<AGL_SymbolLoad> m_agl;
    std::map<int, SymDataParse::DTLParts> m_mapDTL;
    int m_nTextConversionFailures = 0;
};
