/*
 * Forwards every public call of the handle to the implementation object it owns, one heap object
 * per handle. Moves transfer that pointer and null the source, so exactly one handle deletes it. A
 * null pointer, from moving out or from adopting null, makes the forwarding macro answer null
 * interfaces or -1 without touching anything. toEncoding is the only call that never forwards.
 */
#include "DeviceTagAddress.h"

#include <utility>

#include "DataTypeList.h"
#include "DeviceTagAddressImpl.h"
#include "TagAddrHandler.h"

namespace DevTagAddressNS {

DeviceTagAddress::DeviceTagAddress() : m_impl(new DeviceTagAddressImpl())
{}

// impl may be null; every forwarded call then fails as on a moved-from handle.
DeviceTagAddress::DeviceTagAddress(DeviceTagAddressImpl* impl) : m_impl(impl)
{}

// The source is nulled so its destructor does not delete the impl this handle now owns.
DeviceTagAddress::DeviceTagAddress(DeviceTagAddress&& other) noexcept : m_impl(other.m_impl)
{
    other.m_impl = nullptr;
}

DeviceTagAddress& DeviceTagAddress::operator=(DeviceTagAddress&& other) noexcept
{
    // On a self-move the steps below would null m_impl and then delete it, leaving the handle
    // empty, so the check is needed.
    if (this != &other) {
        DeviceTagAddressImpl* old = m_impl;
        m_impl = other.m_impl;
        other.m_impl = nullptr;
        // The old impl is deleted only after this handle holds the new one.
        delete old;
    }
    return *this;
}

DeviceTagAddress::~DeviceTagAddress()
{
    delete m_impl;
}

// Evaluates the call only when an impl exists; otherwise returns the given fallback, so arguments
// such as moved pointers are left untouched.
#define VARNEL_FORWARD(call, none) return m_impl != nullptr ? m_impl->call : none

const IntfTag* DeviceTagAddress::getIntfTag() const
{
    VARNEL_FORWARD(getIntfTag(), nullptr);
}
const IntfTagWide* DeviceTagAddress::getIntfTagWide() const
{
    VARNEL_FORWARD(getIntfTagWide(), nullptr);
}
const IntfAddress* DeviceTagAddress::getIntfAddress() const
{
    VARNEL_FORWARD(getIntfAddress(), nullptr);
}
const DEVICE::ITree* DeviceTagAddress::getIntfTree() const
{
    VARNEL_FORWARD(getIntfTree(), nullptr);
}
const DEVICE::ITreeWide* DeviceTagAddress::getIntfTreeWide() const
{
    VARNEL_FORWARD(getIntfTreeWide(), nullptr);
}

int DeviceTagAddress::getWideDataTypeList(std::vector<const DEVICE::ITagDataTypeWide*>& out) const
{
    VARNEL_FORWARD(getWideDataTypeList(out), -1);
}

int DeviceTagAddress::serializeSet(utils::imemorywrite* writer) const
{
    VARNEL_FORWARD(serializeSet(writer), -1);
}
int DeviceTagAddress::deserializeSet(utils::imemoryread* reader)
{
    VARNEL_FORWARD(deserializeSet(reader), -1);
}
int DeviceTagAddress::serializeRun(utils::imemorywrite* writer) const
{
    VARNEL_FORWARD(serializeRun(writer), -1);
}
int DeviceTagAddress::deserializeRun(utils::imemoryread* reader)
{
    VARNEL_FORWARD(deserializeRun(reader), -1);
}

int DeviceTagAddress::initParsedAddrs(const std::vector<ParsedTagAddr>& records)
{
    VARNEL_FORWARD(initParsedAddrs(records), -1);
}

int DeviceTagAddress::setTagAddress(const std::string& path, const TagAddrData& data)
{
    VARNEL_FORWARD(setTagAddress(path, data), -1);
}

int DeviceTagAddress::initAddrs(const uint8_t* records, uint32_t length)
{
    VARNEL_FORWARD(initAddrs(records, length), -1);
}

int DeviceTagAddress::setModuleDataSave(bool keep)
{
    VARNEL_FORWARD(setModuleDataSave(keep), -1);
}

// The impl's own toEncoding is never reached through the handle.
int DeviceTagAddress::toEncoding(DEVICE::Encoding_t)
{
    return -1;
}

int DeviceTagAddress::initParsedTree(std::shared_ptr<Fileparser> parser, uint32_t flags)
{
    VARNEL_FORWARD(initParsedTree(std::move(parser), flags), -1);
}

int DeviceTagAddress::initParsedTree(std::shared_ptr<InteriorDataTypeList> list)
{
    VARNEL_FORWARD(initParsedTree(std::move(list)), -1);
}

void DeviceTagAddress::initTagAddrHandler(std::shared_ptr<TagAddrHandler> handler)
{
    // With no impl the handler is simply released; being void, nothing reports it.
    if (m_impl != nullptr) m_impl->initTagAddrHandler(std::move(handler));
}

#undef VARNEL_FORWARD

}  // namespace DevTagAddressNS
