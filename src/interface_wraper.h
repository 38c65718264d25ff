// The device control the plug-in hands to the host: a DevCtrlTagWide whose
// only member is the owned control it wraps. Every slot forwards to the same
// slot of the control and turns any exception (a missing control is
// std::bad_exception) into 0, false, null or an empty value; slot 2 answers
// 100 itself; slot 0 and the wide view's slot 9 delete the wrapper.
#pragma once

#include <exception>
#include <memory>
#include <new>

#include "DevCtrlInterface.h"

namespace DEVICE {

// Ctrl must offer every method the slots forward to, with results convertible to each slot's
// return type.
template <class Ctrl> class interface_wraper final : public DevCtrlTagWide {
public:
    // Creates the wrapped control; without memory the wrapper holds none.
    interface_wraper()
    {
        // A throwing allocation or Ctrl constructor is caught here, so construction never throws,
        // and every slot then answers its fallback.
        try {
            m_ctrl.reset(new Ctrl());
        } catch (...) {
            m_ctrl.reset();
        }
    }
    // The wrapped control; std::bad_exception when there is none.
    Ctrl& wrapped() const
    {
        // Throwing rather than returning null lets call and the two list slots handle a missing
        // control with their single catch.
        if (!m_ctrl) throw std::bad_exception();
        return *m_ctrl;
    }

    void* Destroy(unsigned int flags) override
    {
        // With DESTROY_FREE the object is destroyed and its memory freed. Without it only the
        // destructor runs, and the storage stays with the caller.
        if ((flags & DESTROY_FREE) != 0)
            delete this;
        else
            this->~interface_wraper();
        return this;
    }
    // The wide view's destroy slot behaves exactly like the narrow one.
    void* DestroyW(unsigned int flags) override { return Destroy(flags); }

    int GetCtrlState() override
    {
        return call(0, [](Ctrl& c) { return c.GetCtrlState(); });
    }
    // Answered without the control, so it stays 100 even when construction failed.
    int GetInterfaceVersion() override { return 100; }
    void SetDevSetInterface(IDevSetInterface* host) override
    {
        // The comma gives the void call an int result, so call can deduce R as int from the
        // fallback 0.
        call(0, [host](Ctrl& c) { return c.SetDevSetInterface(host), 0; });
    }
    int CheckDevConfig() override
    {
        return call(0, [](Ctrl& c) { return c.CheckDevConfig(); });
    }
    int ShowDevHelp() override
    {
        return call(0, [](Ctrl& c) { return c.ShowDevHelp(); });
    }
    std::string GetDevName() override
    {
        return call(std::string(), [](Ctrl& c) { return c.GetDevName(); });
    }
    int GetDevInfoParam1() override
    {
        return call(0, [](Ctrl& c) { return c.GetDevInfoParam1(); });
    }
    std::string GetDevDisplayName() override
    {
        return call(std::string(), [](Ctrl& c) { return c.GetDevDisplayName(); });
    }
    std::string GetDevDisplayName2() override
    {
        return call(std::string(), [](Ctrl& c) { return c.GetDevDisplayName2(); });
    }
    int GetDevInfoParam2() override
    {
        return call(0, [](Ctrl& c) { return c.GetDevInfoParam2(); });
    }
    stComConfig& GetDevConfig(stComConfig& record) override
    {
        // The record comes back as the control left it, or untouched when the control is missing
        // or threw.
        call(0, [&record](Ctrl& c) { return c.GetDevConfig(record), 0; });
        return record;
    }
    stComConfig& GetParentConfig(stComConfig& record) override
    {
        call(0, [&record](Ctrl& c) { return c.GetParentConfig(record), 0; });
        return record;
    }
    std::string GetDevVersion() override
    {
        return call(std::string(), [](Ctrl& c) { return c.GetDevVersion(); });
    }
    int GetDevDataVersion() override
    {
        return call(0, [](Ctrl& c) { return c.GetDevDataVersion(); });
    }
    bool SerializeConfig(CByteArray& bytes, bool load) override
    {
        return call(false, [&](Ctrl& c) { return c.SerializeConfig(bytes, load); });
    }
    bool SaveDevData(CByteArray& out) override
    {
        return call(false, [&](Ctrl& c) { return c.SaveDevData(out); });
    }
    bool SetPropertyByName(const std::string& name, std::shared_ptr<stProperty> p) override
    {
        return call(false, [&](Ctrl& c) { return c.SetPropertyByName(name, p); });
    }
    std::shared_ptr<stProperty> GetPropertyByName(const std::string& name) override
    {
        return call(std::shared_ptr<stProperty>(), [&](Ctrl& c) { return c.GetPropertyByName(name); });
    }
    PropertyList GetProperties() override
    {
        return call(PropertyList(), [](Ctrl& c) { return c.GetProperties(); });
    }
    std::vector<stCustomUI> GetCustomUIList() override
    {
        return call(std::vector<stCustomUI>(), [](Ctrl& c) { return c.GetCustomUIList(); });
    }
    bool ShowCustomUI(const stCustomUI& command) override
    {
        return call(false, [&](Ctrl& c) { return c.ShowCustomUI(command); });
    }
    const ITree* GetTagTree() override
    {
        // nullptr alone would make R std::nullptr_t, which the lambda's pointer cannot convert to.
        // The cast fixes R as the slot's pointer type.
        return call(static_cast<const ITree*>(nullptr), [](Ctrl& c) { return c.GetTagTree(); });
    }
    const ITree* GetTagNode(const std::string& path) override
    {
        return call(static_cast<const ITree*>(nullptr), [&](Ctrl& c) { return c.GetTagNode(path); });
    }
    std::vector<std::string>& GetLeafPathList() override
    {
        // A reference result needs a fallback that outlives the call, so a function-local static
        // is used instead of call.
        try {
            return wrapped().GetLeafPathList();
        } catch (...) {
            static std::vector<std::string> empty;
            // Cleared each time, so entries a caller added through an earlier fallback reference
            // are not returned again.
            empty.clear();
            return empty;
        }
    }
    std::vector<CString>& GetLeafPathListWide() override
    {
        try {
            return wrapped().GetLeafPathListWide();
        } catch (...) {
            // Works like the narrow list, with its static kept in emptyWideList.
            return emptyWideList();
        }
    }
    const ITreeWide* GetTagTreeWide() override
    {
        return call(static_cast<const ITreeWide*>(nullptr), [](Ctrl& c) { return c.GetTagTreeWide(); });
    }
    const ITreeWide* FindTagNodeWide(const CString& path) override
    {
        return call(static_cast<const ITreeWide*>(nullptr), [&](Ctrl& c) { return c.FindTagNodeWide(path); });
    }
    int GetWideDataTypeList(std::vector<const ITagDataTypeWide*>& out) override
    {
        return call(0, [&](Ctrl& c) { return c.GetWideDataTypeList(out); });
    }

    CString GetDevNameW() override
    {
        return call(CString(), [](Ctrl& c) { return c.GetDevNameW(); });
    }
    CString GetDevDisplayNameW() override
    {
        return call(CString(), [](Ctrl& c) { return c.GetDevDisplayNameW(); });
    }
    CString GetDevDisplayName2W() override
    {
        return call(CString(), [](Ctrl& c) { return c.GetDevDisplayName2W(); });
    }
    CString GetDevVersionW() override
    {
        return call(CString(), [](Ctrl& c) { return c.GetDevVersionW(); });
    }
    bool SetPropertyByNameW(const CString& name, std::shared_ptr<stPropertyWide> p) override
    {
        return call(false, [&](Ctrl& c) { return c.SetPropertyByNameW(name, p); });
    }
    std::shared_ptr<stPropertyWide> GetPropertyByNameW(const CString& name) override
    {
        return call(std::shared_ptr<stPropertyWide>(), [&](Ctrl& c) { return c.GetPropertyByNameW(name); });
    }
    PropertyListW GetPropertiesW() override
    {
        return call(PropertyListW(), [](Ctrl& c) { return c.GetPropertiesW(); });
    }
    std::vector<stCustomUIW> GetCustomUIListW() override
    {
        return call(std::vector<stCustomUIW>(), [](Ctrl& c) { return c.GetCustomUIListW(); });
    }
    bool ShowCustomUIW(const stCustomUIW& command) override
    {
        return call(false, [&](Ctrl& c) { return c.ShowCustomUIW(command); });
    }

private:
    // Private, so the wrapper cannot live on the stack or be deleted from outside; Destroy is the
    // only way to end it.
    ~interface_wraper() = default;

    // R is taken from the fallback, and the lambda's result is converted to it. The catch-all
    // covers the missing control's std::bad_exception and anything the control throws, so no
    // exception reaches the host.
    template <class R, class F> R call(R fallback, F f) const
    {
        try {
            return f(wrapped());
        } catch (...) {
            return fallback;
        }
    }
    // The process-wide empty list of slot 25, made on first use.
    static std::vector<CString>& emptyWideList()
    {
        // One list per Ctrl type, shared by all its wrappers, because a static in a template
        // member exists once per instantiation.
        static std::vector<CString> empty;
        empty.clear();
        return empty;
    }

    // Empty only when construction failed. The control is released through DevCtrlDeleter when the
    // wrapper is destroyed.
    std::unique_ptr<Ctrl, DevCtrlDeleter> m_ctrl;
};

}  // namespace DEVICE
