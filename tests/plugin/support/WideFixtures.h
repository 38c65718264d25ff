// Shared helpers of the wide tag model's tests: compiling definition lists
// into the tag library's type list, its wide view, stores that hold a list,
// and UTF-8 <-> UTF-16 for comparing texts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Afx.h"
#include "DataTypeList.h"
#include "DataTypeListWide.h"
#include "DeviceTagAddress.h"
#include "support/TypeListGen.h"

namespace widefx {

CString W(const std::string& utf8);
std::string N(const CString& text);

// The definitions compiled with main type `main`; fails the test when refused.
std::shared_ptr<InteriorDataTypeList> compile(const std::vector<Tag::TagDataType>& defs, const std::string& main);
std::shared_ptr<InteriorDataTypeList> compile(const std::shared_ptr<Tag::DataTypeList>& defs, const std::string& main);

// The wide view of a list (its nodes in creation order and its main type).
std::unique_ptr<CDataTypeListWide> wideOf(const InteriorDataTypeList& list);

// A store of the plug-in's configuration holding the list.
std::shared_ptr<DevTagAddressNS::DeviceTagAddress> storeOf(std::shared_ptr<InteriorDataTypeList> list);

// The run-time driver's view of a run form: a store without the plug-in's
// views (the run-time configuration's), loaded with deserializeRun.
std::unique_ptr<DevTagAddressNS::DeviceTagAddress> runtimeStoreOf(const DevTagAddressNS::DeviceTagAddress& store);

// a (struct {x: Int}), b (array [0..1] of Int) under "Root".
std::vector<Tag::TagDataType> smallTree();

}  // namespace widefx
