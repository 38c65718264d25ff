// TagRWData: see TagRWData.h.
#include "TagRWData.h"

#include <cstring>

#include "AGLCall.h"

TagRWData::TagRWData(const std::shared_ptr<AGL_SymbolLoad>& agl) : m_agl(agl), m_pData(std::make_shared<ChanlRWData>())
{}

TagRWData::~TagRWData()
{
    ReleaseAccess();
}

void TagRWData::SetAGLData(std::shared_ptr<SymbolicRW_t>& record)
{
    if (m_pRecord == record) return;
    ReleaseAccess();
    m_pRecord = record;
    m_bTypesKnown = false;
}

void TagRWData::ReleaseAccess()
{
    m_bTypesKnown = false;
    if (!m_pRecord) return;
    if (m_pRecord->AccessHandle != 0 && m_agl) AGLFn(m_agl.get()).AGL_Symbolic_FreeHandle(m_pRecord->AccessHandle);
    delete[] static_cast<unsigned char*>(m_pRecord->Buffer);
    m_pRecord->AccessHandle = 0;
    m_pRecord->Buffer = nullptr;
    m_pRecord->BufferLen = 0;
}

void TagRWData::SetAccess(int handle, int size)
{
    if (!m_pRecord) {
        m_pRecord = std::make_shared<SymbolicRW_t>();
        std::memset(m_pRecord.get(), 0, sizeof(SymbolicRW_t));
    } else {
        ReleaseAccess();
    }
    const std::size_t bytes = size > 0 ? static_cast<std::size_t>(size) : 0u;
    m_pRecord->AccessHandle = handle;
    m_pRecord->Buffer = bytes > 0 ? new unsigned char[bytes]() : nullptr;
    m_pRecord->BufferLen = static_cast<int32_t>(bytes);
    m_bTypesKnown = false;
}

int TagRWData::SetChanlDataType(DATATYPE t)
{
    ChanlRWData& h = *m_pData;
    if ((t == DATATYPE_STRING && h.m_value.raw != 0) || h.m_type == DATATYPE_STRING) return -1;
    h.m_type = t;
    return 0;
}

int TagRWData::SetChanlValue(const std::string& text)
{
    ChanlRWData& h = *m_pData;
    if (h.m_type != DATATYPE_STRING) return -1;
    char* copy = new char[text.size() + 1]();
    std::memcpy(copy, text.data(), text.size());
    delete[] h.m_value.text;
    h.m_value.text = copy;
    return 0;
}

int TagRWData::SetChanlValue(const double& value)
{
    ChanlRWData& h = *m_pData;
    if (h.m_type != DATATYPE_DOUBLE) return -1;
    h.m_value.d = value;
    return 0;
}

int TagRWData::GetChanlValue(double& value) const
{
    const ChanlRWData& h = *m_pData;
    if (h.m_type != DATATYPE_DOUBLE) return -1;
    value = h.m_value.d;
    return 0;
}

int TagRWData::GetChanlValue(std::string& text) const
{
    const ChanlRWData& h = *m_pData;
    if (h.m_type != DATATYPE_STRING) return -1;
    text = h.m_value.text != nullptr ? h.m_value.text : "";
    return 0;
}

int TagRWData::SetChanlIntValue(int64_t value)
{
    ChanlRWData& h = *m_pData;
    if (h.m_type != DATATYPE_INT) return -1;
    h.m_value.n = value;
    return 0;
}

int TagRWData::GetChanlIntValue(int64_t& value) const
{
    const ChanlRWData& h = *m_pData;
    if (h.m_type != DATATYPE_INT) return -1;
    value = h.m_value.n;
    return 0;
}

bool TagRWData::GetElementTypes(int& valueType, int& systemType)
{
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
