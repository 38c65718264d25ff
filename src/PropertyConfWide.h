// The plug-in's device properties: the tag library's property model and
// block (devtag/PropertyConf.h, devtag/PropertyConfSerilize.h) instantiated
// over the UTF-16 CString, with the record interface stPropertyWide that adds
// five wide operations for the host.
//
// Only the text traits live here; every algorithm is the shared template
// code, so the block this form writes is byte for byte the run-time form's
// for the same properties. Texts in the block are UTF-8 (encoding 1); blocks
// of encoding 0 are read through GB18030. The narrow operations of the record
// interface speak the ANSI code page (WinStringConvert.h).
//
// In the plug-in's sources (VARNEL_WIDE_PROPERTIES, set by varnel_core) the
// plain names ADT::Value, PropertyWraper<T>, DevicePropertyConfigWraper,
// DevicePropertySerilize, DEVICE::EnumPropertyConfig, ... name this form.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Afx.h"
#include "PropertyConf.h"
#include "PropertyConfSerilize.h"
#include "WinStringConvert.h"

#if defined(VARNEL_WIDE_PROPERTIES)
namespace ADT {
using Value = BasicValue<CString>;
}
#endif

namespace DEVICE {

// The record interface of the plug-in's properties: stProperty's slots, then
// the destructor, then these five.
class stPropertyWide : public stProperty {
public:
    virtual CString GetProNameW() const = 0;
    virtual CString GetProValueStrW() const = 0;
    virtual void SetProValueStrW(const CString& text) = 0;
    virtual std::vector<CString> GetEumListW() const = 0;
    virtual CString GetProNotesW() const = 0;
};

// The wide operations of wrapper W over its text accessors.
template <class W> class PropertyWideOps : public stPropertyWide {
public:
    CString GetProNameW() const override { return self().nameText(); }
    CString GetProValueStrW() const override { return self().valueText(); }
    void SetProValueStrW(const CString& text) override { static_cast<W&>(*this).setValueText(text); }
    std::vector<CString> GetEumListW() const override { return self().itemsText(); }
    CString GetProNotesW() const override { return CString(); }

private:
    const W& self() const { return static_cast<const W&>(*this); }
};

template <> struct PropertyTextTraits<CString> {
    using Interface = stPropertyWide;
    template <class W> using Base = PropertyWideOps<W>;

    static std::string toNarrow(const CString& t)
    {
        std::string s;
        WideToAnsi(t, s);  // characters outside the code page become its replacement
        return s;
    }
    static CString fromNarrow(const std::string& s)
    {
        CString t;
        AnsiToWide(s, t);
        return t;
    }
    static CString nameOf(const Interface& p) { return p.GetProNameW(); }
    // A wide property's own text; a narrow-only one's through the ANSI code page.
    static CString textOf(const stProperty& p)
    {
        if (const auto* wide = dynamic_cast<const stPropertyWide*>(&p)) return wide->GetProValueStrW();
        return fromNarrow(p.GetProValueStr());
    }
    static void setText(Interface& p, const CString& t) { p.SetProValueStrW(t); }
    // Decimal digits of ASCII only (no code page maps other digits in).
    static bool parseUnsigned(const CString& t, uint32_t& out);
    static std::string toUtf8(const CString& t)
    {
        std::string s;
        WideToUtf8(t, s);
        return s;
    }
    // False when the bytes are not exactly convertible: such a name names
    // nothing and such a text is not set (as in the run-time form).
    static bool fromUtf8(const std::string& bytes, CString& t) { return Utf8ToWide(bytes, t) == TEXT_CONVERT_OK; }
    static bool gbToUtf8(const std::string& in, std::string& out) { return Gb18030ToUtf8(in, out) == TEXT_CONVERT_OK; }
};

extern template class BasicPropertyWraper<CString, unsigned int>;
extern template class BasicPropertyWraper<CString, BasicEnumPropertyConfig<CString>>;
extern template class BasicPropertyWraper<CString, BasicStringPropertyConfig<CString>>;
extern template class BasicDevicePropertyConfigWraper<CString>;
extern template class BasicDevicePropertySerilize<CString>;

#if defined(VARNEL_WIDE_PROPERTIES)
template <class T> using PropertyConfig = BasicPropertyConfig<CString, T>;
template <class T> using GeneralPropertyConfig = BasicGeneralPropertyConfig<CString, T>;
using IPropertyConfig = BasicIPropertyConfig<CString>;
using EnumPropertyConfig = BasicEnumPropertyConfig<CString>;
using StringPropertyConfig = BasicStringPropertyConfig<CString>;
#endif

}  // namespace DEVICE

#if defined(VARNEL_WIDE_PROPERTIES)
template <class T> using PropertyWraper = DEVICE::BasicPropertyWraper<CString, T>;
using DevicePropertyConfigWraper = DEVICE::BasicDevicePropertyConfigWraper<CString>;
using DevicePropertySerilize = DEVICE::BasicDevicePropertySerilize<CString>;
#endif
