// TagRWData and ChanlRWData: see TagRWData.h.
#include "TagRWData.h"

#include <cstring>

#include "AGLCall.h"

// ---------------------------------------------------------------- ChanlRWData

uint64_t ChanlRWData::numberBits() const
{
    uint64_t bits = 0;
    // The raw bits of the held integer or double are returned, and 0 for text or nothing held. At
    // most one get_if matches.
    if (const int64_t* n = std::get_if<int64_t>(&m_value)) std::memcpy(&bits, n, sizeof bits);
    if (const double* d = std::get_if<double>(&m_value)) std::memcpy(&bits, d, sizeof bits);
    return bits;
}

int ChanlRWData::SetType(DATATYPE t)
{
    // Once a holder is text its type never changes. It can also not become text while a nonzero
    // number is held.
    if (m_type == DATATYPE_STRING || (t == DATATYPE_STRING && numberBits() != 0)) return -1;
    m_type = t;
    const uint64_t bits = numberBits();
    if (t == DATATYPE_STRING) {
        m_value.emplace<std::string>();
    } else if (t == DATATYPE_DOUBLE && std::holds_alternative<int64_t>(m_value)) {
        double d;
        std::memcpy(&d, &bits, sizeof d);
        m_value = d;
    } else if (t == DATATYPE_INT && std::holds_alternative<double>(m_value)) {
        int64_t n;
        std::memcpy(&n, &bits, sizeof n);
        m_value = n;
    }
    return 0;
}

int ChanlRWData::Set(double value)
{
    if (m_type != DATATYPE_DOUBLE) return -1;
    m_value = value;
    return 0;
}

int ChanlRWData::Set(int64_t value)
{
    if (m_type != DATATYPE_INT) return -1;
    m_value = value;
    return 0;
}

int ChanlRWData::Set(const std::string& text)
{
    if (m_type != DATATYPE_STRING) return -1;
    // Held as a C text: up to the first NUL.
    std::get<std::string>(m_value).assign(text, 0, text.find('\0'));
    return 0;
}

int ChanlRWData::Get(double& value) const
{
    if (m_type != DATATYPE_DOUBLE) return -1;
    const double* d = std::get_if<double>(&m_value);
    // A holder typed double but never set reads as 0.0.
    value = d != nullptr ? *d : 0.0;
    return 0;
}

int ChanlRWData::Get(int64_t& value) const
{
    if (m_type != DATATYPE_INT) return -1;
    const int64_t* n = std::get_if<int64_t>(&m_value);
    value = n != nullptr ? *n : 0;
    return 0;
}

int ChanlRWData::Get(std::string& text) const
{
    // Text answers null unless the holder is typed as a string.
    const std::string* held = Text();
    if (held == nullptr) return -1;
    text = *held;
    return 0;
}

const std::string* ChanlRWData::Text() const
{
    return m_type == DATATYPE_STRING ? std::get_if<std::string>(&m_value) : nullptr;
}

// ------------------------------------------------------------------ TagRWData

TagRWData::TagRWData(const std::shared_ptr<AGL_SymbolLoad>& agl) : m_agl(agl)
{}

TagRWData::~TagRWData()
{
    ReleaseAccess();
}

void TagRWData::ReleaseAccess()
{
    // The cached types are cleared even when no record was ever set.
    m_bTypesKnown = false;
    if (!m_bHasRecord) return;
    // The handle is zeroed after freeing, so a second call frees nothing even though m_bHasRecord
    // stays true.
    if (m_record.AccessHandle != 0 && m_agl) AGLFn(m_agl.get()).AGL_Symbolic_FreeHandle(m_record.AccessHandle);
    m_pBuffer.reset();
    m_record.AccessHandle = 0;
    m_record.Buffer = nullptr;
    m_record.BufferLen = 0;
}

void TagRWData::SetAccess(int handle, int size)
{
    ReleaseAccess();
    m_bHasRecord = true;
    const std::size_t bytes = size > 0 ? static_cast<std::size_t>(size) : 0u;
    unsigned char* buffer = nullptr;
    // Sizes beyond m_inline get a zeroed heap buffer. A size of 0 leaves Buffer null with
    // BufferLen 0.
    if (bytes > sizeof m_inline) {
        m_pBuffer.reset(new unsigned char[bytes]());
        buffer = m_pBuffer.get();
    } else if (bytes > 0) {
        std::memset(m_inline, 0, sizeof m_inline);
        buffer = m_inline;
    }
    m_record.AccessHandle = handle;
    m_record.Buffer = buffer;
    m_record.BufferLen = static_cast<int32_t>(bytes);
    m_bTypesKnown = false;
}

bool TagRWData::GetElementTypes(int& valueType, int& systemType)
{
    // Types are read from AGLink once and cached. After a failure nothing is cached, so the next
    // call asks again, while this call still hands back what AGLink returned.
    if (!m_bTypesKnown) {
        m_nValueType = -1;
        m_nSystemType = -1;
        const int handle = GetHandle();
        if (handle == 0 || !m_agl) {
            valueType = systemType = -1;
            return false;
        }
        const AGL_PanelFunctionTable& fn = AGLFn(m_agl.get());
        int vt = -1;
        int st = -1;
        const int r1 = fn.AGL_Symbolic_GetAccessElementValueType(handle, &vt);
        const int r2 = fn.AGL_Symbolic_GetAccessElementSystemType(handle, &st);
        m_nValueType = vt;
        m_nSystemType = st;
        m_bTypesKnown = r1 == 0 && r2 == 0;
        if (!m_bTypesKnown) {
            valueType = vt;
            systemType = st;
            return false;
        }
    }
    valueType = m_nValueType;
    systemType = m_nSystemType;
    return true;
}
