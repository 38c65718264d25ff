// Device property model: typed, named settings with a value check
// (DEVICE::IPropertyConfig and its kinds), the host-facing record interface
// (DEVICE::stProperty, implemented by PropertyWraper) and the container of one
// device's properties (DevicePropertyConfigWraper).
//
// The model is written once over a text type. The narrow form (std::string,
// UTF-8 on the panel) is instantiated at the end of this header under the
// names the rest of the library uses. The plug-in's UTF-16 form instantiates
// the same templates over its own text type by specialising
// DEVICE::PropertyTextTraits (see the narrow specialisation below for what a
// text type has to provide).
#pragma once

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ADT {

// A property value: one number storage read as signed 32-bit, unsigned 32-bit
// or double, and a text. A value built or assigned from one kind sets only
// that member; the value remembers which reading of the number was set, so
// that no reading ever depends on storage that was not set.
template <class Text> class BasicValue {
public:
    enum NumberKind : uint8_t {
        NUMBER_NONE = 0,
        NUMBER_INT,
        NUMBER_UNSIGNED,
        NUMBER_DOUBLE
    };

    BasicValue() { m_number.u = 0; }
    BasicValue(int v) { assignInt(v); }
    BasicValue(unsigned int v) { assignUnsigned(v); }
    BasicValue(double v) { assignDouble(v); }
    BasicValue(const Text& text) : m_text(text) { m_number.u = 0; }

    BasicValue& operator=(int v)
    {
        assignInt(v);
        return *this;
    }
    BasicValue& operator=(unsigned int v)
    {
        assignUnsigned(v);
        return *this;
    }
    BasicValue& operator=(double v)
    {
        assignDouble(v);
        return *this;
    }
    BasicValue& operator=(const Text& text)
    {
        m_text = text;
        return *this;
    }

    NumberKind numberKind() const { return m_kind; }
    bool hasNumber() const { return m_kind != NUMBER_NONE; }

    // The signed / unsigned readings share their bits (an int -1 reads as the
    // unsigned 4294967295 and back); a double is converted only when it is
    // finite, integral and in range (false otherwise, like an unset number).
    bool getUnsigned(uint32_t& out) const
    {
        switch (m_kind) {
            case NUMBER_INT:
                out = static_cast<uint32_t>(m_number.i);
                return true;
            case NUMBER_UNSIGNED:
                out = m_number.u;
                return true;
            case NUMBER_DOUBLE:
                return doubleToUnsigned(m_number.d, out);
            default:
                return false;
        }
    }
    // 0 when no number is set.
    uint32_t asUnsigned() const
    {
        uint32_t u = 0;
        return getUnsigned(u) ? u : 0;
    }
    int32_t asInt() const { return static_cast<int32_t>(asUnsigned()); }
    double asDouble() const
    {
        switch (m_kind) {
            case NUMBER_INT:
                return m_number.i;
            case NUMBER_UNSIGNED:
                return m_number.u;
            case NUMBER_DOUBLE:
                return m_number.d;
            default:
                return 0.0;
        }
    }
    const Text& text() const { return m_text; }

    static bool doubleToUnsigned(double d, uint32_t& out)
    {
        if (!std::isfinite(d) || d != std::floor(d) || d < 0.0 || d > 4294967295.0) return false;
        out = static_cast<uint32_t>(d);
        return true;
    }

private:
    void assignInt(int v)
    {
        m_number.i = v;
        m_kind = NUMBER_INT;
    }
    void assignUnsigned(unsigned int v)
    {
        m_number.u = v;
        m_kind = NUMBER_UNSIGNED;
    }
    void assignDouble(double v)
    {
        m_number.d = v;
        m_kind = NUMBER_DOUBLE;
    }

    union {
        int32_t i;
        uint32_t u;
        double d;
    } m_number;
    NumberKind m_kind = NUMBER_NONE;
    Text m_text;
};

#if !defined(VARNEL_WIDE_PROPERTIES)  // see "the narrow form" at the end
using Value = BasicValue<std::string>;
#endif

}  // namespace ADT

namespace DEVICE {

// ------------------------------------------------------ configuration kinds

template <class Text> class BasicIPropertyConfig {
public:
    // Stored and returned; no operation interprets it. 1 after construction.
    enum PropertyState : uint32_t {
        PROPERTY_STATE_NORMAL = 1
    };
    enum : uint32_t {
        PROPERTY_TYPE_UNSIGNED = 1,
        PROPERTY_TYPE_STRING = 3,
        PROPERTY_TYPE_ENUM = 4
    };

    virtual const Text& getPropertyName() const = 0;
    virtual uint32_t getPropertyType() const = 0;
    virtual PropertyState getPropertyState() const = 0;
    virtual void setPropertyState(PropertyState state) = 0;
    // Checks this configuration's own member of value and stores it when the
    // check passes; true when stored.
    virtual bool setValue(const ADT::BasicValue<Text>& value) = 0;
    virtual const ADT::BasicValue<Text>& getValue() const = 0;
    virtual const ADT::BasicValue<Text>& getDefaultValue() const = 0;

protected:
    ~BasicIPropertyConfig() = default;
};

// T is unsigned int (the number reading) or Text (the text).
template <class Text, class T> class BasicPropertyConfig : public BasicIPropertyConfig<Text> {
    static_assert(std::is_same<T, unsigned int>::value || std::is_same<T, Text>::value, "unsigned or text properties");

public:
    using Value = ADT::BasicValue<Text>;
    using PropertyState = typename BasicIPropertyConfig<Text>::PropertyState;

    const Text& getPropertyName() const override { return m_name; }
    uint32_t getPropertyType() const override
    {
        return std::is_same<T, unsigned int>::value ? this->PROPERTY_TYPE_UNSIGNED : this->PROPERTY_TYPE_STRING;
    }
    PropertyState getPropertyState() const override { return m_state; }
    void setPropertyState(PropertyState state) override { m_state = state; }
    bool setValue(const Value& value) override
    {
        T member;
        if (!ownMember(value, member) || !_CheckValue(member)) return false;
        m_value = member;
        return true;
    }
    const Value& getValue() const override { return m_value; }
    const Value& getDefaultValue() const override { return m_default; }
    // Exchanges the value (not the default) with other's. Cannot fail.
    void exchangeValue(BasicPropertyConfig& other) noexcept { std::swap(m_value, other.m_value); }

    // Slot 7.
    virtual bool _CheckValue(const T& value) const = 0;

protected:
    BasicPropertyConfig(const Text& name, const Value& value) : m_name(name), m_default(value), m_value(value) {}
    BasicPropertyConfig(const BasicPropertyConfig&) = default;
    ~BasicPropertyConfig() = default;

private:
    static bool ownMember(const Value& value, unsigned int& out)
    {
        uint32_t u = 0;
        if (!value.getUnsigned(u)) return false;
        out = u;
        return true;
    }
    static bool ownMember(const Value& value, Text& out)
    {
        out = value.text();
        return true;
    }

    Text m_name;
    PropertyState m_state = BasicIPropertyConfig<Text>::PROPERTY_STATE_NORMAL;
    Value m_default;
    Value m_value;
};

template <class Text, class T> class BasicGeneralPropertyConfig;

// An unsigned number within [min, max].
template <class Text>
class BasicGeneralPropertyConfig<Text, unsigned int> final : public BasicPropertyConfig<Text, unsigned int> {
public:
    BasicGeneralPropertyConfig(const Text& name, unsigned int value, unsigned int min, unsigned int max)
        : BasicPropertyConfig<Text, unsigned int>(name, ADT::BasicValue<Text>(value)), m_min(min), m_max(max)
    {}
    BasicGeneralPropertyConfig(const BasicGeneralPropertyConfig&) = default;

    bool _CheckValue(const unsigned int& value) const override { return m_min <= value && value <= m_max; }
    unsigned int getMin() const { return m_min; }
    unsigned int getMax() const { return m_max; }

private:
    unsigned int m_min;
    unsigned int m_max;
};

// An index into a list of item texts.
template <class Text> class BasicEnumPropertyConfig final : public BasicPropertyConfig<Text, unsigned int> {
public:
    BasicEnumPropertyConfig(const Text& name, unsigned int index)
        : BasicPropertyConfig<Text, unsigned int>(name, ADT::BasicValue<Text>(index))
    {}
    BasicEnumPropertyConfig(const BasicEnumPropertyConfig&) = default;

    uint32_t getPropertyType() const override { return this->PROPERTY_TYPE_ENUM; }
    bool _CheckValue(const unsigned int& value) const override { return value < m_items.size(); }

    // False when an equal item (byte for byte) is already present.
    bool addItem(const Text& item)
    {
        for (const Text& existing : m_items)
            if (existing == item) return false;
        m_items.push_back(item);
        return true;
    }
    std::vector<Text> getItems() const { return m_items; }

private:
    std::vector<Text> m_items;
};

// Any text.
template <class Text> class BasicStringPropertyConfig final : public BasicPropertyConfig<Text, Text> {
public:
    BasicStringPropertyConfig(const Text& name, const Text& text)
        : BasicPropertyConfig<Text, Text>(name, ADT::BasicValue<Text>(text))
    {}
    BasicStringPropertyConfig(const BasicStringPropertyConfig&) = default;

    bool _CheckValue(const Text&) const override { return true; }
};

// --------------------------------------------------- host-facing record view

class stProperty {
public:
    // GetProDataType codes.
    enum : uint32_t {
        PRO_DATA_UNSIGNED = 0,
        PRO_DATA_DOUBLE = 1,
        PRO_DATA_STRING = 2,
        PRO_DATA_ENUM = 3,
    };

    virtual std::shared_ptr<stProperty> clone() const = 0;
    virtual std::string GetProName() const = 0;
    virtual uint32_t GetProDataType() const = 0;
    virtual int GetProValueInt() const = 0;
    virtual void SetProValueInt(int value) = 0;
    virtual std::string GetProValueStr() const = 0;
    virtual void SetProValueStr(std::string value) = 0;
    virtual double GetProValueDouble() const = 0;
    virtual void SetProValueDouble(double value) = 0;
    virtual std::pair<double, double> GetRange() const = 0;
    virtual std::vector<std::string> GetEumList() const = 0;
    virtual std::string GetProNotes() const = 0;
    virtual uint32_t GetProRw() const = 0;
    virtual uint32_t GetProId() const = 0;
    virtual ~stProperty() = default;
};

// Strict decimal number: digits only (no sign, blank or other character),
// value at most 4294967295.
bool parseUnsignedStrict(const std::string& text, uint32_t& out);

// What the model needs from a text type. Specialised per text type; the
// narrow one is the identity over std::string.
//   Interface      the record interface the wrappers implement and the
//                  container holds (stProperty or a descendant).
//   Base<W>        the base class of wrapper W (Interface, or a class that
//                  implements extra operations of Interface over W's text
//                  accessors nameText/valueText/setValueText/itemsText).
//   toNarrow / fromNarrow   text <-> the narrow texts of stProperty.
//   nameOf(p)      the name under which p is registered.
//   textOf(p)      the text value of any stProperty.
//   setText(p, t)  sets the text value of p.
//   parseUnsigned  strict number from a text.
//   toUtf8 / fromUtf8       text <-> UTF-8 bytes of the property block;
//                  fromUtf8 answers false when the bytes cannot be converted.
//   gbToUtf8       GB18030 -> UTF-8 for blocks of encoding 0; false when the
//                  bytes cannot be converted.
template <class Text> struct PropertyTextTraits;

template <> struct PropertyTextTraits<std::string> {
    using Interface = stProperty;
    template <class W> using Base = stProperty;

    static const std::string& toNarrow(const std::string& t) { return t; }
    static const std::string& fromNarrow(const std::string& s) { return s; }
    static std::string nameOf(const Interface& p) { return p.GetProName(); }
    static std::string textOf(const stProperty& p) { return p.GetProValueStr(); }
    static void setText(Interface& p, const std::string& t) { p.SetProValueStr(t); }
    static bool parseUnsigned(const std::string& t, uint32_t& out) { return parseUnsignedStrict(t, out); }
    static const std::string& toUtf8(const std::string& t) { return t; }
    static bool fromUtf8(const std::string& bytes, std::string& t)
    {
        t = bytes;
        return true;
    }
    static bool gbToUtf8(const std::string& in, std::string& out);
};

// Maps a wrapper's parameter to its configuration kind and data type.
template <class Text, class T> struct WraperKind;
template <class Text> struct WraperKind<Text, unsigned int> {
    using Config = BasicGeneralPropertyConfig<Text, unsigned int>;
    static constexpr uint32_t dataType = stProperty::PRO_DATA_UNSIGNED;
};
template <class Text> struct WraperKind<Text, BasicEnumPropertyConfig<Text>> {
    using Config = BasicEnumPropertyConfig<Text>;
    static constexpr uint32_t dataType = stProperty::PRO_DATA_ENUM;
};
template <class Text> struct WraperKind<Text, BasicStringPropertyConfig<Text>> {
    using Config = BasicStringPropertyConfig<Text>;
    static constexpr uint32_t dataType = stProperty::PRO_DATA_STRING;
};

// ----------------------------------------------------------- the wrappers

// T = unsigned int (a GeneralPropertyConfig<unsigned int>),
// EnumPropertyConfig or StringPropertyConfig. The only field is the shared
// configuration; a wrapper without one answers empty values and ignores sets.
//
// Accessors of another kind than the property's own:
// - unsigned / enumerated: GetProValueStr is empty (a number carries no text);
//   SetProValueStr of an unsigned property takes a strict decimal number
//   (anything else is refused); GetProValueDouble is the number, and
//   SetProValueDouble stores a finite integral value in range (else refused).
// - string: GetProValueInt is 0 and GetProValueDouble 0.0 (the value carries
//   no number); SetProValueInt / SetProValueDouble make the text empty.
template <class Text, class T>
class BasicPropertyWraper final : public PropertyTextTraits<Text>::template Base<BasicPropertyWraper<Text, T>> {
public:
    using Traits = PropertyTextTraits<Text>;
    using Config = typename WraperKind<Text, T>::Config;
    using Value = ADT::BasicValue<Text>;
    static constexpr uint32_t kDataType = WraperKind<Text, T>::dataType;
    static constexpr bool kNumber = kDataType != stProperty::PRO_DATA_STRING;

    explicit BasicPropertyWraper(std::shared_ptr<Config> config) : m_config(std::move(config)) {}

    const std::shared_ptr<Config>& getConfig() const { return m_config; }
    // Exchanges the value with other's (a wrapper without a configuration
    // has none to exchange). Cannot fail.
    void exchangeValue(BasicPropertyWraper& other) noexcept
    {
        if (m_config && other.m_config) m_config->exchangeValue(*other.m_config);
    }

    // Text-level accessors (the narrow operations, and a wide interface's
    // extra ones, are built over these).
    const Text& nameText() const
    {
        static const Text empty{};
        return m_config ? m_config->getPropertyName() : empty;
    }
    Text valueText() const
    {
        if (!m_config) return Text();
        if constexpr (kDataType == stProperty::PRO_DATA_STRING) {
            return m_config->getValue().text();
        } else if constexpr (kDataType == stProperty::PRO_DATA_ENUM) {
            const uint32_t index = m_config->getValue().asUnsigned();
            const std::vector<Text> items = m_config->getItems();
            return index < items.size() ? items[index] : Text();
        } else {
            return Text();
        }
    }
    void setValueText(const Text& text)
    {
        if (!m_config) return;
        if constexpr (kDataType == stProperty::PRO_DATA_STRING) {
            m_config->setValue(Value(text));
        } else if constexpr (kDataType == stProperty::PRO_DATA_ENUM) {
            const std::vector<Text> items = m_config->getItems();
            for (size_t i = 0; i < items.size(); ++i)
                if (items[i] == text) m_config->setValue(Value(static_cast<unsigned int>(i)));
        } else {
            uint32_t number = 0;
            if (Traits::parseUnsigned(text, number)) m_config->setValue(Value(static_cast<unsigned int>(number)));
        }
    }
    std::vector<Text> itemsText() const
    {
        if constexpr (kDataType == stProperty::PRO_DATA_ENUM) {
            if (m_config) return m_config->getItems();
        }
        return std::vector<Text>();
    }

    // stProperty
    std::shared_ptr<stProperty> clone() const override
    {
        std::shared_ptr<Config> copy;
        if (m_config) copy = std::make_shared<Config>(*m_config);
        return std::make_shared<BasicPropertyWraper>(std::move(copy));
    }
    std::string GetProName() const override { return Traits::toNarrow(nameText()); }
    uint32_t GetProDataType() const override { return kDataType; }
    int GetProValueInt() const override
    {
        if (!m_config || !kNumber) return 0;
        return m_config->getValue().asInt();
    }
    void SetProValueInt(int value) override
    {
        if (m_config) m_config->setValue(Value(value));
    }
    std::string GetProValueStr() const override { return Traits::toNarrow(valueText()); }
    void SetProValueStr(std::string value) override { setValueText(Traits::fromNarrow(value)); }
    double GetProValueDouble() const override
    {
        if (!m_config || !kNumber) return 0.0;
        return static_cast<double>(m_config->getValue().asUnsigned());
    }
    void SetProValueDouble(double value) override
    {
        if (m_config) m_config->setValue(Value(value));
    }
    std::pair<double, double> GetRange() const override
    {
        if constexpr (kDataType == stProperty::PRO_DATA_UNSIGNED) {
            if (m_config) return {static_cast<double>(m_config->getMin()), static_cast<double>(m_config->getMax())};
        }
        return {0.0, 0.0};
    }
    std::vector<std::string> GetEumList() const override
    {
        std::vector<std::string> list;
        for (const Text& item : itemsText()) list.push_back(Traits::toNarrow(item));
        return list;
    }
    std::string GetProNotes() const override { return std::string(); }
    uint32_t GetProRw() const override { return 2; }
    uint32_t GetProId() const override { return 0; }

private:
    std::shared_ptr<Config> m_config;
};

// --------------------------------------------------------------- container

enum : int {
    PROPERTY_OK = 0,
    PROPERTY_EXISTS = 1,
    PROPERTY_NOT_FOUND = 3,  // name not registered or another data type
    PROPERTY_NULL = 4,
};
constexpr uint32_t PROPERTY_UNKNOWN = 0xFFFFFFFF;

// The properties of one device by registration id (their position) and by
// name, each with the property version given at registration. Two containers
// that register the same properties in the same order correspond by id: the
// order of registration is part of the contract between them.
template <class Text> class BasicDevicePropertyConfigWraper {
public:
    using Traits = PropertyTextTraits<Text>;
    using Interface = typename Traits::Interface;

    BasicDevicePropertyConfigWraper() = default;

    // 0 registered, 1 name already registered (nothing changes), 4 null.
    int insert(uint32_t version, std::shared_ptr<Interface> property) { return _Insert(version, std::move(property)); }

    std::vector<std::shared_ptr<const Interface>> getProperties() const
    {
        return std::vector<std::shared_ptr<const Interface>>(m_properties.begin(), m_properties.end());
    }
    std::unordered_map<std::string, std::shared_ptr<const Interface>> getPropertyConstMap() const
    {
        std::unordered_map<std::string, std::shared_ptr<const Interface>> map;
        for (const auto& p : m_properties)
            if (p) map.emplace(p->GetProName(), p);
        return map;
    }
    std::shared_ptr<Interface> getPropertyFromProId(uint32_t id) const
    {
        return id < m_properties.size() ? m_properties[id] : nullptr;
    }
    std::shared_ptr<Interface> getPropertyFromName(const Text& name) const
    {
        const auto it = m_ids.find(name);
        if (it == m_ids.end() || it->second >= m_properties.size()) return nullptr;
        return m_properties[it->second];
    }
    uint32_t getProIdFromName(const Text& name) const
    {
        const auto it = m_ids.find(name);
        return it == m_ids.end() ? PROPERTY_UNKNOWN : it->second;
    }
    uint32_t getPropertyVersionFromName(const Text& name) const
    {
        const auto it = m_versions.find(name);
        return it == m_versions.end() ? PROPERTY_UNKNOWN : it->second;
    }
    uint32_t getEncoding() const { return m_encoding; }

    // 0 when the setter of the property's own data type was called (not
    // necessarily accepted), 3 for an unknown name or another data type.
    int setValue(const Text& name, int value)
    {
        const auto p = getPropertyFromName(name);
        if (!p ||
            (p->GetProDataType() != stProperty::PRO_DATA_UNSIGNED && p->GetProDataType() != stProperty::PRO_DATA_ENUM))
            return PROPERTY_NOT_FOUND;
        p->SetProValueInt(value);
        return PROPERTY_OK;
    }
    int setValue(const Text& name, double value)
    {
        const auto p = getPropertyFromName(name);
        if (!p || p->GetProDataType() != stProperty::PRO_DATA_DOUBLE) return PROPERTY_NOT_FOUND;
        p->SetProValueDouble(value);
        return PROPERTY_OK;
    }
    int setValue(const Text& name, const Text& text)
    {
        const auto p = getPropertyFromName(name);
        if (!p || p->GetProDataType() != stProperty::PRO_DATA_STRING) return PROPERTY_NOT_FOUND;
        Traits::setText(*p, text);
        return PROPERTY_OK;
    }

    // Copies source's value into the target by the source's data type. False
    // for a null source, a missing target or an unknown source type.
    bool setPropertyFromProId(uint32_t id, const std::shared_ptr<const stProperty>& source)
    {
        if (!source) return false;
        return _CopyValue(getPropertyFromProId(id), *source);
    }
    bool setPropertyFromName(const Text& name, const std::shared_ptr<const stProperty>& source)
    {
        if (!source) return false;
        return _CopyValue(getPropertyFromName(name), *source);
    }

    // True when exchangeValues can exchange every value with other's: both
    // hold the same number of properties, each of the same kind as other's
    // of the same id.
    bool canExchangeValues(const BasicDevicePropertyConfigWraper& other) const noexcept
    {
        if (m_properties.size() != other.m_properties.size()) return false;
        for (size_t id = 0; id < m_properties.size(); ++id)
            if (!_ExchangeValue(m_properties[id].get(), other.m_properties[id].get(), false)) return false;
        return true;
    }
    // Exchanges the values of the properties of the same id with other's (a
    // store of the same properties filled beside this one): the store and
    // its property objects stay, so that whoever holds them sees other's
    // values. Cannot fail; nothing changes unless canExchangeValues(other).
    void exchangeValues(BasicDevicePropertyConfigWraper& other) noexcept
    {
        if (!canExchangeValues(other)) return;
        for (size_t id = 0; id < m_properties.size(); ++id)
            _ExchangeValue(m_properties[id].get(), other.m_properties[id].get(), true);
    }

private:
    int _Insert(uint32_t version, std::shared_ptr<Interface> property)
    {
        if (!property) return PROPERTY_NULL;
        const Text name = Traits::nameOf(*property);
        if (_CheckPropetyExist(name)) return PROPERTY_EXISTS;
        m_properties.reserve(m_properties.size() + 1);  // nothing half-registered on bad_alloc
        m_ids.emplace(name, static_cast<uint32_t>(m_properties.size()));
        try {
            m_versions.emplace(name, version);
        } catch (...) {
            m_ids.erase(name);
            throw;
        }
        m_properties.push_back(std::move(property));
        return PROPERTY_OK;
    }
    bool _CheckPropetyExist(const Text& name) const { return m_ids.count(name) != 0; }
    // Whether a and b are wrappers of kind W (exchanged when apply).
    template <class W> static bool _ExchangeAs(Interface* a, Interface* b, bool apply) noexcept
    {
        auto* x = dynamic_cast<W*>(a);
        auto* y = dynamic_cast<W*>(b);
        if (x == nullptr || y == nullptr) return false;
        if (apply) x->exchangeValue(*y);
        return true;
    }
    static bool _ExchangeValue(Interface* a, Interface* b, bool apply) noexcept
    {
        return _ExchangeAs<BasicPropertyWraper<Text, unsigned int>>(a, b, apply) ||
               _ExchangeAs<BasicPropertyWraper<Text, BasicEnumPropertyConfig<Text>>>(a, b, apply) ||
               _ExchangeAs<BasicPropertyWraper<Text, BasicStringPropertyConfig<Text>>>(a, b, apply);
    }
    static bool _CopyValue(const std::shared_ptr<Interface>& target, const stProperty& source)
    {
        if (!target) return false;
        switch (source.GetProDataType()) {
            case stProperty::PRO_DATA_UNSIGNED:
            case stProperty::PRO_DATA_ENUM:
                target->SetProValueInt(source.GetProValueInt());
                return true;
            case stProperty::PRO_DATA_DOUBLE:
                target->SetProValueDouble(source.GetProValueDouble());
                return true;
            case stProperty::PRO_DATA_STRING:
                Traits::setText(*target, Traits::textOf(source));
                return true;
            default:
                return false;
        }
    }

    std::vector<std::shared_ptr<Interface>> m_properties;
    std::map<Text, uint32_t> m_ids;
    std::map<Text, uint32_t> m_versions;
    uint32_t m_encoding = 1;  // DEVICE::Encoding_t: UTF-8
};

// ------------------------------------------------------ the narrow form

// The plain names (PropertyWraper, DevicePropertyConfigWraper, ...) name the
// narrow form, except in the plug-in's sources (VARNEL_WIDE_PROPERTIES), where
// src/PropertyConfWide.h gives them to the UTF-16 form over CString. The
// Basic* templates name either form explicitly.
#if !defined(VARNEL_WIDE_PROPERTIES)
template <class T> using PropertyConfig = BasicPropertyConfig<std::string, T>;
template <class T> using GeneralPropertyConfig = BasicGeneralPropertyConfig<std::string, T>;
using IPropertyConfig = BasicIPropertyConfig<std::string>;
using EnumPropertyConfig = BasicEnumPropertyConfig<std::string>;
using StringPropertyConfig = BasicStringPropertyConfig<std::string>;
#endif

}  // namespace DEVICE

#if !defined(VARNEL_WIDE_PROPERTIES)
template <class T> using PropertyWraper = DEVICE::BasicPropertyWraper<std::string, T>;
using DevicePropertyConfigWraper = DEVICE::BasicDevicePropertyConfigWraper<std::string>;
#endif
