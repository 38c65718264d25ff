// Text dumps of the parser's output for the import's tests: the type list
// (one line per type, its members or array bounds) and the variables.
#pragma once

#include <string>

#include "SiemensS7PlusFileparser.h"

namespace importtest {

std::string DumpTypes(const Tag::DataTypeList& types, bool withBasic = false);
std::string DumpVariables(const std::vector<Tag::TagVariable>& variables);

}  // namespace importtest
