/*
 * Builds inputs for the wide tag model's tests. W and N convert between UTF-8 and CString. compile
 * turns definitions into an InteriorDataTypeList with a chosen main type, and storeOf, wideOf and
 * runtimeStoreOf wrap such a list. Each helper checks the library's return code with EXPECT, so a
 * refused step records a failure but still returns its object, and the test goes on.
 */
#include "support/WideFixtures.h"

#include <gtest/gtest.h>

#include "DeviceTagAddressImpl.h"
#include "WinStringConvert.h"

namespace widefx {

CString W(const std::string& utf8)
{
    CString out;
    EXPECT_EQ(TEXT_CONVERT_OK, Utf8ToWide(utf8, out)) << utf8;
    return out;
}

std::string N(const CString& text)
{
    std::string out;
    EXPECT_EQ(TEXT_CONVERT_OK, WideToUtf8(text, out));
    return out;
}

std::shared_ptr<InteriorDataTypeList> compile(const std::shared_ptr<Tag::DataTypeList>& defs, const std::string& main)
{
    auto list = std::make_shared<InteriorDataTypeList>();
    EXPECT_EQ(0, list->initDataTypeList(defs, main));
    return list;
}

// The basic types are added to the definitions before compiling, so a definition may name them as
// member or element types without defining them.
std::shared_ptr<InteriorDataTypeList> compile(const std::vector<Tag::TagDataType>& defs, const std::string& main)
{
    auto types = typegen::listOf(defs);
    typegen::addBasicTypes(*types);
    return compile(types, main);
}

std::unique_ptr<CDataTypeListWide> wideOf(const InteriorDataTypeList& list)
{
    // The list hands out non-const node pointers; they are copied into a vector of const pointers
    // for the wide view.
    const std::vector<ITagDataType*> nodes = list.getDataTypeList();
    return std::make_unique<CDataTypeListWide>(std::vector<const ITagDataType*>(nodes.begin(), nodes.end()),
                                               list.getMainDataType());
}

std::shared_ptr<DevTagAddressNS::DeviceTagAddress> storeOf(std::shared_ptr<InteriorDataTypeList> list)
{
    auto store = std::make_shared<DevTagAddressNS::DeviceTagAddress>();
    EXPECT_EQ(0, store->initParsedTree(std::move(list)));
    return store;
}

// The store's run form is serialized into a buffer and read back by a store whose impl is built
// with nullptr, so the result holds only what serializeRun wrote.
std::unique_ptr<DevTagAddressNS::DeviceTagAddress> runtimeStoreOf(const DevTagAddressNS::DeviceTagAddress& store)
{
    utils::MemoryBuffer form;
    EXPECT_EQ(0, store.serializeRun(&form));
    auto runtime =
        std::make_unique<DevTagAddressNS::DeviceTagAddress>(new DevTagAddressNS::DeviceTagAddressImpl(nullptr));
    EXPECT_EQ(0, runtime->deserializeRun(&form));
    return runtime;
}

std::vector<Tag::TagDataType> smallTree()
{
    using namespace typegen;
    return {structDef("A", {{"x", "Int"}}), arrayDef("B", "Int", {{0, 1}}),
            structDef("Root", {{"a", "A"}, {"b", "B"}})};
}

}  // namespace widefx
