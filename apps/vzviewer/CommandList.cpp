/*
 * Turns registered component types into printable lines. describeType formats the operations and
 * fields of one type, and describeAllTypes joins its results for the names the registry lists.
 */
#include "vzviewer/CommandList.h"

namespace vzviewer {

std::vector<std::string> describeType(const vz::TypeInfo& type) {
    std::vector<std::string> lines;
    for (const auto& [name, binding] : type.operations) {
        // With true stored under "SwingTime", type DemoDoor gives "DemoDoor.SwingTime operation
        // text".
        auto takes = type.takesText.find(name);
        // Operations bound by hand may take either; the registry cannot tell.
        const char* argument = takes == type.takesText.end() ? "text or none"
                               : takes->second               ? "text"
                                                             : "none";
        lines.push_back(type.name + "." + name + " operation " + argument);
    }
    for (const auto& [name, binding] : type.fields)
        lines.push_back(type.name + "." + name + " field " +
                        (binding.kind ? binding.kind() : "value"));
    return lines;
}

std::vector<std::string> describeAllTypes() {
    std::vector<std::string> lines;
    const vz::Registry& registry = vz::Registry::instance();
    for (const std::string& name : registry.names()) {
        // find gives null for an unknown name, but these names come from the same registry, so the
        // result is dereferenced unchecked.
        auto type = describeType(*registry.find(name));
        lines.insert(lines.end(), type.begin(), type.end());
    }
    return lines;
}

}  // namespace vzviewer
