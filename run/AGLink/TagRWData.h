// One symbolic tag access: the AGLink access handle and its buffer (in
// AGLink's SymbolicRW_t record), the value holder ChanlRWData, the channel or
// entry index, and an error flag that marks a value that could not be read or
// converted. Mixed reads and writes skip flagged accesses.
//
// The access owns its record, holder and buffer as values: one allocation
// per access (and none for a small buffer), so that a channel group's
// accesses stay close together in memory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "AGLink40.h"
#include "DevCtrlIntf.h"

class AGL_SymbolLoad;

// The value of one access: a double (type 2), an owned UTF-8 text (type 3) or,
// for a boolean read into an integer holder, an integer (type 1). The type may
// be set before any value: a number holder then reads as 0, a text holder as
// the empty text.
class ChanlRWData {
public:
    DATATYPE GetType() const { return m_type; }
    // -1 when t is 3 and the holder holds a number other than all-zero bits,
    // or when the holder is a text holder already (it never changes type
    // again); else 0. Between the two number types the held bits are kept.
    int SetType(DATATYPE t);

    // Each answers -1 unless the holder is of the value's type.
    int Set(double value);
    int Set(int64_t value);
    int Set(const std::string& text);
    int Get(double& value) const;
    int Get(int64_t& value) const;
    int Get(std::string& text) const;
    // The held text, or null unless the holder is of type 3.
    const std::string* Text() const;

private:
    // The 64 bits of a held number (0 when there is none).
    uint64_t numberBits() const;

    DATATYPE m_type = DATATYPE_NONE;
    std::variant<std::monostate, int64_t, double, std::string> m_value;
};

class TagRWData {
public:
    explicit TagRWData(const std::shared_ptr<AGL_SymbolLoad>& agl);
    // Frees the access handle.
    ~TagRWData();
    TagRWData(const TagRWData&) = delete;
    TagRWData& operator=(const TagRWData&) = delete;

    // The AGLink record of the access, or null before SetAccess.
    const SymbolicRW_t* GetRecord() const { return m_bHasRecord ? &m_record : nullptr; }

    // Gives the access a new handle with a zero-filled buffer of size bytes
    // (the old handle and buffer are released first). size must be >= 1.
    void SetAccess(int handle, int size);
    // Frees the handle and the buffer and zeroes the record's fields.
    void ReleaseAccess();
    int GetHandle() const { return m_record.AccessHandle; }
    void* GetBuffer() const { return m_record.Buffer; }
    int GetBufferSize() const { return m_record.BufferLen; }

    // -1 when t is 3 and the holder holds something, or when the holder is a
    // text holder already (it never changes type again); else 0.
    int SetChanlDataType(DATATYPE t) { return m_data.SetType(t); }
    // A fresh holder of type t, whatever the old one held: the access reads
    // as one built with type t.
    void RetypeChanl(DATATYPE t)
    {
        m_data = ChanlRWData();
        m_data.SetType(t);
    }
    DATATYPE GetChanlDataType() const { return m_data.GetType(); }
    // -1 unless the holder is of type 3; else the text replaces the old one.
    int SetChanlValue(const std::string& text) { return m_data.Set(text); }
    // -1 unless the holder is of type 2.
    int SetChanlValue(const double& value) { return m_data.Set(value); }
    // -1 unless type 2 (value untouched).
    int GetChanlValue(double& value) const { return m_data.Get(value); }
    // -1 unless type 3; a holder that never got a text gives "".
    int GetChanlValue(std::string& text) const { return m_data.Get(text); }
    // The held text without a copy; null unless type 3.
    const std::string* GetChanlText() const { return m_data.Text(); }
    // The integer of a type-1 holder (a boolean): -1 unless type 1.
    int SetChanlIntValue(int64_t value) { return m_data.Set(value); }
    int GetChanlIntValue(int64_t& value) const { return m_data.Get(value); }

    int GetIndex() const { return m_nIndex; }
    void SetIndex(int index) { m_nIndex = index; }
    bool IsError() const { return m_bError; }
    // result: what AGLink answered for the access's record when that flagged
    // it (S7PlusCommunication::ReadTagRecords); 0 for any other reason. A
    // flag set again keeps the result it has; clearing the flag forgets it.
    void SetError(bool error, int result = 0)
    {
        m_bError = error;
        if (!error) {
            m_nJobResult = 0;
        } else if (result != 0) {
            m_nJobResult = result;
        }
    }
    // The AGLink result that flagged the access; 0 when none did.
    int GetJobResult() const { return m_nJobResult; }

    // AGLink's element types of the access, asked once per handle: answers
    // false (types -1) when AGLink cannot tell them.
    bool GetElementTypes(int& valueType, int& systemType);

    const std::shared_ptr<AGL_SymbolLoad>& GetAGL() const { return m_agl; }

private:
    // Buffers up to this size live inside the access.
    static constexpr int kInlineBuffer = 24;

    // What every scan touches comes first, close together: the record, the
    // index, the flags, the element types and a small buffer; the holder and
    // the owners follow. (Aligning the access to a cache line costs more in
    // padding and aligned allocation than it saves.)
    SymbolicRW_t m_record{};
    int m_nIndex = -1;
    int m_nJobResult = 0;
    bool m_bError = false;
    bool m_bHasRecord = false;
    // Cache of the element types of the current handle.
    bool m_bTypesKnown = false;
    int m_nValueType = -1;
    int m_nSystemType = -1;
    alignas(8) unsigned char m_inline[kInlineBuffer] = {};
    ChanlRWData m_data;
    std::unique_ptr<unsigned char[]> m_pBuffer;  // buffers above kInlineBuffer
    std::shared_ptr<AGL_SymbolLoad> m_agl;
};
