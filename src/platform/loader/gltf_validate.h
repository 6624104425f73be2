#pragma once
// Structural checks of a read document. Every index that points past its array is reported and
// cleared, so that whoever builds from the document can trust the rest.
#include "platform/loader/gltf.h"
#include "platform/loader/gltf_problems.h"

namespace vz::gltf {

// Indices, the node hierarchy (one parent at most, no cycles, scene roots without parents),
// buffer views and accessors against the buffers' data.
void validate(Document& doc, Problems& problems);

}  // namespace vz::gltf
