/*
 * Looks up object members by key and names the type a value holds.
 */
#include "platform/value.h"

namespace vz {

const Value* Value::member(std::string_view key) const {
    // A linear search; with duplicate keys the first wins.
    if (auto* m = asObject())
        for (auto& [k, v] : *m)
            if (k == key) return &v;
    return nullptr;
}

const char* Value::typeName() const {
    // Must follow the order of the variant's alternatives: index 3 is std::string, hence "text".
    static constexpr const char* kNames[] = {"null", "boolean", "number",
                                             "text", "array",   "object"};
    return kNames[v_.index()];
}

}  // namespace vz
