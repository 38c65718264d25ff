// The device control as the host sees it: the narrow view DevCtrlInterface
// (slots 0-21), DevCtrlTag (22-24), DevCtrlTagWide (25-28) and its second
// base, the wide view DevCtrlInterfaceWide (10 slots). The framework
// (DeviceCtrl_Base.h) implements them; interface_wraper (src/dll/) hands them
// to the host.
//
// Slot layout: as in DevSetInterface.h, the host's compiler gives one slot to
// a destructor, g++ two; so slot 0 (and the wide view's slot 9) is the
// explicit deleting destructor Destroy (flags), and no class of the family
// declares a C++ virtual destructor (their own destructors are protected).
// tests/plugin/test_devctrl_slots.cpp calls the slots by index.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Afx.h"
#include "DevSetInterface.h"
#include "PropertyConfWide.h"

class Fileparser;

namespace DEVICE {

class ITree;
class ITreeWide;
class ITagDataTypeWide;

// The communication records of slots 11 and 12 (narrow texts).
struct stComConfig {
    std::string strAddress1;
    std::string strAddress2;
    int nPort = 0;
    int nParam1 = 0;
    int nParam2 = 0;
    int nParam3 = 0;
};

// A host command of the custom UI.
struct stCustomUI {
    std::string name;
    int id = 0;
};
struct stCustomUIW {
    CString name;
    int id = 0;
};

using PropertyList = std::vector<std::shared_ptr<stProperty>>;
using PropertyListW = std::vector<std::shared_ptr<stPropertyWide>>;

class DevCtrlInterface {
public:
    virtual void* Destroy(unsigned int flags) = 0;                                               // 0
    virtual int GetCtrlState() = 0;                                                              // 1
    virtual int GetInterfaceVersion() = 0;                                                       // 2
    virtual void SetDevSetInterface(IDevSetInterface* host) = 0;                                 // 3
    virtual int CheckDevConfig() = 0;                                                            // 4
    virtual int ShowDevHelp() = 0;                                                               // 5
    virtual std::string GetDevName() = 0;                                                        // 6
    virtual int GetDevInfoParam1() = 0;                                                          // 7
    virtual std::string GetDevDisplayName() = 0;                                                 // 8
    virtual std::string GetDevDisplayName2() = 0;                                                // 9
    virtual int GetDevInfoParam2() = 0;                                                          // 10
    virtual stComConfig& GetDevConfig(stComConfig& record) = 0;                                  // 11
    virtual stComConfig& GetParentConfig(stComConfig& record) = 0;                               // 12
    virtual std::string GetDevVersion() = 0;                                                     // 13
    virtual int GetDevDataVersion() = 0;                                                         // 14
    virtual bool SerializeConfig(CByteArray& bytes, bool load) = 0;                              // 15
    virtual bool SaveDevData(CByteArray& out) = 0;                                               // 16
    virtual bool SetPropertyByName(const std::string& name, std::shared_ptr<stProperty> p) = 0;  // 17
    virtual std::shared_ptr<stProperty> GetPropertyByName(const std::string& name) = 0;          // 18
    virtual PropertyList GetProperties() = 0;                                                    // 19
    virtual std::vector<stCustomUI> GetCustomUIList() = 0;                                       // 20
    virtual bool ShowCustomUI(const stCustomUI& command) = 0;                                    // 21

protected:
    ~DevCtrlInterface() = default;
};

class DevCtrlTag : public DevCtrlInterface {
public:
    virtual const ITree* GetTagTree() = 0;                         // 22
    virtual const ITree* GetTagNode(const std::string& path) = 0;  // 23
    virtual std::vector<std::string>& GetLeafPathList() = 0;       // 24

protected:
    ~DevCtrlTag() = default;
};

class DevCtrlInterfaceWide {
public:
    virtual CString GetDevNameW() = 0;                                                            // 0
    virtual CString GetDevDisplayNameW() = 0;                                                     // 1
    virtual CString GetDevDisplayName2W() = 0;                                                    // 2
    virtual CString GetDevVersionW() = 0;                                                         // 3
    virtual bool SetPropertyByNameW(const CString& name, std::shared_ptr<stPropertyWide> p) = 0;  // 4
    virtual std::shared_ptr<stPropertyWide> GetPropertyByNameW(const CString& name) = 0;          // 5
    virtual PropertyListW GetPropertiesW() = 0;                                                   // 6
    virtual std::vector<stCustomUIW> GetCustomUIListW() = 0;                                      // 7
    virtual bool ShowCustomUIW(const stCustomUIW& command) = 0;                                   // 8
    virtual void* DestroyW(unsigned int flags) = 0;                                               // 9

protected:
    ~DevCtrlInterfaceWide() = default;
};

class DevCtrlTagWide : public DevCtrlTag, public DevCtrlInterfaceWide {
public:
    virtual std::vector<CString>& GetLeafPathListWide() = 0;                         // 25
    virtual const ITreeWide* GetTagTreeWide() = 0;                                   // 26
    virtual const ITreeWide* FindTagNodeWide(const CString& path) = 0;               // 27
    virtual int GetWideDataTypeList(std::vector<const ITagDataTypeWide*>& out) = 0;  // 28

protected:
    ~DevCtrlTagWide() = default;
};

// Deleter of controls held by the plug-in: slot 0 with DESTROY_FREE.
struct DevCtrlDeleter {
    void operator()(DevCtrlInterface* control) const
    {
        if (control != nullptr) control->Destroy(DESTROY_FREE);
    }
};

}  // namespace DEVICE
