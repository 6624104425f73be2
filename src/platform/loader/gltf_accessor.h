#pragma once
// Where accessor data lies in the buffers, checked with overflow-safe arithmetic. The readers of
// gltf.h and the load-time checks share these, so both accept exactly the same files.
#include <cstdint>
#include <span>
#include <string>

#include "platform/loader/gltf.h"

namespace vz::gltf {

// Where bytes lie in a buffer.
struct BufferRange {
    Index buffer = kNone;
    uint64_t offset = 0;
    uint64_t length = 0;
};

// Why the view's bytes cannot be used; empty when they can (then out is where they lie). Nothing
// is read.
std::string viewRange(const Document& doc, Index view, BufferRange& out);
// The bytes of a range viewRange() gave, read now when its buffer lies in a file; the error names
// the buffer.
Bytes bytesOf(const Document& doc, const BufferRange& range);
// Why the accessor cannot be read (layout, bounds, sparse indices); empty when it can.
std::string accessorProblem(const Document& doc, const Accessor& accessor);

}  // namespace vz::gltf
