#pragma once
// Where accessor data lies in the buffers, checked with overflow-safe arithmetic. The readers of
// gltf.h and the load-time checks share these, so both accept exactly the same files.
#include <cstdint>
#include <span>
#include <string>

#include "platform/loader/gltf.h"

namespace vz::gltf {

// Why the view's bytes cannot be used; empty when they can (then out holds them).
std::string viewBytes(const Document& doc, Index view, std::span<const uint8_t>& out);
// Why the accessor cannot be read (layout, bounds, sparse indices); empty when it can.
std::string accessorProblem(const Document& doc, const Accessor& accessor);

}  // namespace vz::gltf
