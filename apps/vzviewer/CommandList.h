#pragma once
// What a component type takes from a host and a scene, one line per operation and field, from
// the registry: "<Type>.<operation> operation text|none" and "<Type>.<field> field <kind>".
#include <string>
#include <vector>

#include "platform/registry.h"

namespace vzviewer {

std::vector<std::string> describeType(const vz::TypeInfo& type);
// Every registered type's lines, types in name order.
std::vector<std::string> describeAllTypes();

}  // namespace vzviewer
