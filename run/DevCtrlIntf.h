// Contracts between the panel's run time (the host) and a run-time driver:
// the host database IDevRtdbCtrl, the device interface IDeviceCtrl /
// IDeviceCtrl3 that the driver implements, the host's device record VEXA_DATA
// with its parameter callbacks, the value record stValue and the driver's
// three exports. Both sides compile against this header.
#pragma once

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "VexaMfc.h"

// Host value types. Anything else (the driver presets -2) means "no variable".
enum DATATYPE : int {
    DATATYPE_NONE = 0,
    DATATYPE_INT = 1,
    DATATYPE_DOUBLE = 2,
    DATATYPE_STRING = 3,
};

// One value handed between host and driver: a type and an integer, a double
// or (type 3) an owned zero-terminated text.
struct stValue {
    DATATYPE type = DATATYPE_NONE;
    union {
        int nValue;
        double dValue;
        char* szValue;
    };

    stValue() : dValue(0.0) {}
    explicit stValue(DATATYPE t) : type(t), dValue(0.0)
    {
        if (t == DATATYPE_STRING) szValue = nullptr;
    }
    stValue(const stValue& other) : type(other.type), dValue(other.dValue)
    {
        if (type == DATATYPE_STRING) szValue = dup(other.szValue);
    }
    stValue(stValue&& other) noexcept : type(other.type), dValue(other.dValue)
    {
        if (other.type == DATATYPE_STRING) other.szValue = nullptr;
    }
    stValue& operator=(const stValue& other)
    {
        if (this != &other) {
            char* text = other.type == DATATYPE_STRING ? dup(other.szValue) : nullptr;
            freeText();
            type = other.type;
            if (type == DATATYPE_STRING) {
                szValue = text;
            } else {
                dValue = other.dValue;
            }
        }
        return *this;
    }
    stValue& operator=(stValue&& other) noexcept
    {
        if (this != &other) {
            freeText();
            type = other.type;
            dValue = other.dValue;
            if (other.type == DATATYPE_STRING) other.szValue = nullptr;
        }
        return *this;
    }
    // Frees an owned text, becomes a text value owning a copy (null: none).
    stValue& operator=(const char* text)
    {
        char* copy = dup(text);
        freeText();
        type = DATATYPE_STRING;
        szValue = copy;
        return *this;
    }
    ~stValue() { freeText(); }

    // Sets a number, dropping an owned text.
    void setInt(int v)
    {
        freeText();
        type = DATATYPE_INT;
        nValue = v;
    }
    void setDouble(double v)
    {
        freeText();
        type = DATATYPE_DOUBLE;
        dValue = v;
    }
    const char* text() const { return type == DATATYPE_STRING && szValue ? szValue : ""; }

private:
    static char* dup(const char* text)
    {
        if (text == nullptr) return nullptr;
        std::size_t n = std::strlen(text) + 1;
        char* copy = new char[n];
        std::memcpy(copy, text, n);
        return copy;
    }
    void freeText()
    {
        if (type == DATATYPE_STRING) {
            delete[] szValue;
            szValue = nullptr;
        }
    }
};

// The host's run-time database: variables by name and channel values by the
// host's channel index (from 0). Every operation answers 0 on success.
class IDevRtdbCtrl {
public:
    virtual int GetValueTypeByName(const char* name, DATATYPE& type) = 0;
    virtual int GetValueByName(const char* name, int& value) = 0;
    virtual int GetValueByName(const char* name, double& value) = 0;
    virtual int GetValueByName(const char* name, std::string& value) = 0;
    virtual int SetValueByName(const char* name, int value) = 0;
    virtual int SetValueByName(const char* name, double value) = 0;
    virtual int SetValueByName(const char* name, std::string& value) = 0;
    virtual int GetValueTypeByChannel(int channel, DATATYPE& type) = 0;
    virtual int GetValueByChannel(int channel, int& value) = 0;
    virtual int GetValueByChannel(int channel, double& value) = 0;
    virtual int GetValueByChannel(int channel, std::string& value) = 0;
    virtual int SetValueByChannel(int channel, int value) = 0;
    virtual int SetValueByChannel(int channel, double value) = 0;
    virtual int SetValueByChannel(int channel, std::string& value) = 0;
    virtual int GetValueIDByChannel(int channel, int& id) = 0;
    virtual ~IDevRtdbCtrl() {}
};

// A host communication object (serial port, socket ...) that the framework's
// generic device can be handed; the S7plus device builds its own connection.
class ICommunication {
public:
    virtual int GetCommKind() = 0;  // 1 or 2 are usable kinds
    virtual void SetDeviceName(const char* name) = 0;
    virtual ~ICommunication() {}
};

// The device interface the host drives.
class IDeviceCtrl {
public:
    virtual int InitDevice(const unsigned char* cfg, int len) = 0;
    virtual int CleanupDevice() = 0;
    virtual int CollectDevData(const int* flags, int n) = 0;
    virtual int DevIOCtrl(const char* command) = 0;
    virtual int WriteChannel(int channel, DATATYPE type, void* value) = 0;
    virtual int UpdataCommunication(ICommunication* comm) = 0;
    virtual int ChannelRefChange(const int* refs, int n) = 0;
    virtual int SetChannelAddress(int channel, int address) = 0;

protected:
    ~IDeviceCtrl() = default;  // destroyed only through DestroyDeviceCtrl
};

class IDeviceCtrl3 : public IDeviceCtrl {
public:
    virtual int ReadChannelSync(const std::vector<int>& channels, std::vector<stValue>& values) = 0;
    virtual void* GetFuncCtrlHandle() = 0;
    virtual void* GetPropCtrlHandle() = 0;
    virtual ~IDeviceCtrl3() {}
};

class COwnerArchive;
struct stDevData;
struct VEXA_DATA;

// Parameter callbacks: host variables by name (type 1 int*, 2 double*,
// 3 CString*).
typedef int (*PFN_SetParamValue)(VEXA_DATA& data, CString name, DATATYPE type, void* value);
typedef int (*PFN_GetParamValue)(VEXA_DATA& data, CString name, DATATYPE type, void* value);
typedef int (*PFN_GetParamType)(VEXA_DATA& data, CString name, DATATYPE& type);

// The host's device record, as far as the driver fills and reads it.
struct VEXA_DATA {
    CString strDevName;
    COwnerArchive* pArchive = nullptr;
    stDevData* pDevData = nullptr;
    void* pCommunication = nullptr;  // the device's connection object
    IDevRtdbCtrl* pRtdb = nullptr;
    PFN_SetParamValue pfnSetParamValue = nullptr;
    PFN_GetParamValue pfnGetParamValue = nullptr;
    PFN_GetParamType pfnGetParamType = nullptr;
};

// The driver's exports, bound by the host by name.
extern "C" {
typedef IDeviceCtrl* (*PFN_CreateDeviceCtrl)(const char* name, IDevRtdbCtrl* host);
typedef int (*PFN_DestroyDeviceCtrl)(IDeviceCtrl* device);
typedef int (*PFN_GetInterfaceVersion)(int version, IDeviceCtrl* device);
}
