#pragma once
// The JSON part of a package, read into a document in one on-demand pass.
#include <cstddef>
#include <string_view>

#include "platform/loader/gltf.h"
#include "platform/loader/gltf_problems.h"

namespace vz::gltf {

// Fills doc from the package JSON; false when the text is no usable glTF 2.0 JSON. Indices are
// read as written; the structure is checked afterwards. The text is parsed in place: at least
// Blob::kFileSlack bytes after it must be readable.
// Nodes' vz texts point into json: the caller keeps it for as long as they are used.
bool readJson(std::string_view json, Document& doc, Problems& problems);

// The value of JSON text kept as written (Node::vz). Problems name their place below where
// ("extras.vz.components[0].type: ..."); text that is no JSON value is one problem and null.
Value readValue(std::string_view json, std::string_view where, Problems& problems);

}  // namespace vz::gltf
