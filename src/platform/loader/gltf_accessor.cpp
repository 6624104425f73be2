/*
 * Turns glTF accessors into flat arrays of floats or uint32 indices, or says in text why one
 * cannot be read. plan() works from the document's numbers alone and fills a Plan with the element
 * layout and the byte ranges. fetch() then loads those ranges into a Data, and gather() converts
 * the bytes to output values. read() runs the steps in that order for readFloats() and
 * readIndices(), while accessorProblem() stops after the sparse indices. The checking functions
 * return an empty string on success, and each later step relies on the checks before it.
 */
#include "platform/loader/gltf_accessor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

namespace vz::gltf {

namespace {

// An accessor without a buffer view is all zeros: its size is not bounded by any data.
constexpr uint64_t kMaxZeroFilledValues = uint64_t(1) << 24;

std::string num(uint64_t n) {
    return std::to_string(n);
}

// offset + length <= limit, without overflow.
bool fitsIn(uint64_t offset, uint64_t length, uint64_t limit) {
    // Testing offset first keeps limit - offset from wrapping: with limit 10, offset 12 fails at
    // once. An empty range at offset == limit fits.
    return offset <= limit && length <= limit - offset;
}

bool inRange(Index i, size_t size) {
    return i >= 0 && static_cast<size_t>(i) < size;
}

uint64_t componentSize(ComponentType type) {
    switch (type) {
        case ComponentType::Byte:
        case ComponentType::UnsignedByte:
            return 1;
        case ComponentType::Short:
        case ComponentType::UnsignedShort:
            return 2;
        case ComponentType::UnsignedInt:
        case ComponentType::Float:
            return 4;
        case ComponentType::None:
            break;
    }
    // Zero marks a missing or unknown type, which plan() refuses before any layout is computed.
    return 0;
}

bool isUnsignedInteger(ComponentType type) {
    return type == ComponentType::UnsignedByte || type == ComponentType::UnsignedShort ||
           type == ComponentType::UnsignedInt;
}

// How one element lies in memory. Matrix columns start on 4-byte boundaries.
struct Element {
    uint64_t columns = 1;
    uint64_t rows = 0;          // values per column
    uint64_t columnStride = 0;  // bytes from one column to the next
    uint64_t componentSize = 0;
    // Bytes of one element with its column padding, so it can exceed values() * componentSize.
    uint64_t size = 0;

    uint64_t values() const { return columns * rows; }
};

Element elementOf(AccessorType type, ComponentType componentType) {
    Element e;
    uint64_t n = static_cast<uint64_t>(componentCount(type));
    bool matrix =
        type == AccessorType::Mat2 || type == AccessorType::Mat3 || type == AccessorType::Mat4;
    e.componentSize = componentSize(componentType);
    // The matrix test comes first because Vec4 and Mat2 both have 4 components, but only Mat2 is
    // split into columns.
    e.columns = matrix ? (n == 4 ? 2 : n == 9 ? 3 : 4) : 1;
    e.rows = n / e.columns;
    e.columnStride = e.rows * e.componentSize;
    // Rounds up to a multiple of 4. A Mat3 of bytes has 3-byte columns, so (3 + 3) / 4 * 4 = 4 and
    // the element takes 12 bytes for 9 values; with shorts, 6 becomes 8 and the element takes 24.
    if (matrix) e.columnStride = (e.columnStride + 3) / 4 * 4;
    e.size = e.columnStride * e.columns;
    return e;
}

// Complete only once plan() has returned an empty string; a failed plan may be partly filled.
// dense and stride keep their defaults when zeros is set, and the index and sparse ranges keep
// theirs when the accessor is not sparse.
struct Plan {
    Element element;
    bool zeros = true;  // no buffer view
    BufferRange dense;
    uint64_t stride = 0;
    uint64_t indexSize = 0;
    BufferRange sparseIndices;
    BufferRange sparseValues;
};

// count elements of size bytes, stride apart, from offset inside the view.
std::string range(const BufferRange& view, uint64_t offset, uint64_t count, uint64_t size,
                  uint64_t stride, BufferRange& out) {
    uint64_t extent = 0;
    // The last element needs only its size, not a full stride: 3 elements of 12 bytes, 16 apart,
    // span 2 * 16 + 12 = 44 bytes. A count of 0 skips this, as count - 1 would wrap, and leaves an
    // extent of 0.
    if (count > 0 && (__builtin_mul_overflow(stride, count - 1, &extent) ||
                      __builtin_add_overflow(extent, size, &extent)))
        return num(count) + " elements overflow the address range";
    if (!fitsIn(offset, extent, view.length))
        return "byteOffset " + num(offset) + " + " + num(extent) + " bytes exceed the " +
               num(view.length) + " bytes of its bufferView";
    // From here on the offset counts from the start of the buffer, not of the view. The sum cannot
    // overflow, since viewRange() placed the whole view inside its buffer.
    out = {view.buffer, view.offset + offset, extent};
    return {};
}

// Needs p.element, which plan() sets before calling this.
std::string planSparse(const Document& doc, const Accessor& a, Plan& p) {
    const Sparse& s = *a.sparse;
    // The indices must strictly increase below a.count, so there can never be more of them than
    // elements. An accessor with count 0 therefore cannot be sparse.
    if (s.count == 0 || s.count > a.count)
        return "count " + num(s.count) + " not in [1, " + num(a.count) + "]";
    if (!isUnsignedInteger(s.indicesComponentType))
        return "indices.componentType must be 5121, 5123 or 5125";
    p.indexSize = componentSize(s.indicesComponentType);
    BufferRange view;
    if (std::string why = viewRange(doc, s.indicesBufferView, view); !why.empty())
        return "indices.bufferView " + num(s.indicesBufferView) + ": " + why;
    if (std::string why =
            range(view, s.indicesByteOffset, s.count, p.indexSize, p.indexSize, p.sparseIndices);
        !why.empty())
        return "indices: " + why;
    if (std::string why = viewRange(doc, s.valuesBufferView, view); !why.empty())
        return "values.bufferView " + num(s.valuesBufferView) + ": " + why;
    // Replacement elements are packed without gaps, so size serves as the stride too; read() steps
    // through them by the same e.size.
    uint64_t size = p.element.size;
    if (std::string why = range(view, s.valuesByteOffset, s.count, size, size, p.sparseValues);
        !why.empty())
        return "values: " + why;
    return {};
}

std::string plan(const Document& doc, const Accessor& a, Plan& p) {
    // This test and the next must precede elementOf(): a type of None has no components, so
    // values() would be 0 and the division below would divide by zero.
    if (componentSize(a.componentType) == 0) return "componentType missing or unknown";
    if (a.type == AccessorType::None) return "type missing or unknown";
    // A size of 4 covers both UnsignedInt and Float.
    if (a.normalized && componentSize(a.componentType) == 4)
        return "normalized applies to 8- and 16-bit integers only";
    p.element = elementOf(a.type, a.componentType);
    if (a.bufferView == kNone) {
        // Dividing the cap avoids an overflow in count * values(). For a Mat4, 16777216 / 16
        // allows 1048576 elements.
        if (a.count > kMaxZeroFilledValues / p.element.values())
            return "count " + num(a.count) + " too large for an accessor without a bufferView";
    } else {
        BufferRange view;
        if (std::string why = viewRange(doc, a.bufferView, view); !why.empty())
            return "bufferView " + num(a.bufferView) + ": " + why;
        // The unchecked lookup relies on viewRange() having just accepted this index.
        uint64_t stride = doc.bufferViews[a.bufferView].byteStride;
        if (stride != 0 && stride < p.element.size)
            return "byteStride " + num(stride) + " is less than the element size " +
                   num(p.element.size);
        p.zeros = false;
        // A byteStride of 0 means the elements follow each other directly.
        p.stride = stride ? stride : p.element.size;
        if (std::string why = range(view, a.byteOffset, a.count, p.element.size, p.stride, p.dense);
            !why.empty())
            return why;
    }
    // Also planned when there is no buffer view: the sparse values then replace some of the zeros.
    if (a.sparse) {
        if (std::string why = planSparse(doc, a, p); !why.empty()) return "sparse." + why;
    }
    return {};
}

// The bytes an accessor reads, fetched after it was planned.
struct Data {
    // Each Bytes holds the storage its span points into, so the spans stay valid as long as this
    // Data does.
    Bytes dense;
    Bytes sparseIndices;
    Bytes sparseValues;
};

// Why a planned range cannot be read; empty when out holds its bytes.
std::string fetch(const Document& doc, const BufferRange& range, Bytes& out) {
    out = bytesOf(doc, range);
    return out.error;
}

// Kept apart from the other fetches because accessorProblem() needs only the indices, and read()
// checks them before it loads anything else.
std::string fetchSparseIndices(const Document& doc, const Plan& p, const Accessor& a, Data& d) {
    if (!a.sparse) return {};
    std::string why = fetch(doc, p.sparseIndices, d.sparseIndices);
    return why.empty() ? why : "sparse.indices: " + why;
}

uint64_t sparseIndex(const Plan& p, const Data& d, uint64_t k) {
    // k must be below sparse->count, the number of indices the fetched range was sized for. The
    // wider types are copied out with memcpy because the address need not be aligned for them.
    const uint8_t* at = d.sparseIndices.data.data() + k * p.indexSize;
    if (p.indexSize == 1) return *at;
    if (p.indexSize == 2) {
        uint16_t v;
        std::memcpy(&v, at, sizeof v);
        return v;
    }
    // Only 4-byte indices remain, as planSparse() admits sizes 1, 2 and 4.
    uint32_t v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

// Sparse indices name elements below count, in strictly increasing order.
std::string sparseIndicesProblem(const Plan& p, const Data& d, const Accessor& a) {
    if (!a.sparse) return {};
    // Strict order also rules out duplicates: 2, 5, 5 fails at k = 2. Once this passes, read() can
    // use each index as an output position without another test.
    for (uint64_t k = 0; k < a.sparse->count; ++k) {
        uint64_t index = sparseIndex(p, d, k);
        if (index >= a.count)
            return "sparse.indices[" + num(k) + "]: " + num(index) + " is not below count " +
                   num(a.count);
        if (k > 0 && index <= sparseIndex(p, d, k - 1))
            return "sparse.indices[" + num(k) + "]: " + num(index) + " does not increase";
    }
    return {};
}

template <typename C, typename Out>
Out convert(const uint8_t* at, bool normalized) {
    C c;
    std::memcpy(&c, at, sizeof c);
    if constexpr (std::is_same_v<Out, float> && std::is_integral_v<C>) {
        constexpr float kMax = static_cast<float>(std::numeric_limits<C>::max());
        // Maps the type's largest value to 1: an unsigned byte 51 gives 51 / 255 = 0.2. The clamp
        // matters for signed types, whose minimum lies one further out: -128 / 127 is about -1.008
        // and becomes -1.
        if (normalized) return std::max(static_cast<float>(c) / kMax, -1.0f);
    }
    return static_cast<Out>(c);
}

template <typename C, typename Out>
void gatherAs(std::span<const uint8_t> src, uint64_t stride, uint64_t count, const Element& e,
              bool normalized, Out* out) {
    // Writes exactly count * e.values() values, column by column, and leaves the padding out. For
    // a Mat3 of bytes the source offsets in each element are 0, 1, 2, 4, 5, 6, 8, 9 and 10. out
    // must have room for them all.
    for (uint64_t i = 0; i < count; ++i) {
        const uint8_t* element = src.data() + i * stride;
        for (uint64_t col = 0; col < e.columns; ++col)
            for (uint64_t row = 0; row < e.rows; ++row)
                *out++ = convert<C, Out>(element + col * e.columnStride + row * e.componentSize,
                                         normalized);
    }
}

// Indices are read from unsigned integers only; the callers checked the component type.
template <typename Out>
void gather(ComponentType type, std::span<const uint8_t> src, uint64_t stride, uint64_t count,
            const Element& e, bool normalized, Out* out) {
    switch (type) {
        case ComponentType::UnsignedByte:
            return gatherAs<uint8_t>(src, stride, count, e, normalized, out);
        case ComponentType::UnsignedShort:
            return gatherAs<uint16_t>(src, stride, count, e, normalized, out);
        case ComponentType::UnsignedInt:
            return gatherAs<uint32_t>(src, stride, count, e, normalized, out);
        default:
            break;
    }
    // Signed and float sources are compiled for float output only. With uint32_t output they would
    // write nothing, which is why readIndices() refuses them before it calls read().
    if constexpr (std::is_same_v<Out, float>) {
        switch (type) {
            case ComponentType::Byte:
                return gatherAs<int8_t>(src, stride, count, e, normalized, out);
            case ComponentType::Short:
                return gatherAs<int16_t>(src, stride, count, e, normalized, out);
            case ComponentType::Float:
                return gatherAs<float>(src, stride, count, e, normalized, out);
            default:
                break;
        }
    }
}

template <typename Out>
Values<Out> read(const Document& doc, Index index) {
    Values<Out> result;
    if (!inRange(index, doc.accessors.size())) {
        result.error = "accessor " + std::to_string(index) + " out of range";
        return result;
    }
    const Accessor& a = doc.accessors[static_cast<size_t>(index)];
    Plan p;
    Data d;
    std::string why = plan(doc, a, p);
    // The sparse indices are fetched and checked before the dense bytes are read or the result is
    // allocated, so a bad index costs little.
    if (why.empty()) why = fetchSparseIndices(doc, p, a, d);
    if (why.empty()) why = sparseIndicesProblem(p, d, a);
    if (why.empty() && !p.zeros) why = fetch(doc, p.dense, d.dense);
    if (why.empty() && a.sparse) {
        why = fetch(doc, p.sparseValues, d.sparseValues);
        if (!why.empty()) why = "sparse.values: " + why;
    }
    if (!why.empty()) {
        result.error = "accessors[" + std::to_string(index) + "]: " + why;
        return result;
    }
    const Element& e = p.element;
    // The values start as zeros, which is already the dense part of an accessor without a buffer
    // view. The product is bounded, either by kMaxZeroFilledValues or by the bytes that range()
    // found in the view.
    result.values.resize(a.count * e.values());
    if (!p.zeros)
        gather(a.componentType, d.dense.data, p.stride, a.count, e, a.normalized,
               result.values.data());
    // Must follow the dense gather, as it overwrites whole elements of it. Each pass converts one
    // element: for a Vec3, sparse index 5 writes from output value 15 on.
    for (uint64_t k = 0; a.sparse && k < a.sparse->count; ++k)
        gather(a.componentType, d.sparseValues.data.subspan(k * e.size), e.size, 1, e, a.normalized,
               result.values.data() + sparseIndex(p, d, k) * e.values());
    return result;
}

}  // namespace

int componentCount(AccessorType type) {
    // Indexed by the enumerator's numeric value, so the entries must stay in the order of
    // AccessorType, with None first.
    static constexpr int kCounts[] = {0, 1, 2, 3, 4, 4, 9, 16};
    return kCounts[static_cast<int>(type)];
}

std::string viewRange(const Document& doc, Index view, BufferRange& out) {
    if (!inRange(view, doc.bufferViews.size())) return "index out of range";
    const BufferView& v = doc.bufferViews[static_cast<size_t>(view)];
    if (v.byteStride != 0 && (v.byteStride < 4 || v.byteStride > 252 || v.byteStride % 4 != 0))
        return "byteStride " + num(v.byteStride) + " is no multiple of 4 in [4, 252]";
    if (!inRange(v.buffer, doc.buffers.size()))
        return "buffer " + std::to_string(v.buffer) + " out of range";
    const Buffer& b = doc.buffers[static_cast<size_t>(v.buffer)];
    if (!fitsIn(v.byteOffset, v.byteLength, b.byteLength))
        return "byteOffset " + num(v.byteOffset) + " + byteLength " + num(v.byteLength) +
               " exceed the " + num(b.byteLength) + " bytes of buffer " + num(v.buffer);
    // The first test is against the length the buffer declares, this one against the bytes it
    // really has, so each case gets its own message.
    if (!fitsIn(v.byteOffset, v.byteLength, b.present))
        return "buffer " + num(v.buffer) + " holds only " + num(b.present) + " bytes";
    out = {v.buffer, v.byteOffset, v.byteLength};
    return {};
}

Bytes bytesOf(const Document& doc, const BufferRange& range) {
    // A buffer whose data is missing has only empty ranges.
    const auto& source = doc.buffers[size_t(range.buffer)].source;
    // Counts as success with no data, so fetch() reports no error for it.
    if (!source) return {};
    Bytes out = source->read(range.offset, range.length);
    if (!out.ok()) out.error = "buffer " + num(range.buffer) + ": " + out.error;
    return out;
}

// Only a sparse accessor's indices are read: the rest of its data is read when it is used.
std::string accessorProblem(const Document& doc, const Accessor& accessor) {
    Plan p;
    Data d;
    std::string why = plan(doc, accessor, p);
    if (why.empty()) why = fetchSparseIndices(doc, p, accessor, d);
    return why.empty() ? sparseIndicesProblem(p, d, accessor) : why;
}

// Float data may not hold NaN or infinity: such an accessor is refused whole, as the renderer
// and the animations could not use it.
Values<float> readFloats(const Document& doc, Index accessor) {
    Values<float> result = read<float>(doc, accessor);
    // A result that is ok proves the index is in range, which makes the lookups here and below
    // valid. Integer sources need no scan, as they cannot yield NaN or infinity.
    if (!result.ok() || doc.accessors[size_t(accessor)].componentType != ComponentType::Float)
        return result;
    auto bad = std::find_if_not(result.values.begin(), result.values.end(),
                                [](float f) { return std::isfinite(f); });
    if (bad == result.values.end()) return result;
    // The flat position is divided by the components per element: a bad value at position 7 of a
    // Vec3 accessor lies in element 7 / 3 = 2.
    const size_t element = size_t(bad - result.values.begin()) /
                           size_t(componentCount(doc.accessors[size_t(accessor)].type));
    result.error = "accessors[" + std::to_string(accessor) + "]: element " +
                   std::to_string(element) + " is NaN or infinite";
    result.values.clear();
    return result;
}

Values<uint32_t> readIndices(const Document& doc, Index accessor, uint64_t vertexCount) {
    Values<uint32_t> result;
    // An index out of range passes through here without an error, so that read() reports it.
    if (inRange(accessor, doc.accessors.size())) {
        const Accessor& a = doc.accessors[static_cast<size_t>(accessor)];
        if (a.type != AccessorType::Scalar || !isUnsignedInteger(a.componentType) || a.normalized)
            result.error = "accessors[" + std::to_string(accessor) +
                           "]: indices must be scalar unsigned integers, not normalized";
    }
    if (result.ok()) result = read<uint32_t>(doc, accessor);
    // Stops at the first bad index, because setting the error makes ok() false.
    for (size_t i = 0; result.ok() && i < result.values.size(); ++i)
        if (result.values[i] >= vertexCount)
            result.error = "accessors[" + std::to_string(accessor) + "][" + std::to_string(i) +
                           "]: index " + std::to_string(result.values[i]) +
                           " is not below the vertex count " + std::to_string(vertexCount);
    // A caller never sees values beside an error, even though they had been read before an index
    // failed.
    if (!result.ok()) result.values.clear();
    return result;
}

}  // namespace vz::gltf
