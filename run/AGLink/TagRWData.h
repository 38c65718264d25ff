// One symbolic tag access: the AGLink access handle and its buffer (in
// AGLink's SymbolicRW_t record), the value holder ChanlRWData, the channel or
// entry index, and an error flag that marks a value that could not be read or
// converted. Mixed reads and writes skip flagged accesses.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "AGLink40.h"
#include "DevCtrlIntf.h"

class AGL_SymbolLoad;

// The value of one access: a double (type 2), an owned UTF-8 text (type 3) or,
// for a boolean read into an integer holder, an integer (type 1).
struct ChanlRWData {
    DATATYPE m_type = DATATYPE_NONE;
    union {
        double d;
        char* text;  // new[]; null until set
        int64_t n;
        uint64_t raw;  // the whole slot, to tell "zero"
    } m_value;

    ChanlRWData() { m_value.raw = 0; }
    ~ChanlRWData()
    {
        if (m_type == DATATYPE_STRING) delete[] m_value.text;
    }
    ChanlRWData(const ChanlRWData&) = delete;
    ChanlRWData& operator=(const ChanlRWData&) = delete;
};

class TagRWData {
public:
    explicit TagRWData(const std::shared_ptr<AGL_SymbolLoad>& agl);
    // Frees the access handle and its buffer.
    ~TagRWData();
    TagRWData(const TagRWData&) = delete;
    TagRWData& operator=(const TagRWData&) = delete;

    void SetAGLData(std::shared_ptr<SymbolicRW_t>& record);
    const std::shared_ptr<SymbolicRW_t>& GetAGLData() const { return m_pRecord; }

    // Gives the access a new handle with a zero-filled buffer of size bytes
    // (the old handle and buffer are released first). size must be >= 1.
    void SetAccess(int handle, int size);
    // Frees the handle and the buffer and zeroes the record's fields.
    void ReleaseAccess();
    int GetHandle() const { return m_pRecord ? m_pRecord->AccessHandle : 0; }
    void* GetBuffer() const { return m_pRecord ? m_pRecord->Buffer : nullptr; }
    int GetBufferSize() const { return m_pRecord ? m_pRecord->BufferLen : 0; }

    // -1 when t is 3 and the holder holds something, or when the holder is a
    // text holder already (it never changes type again); else 0.
    int SetChanlDataType(DATATYPE t);
    DATATYPE GetChanlDataType() const { return m_pData->m_type; }
    // -1 unless the holder is of type 3; else the text replaces the old one.
    int SetChanlValue(const std::string& text);
    // -1 unless the holder is of type 2.
    int SetChanlValue(const double& value);
    // -1 unless type 2 (value untouched).
    int GetChanlValue(double& value) const;
    // -1 unless type 3; a holder that never got a text gives "".
    int GetChanlValue(std::string& text) const;
    // The integer of a type-1 holder (a boolean): -1 unless type 1.
    int SetChanlIntValue(int64_t value);
    int GetChanlIntValue(int64_t& value) const;

    int GetIndex() const { return m_nIndex; }
    void SetIndex(int index) { m_nIndex = index; }
    bool IsError() const { return m_bError; }
    void SetError(bool error) { m_bError = error; }

    // AGLink's element types of the access, asked once per handle: answers
    // false (types -1) when AGLink cannot tell them.
    bool GetElementTypes(int& valueType, int& systemType);

    const std::shared_ptr<AGL_SymbolLoad>& GetAGL() const { return m_agl; }

private:
    std::shared_ptr<AGL_SymbolLoad> m_agl;
    std::shared_ptr<SymbolicRW_t> m_pRecord;
    std::shared_ptr<ChanlRWData> m_pData;
    int m_nIndex = -1;
    bool m_bError = false;
    // Cache of the element types of the current handle.
    bool m_bTypesKnown = false;
    int m_nValueType = -1;
    int m_nSystemType = -1;
};
