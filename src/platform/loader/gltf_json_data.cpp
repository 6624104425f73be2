// The readers of where the values are and how they move: accessors, buffer views, buffers and
// animations.
#include "platform/loader/gltf_json_readers.h"

namespace vz::gltf::json {

namespace {

// Accepts only the listed enumerators; any other number is reported and leaves out untouched, so
// out is never given a value that is not listed.
bool componentType(JsonWalker& w, od::value& v, ComponentType& out) {
    int n;
    if (!w.integer(v, n)) return false;
    switch (ComponentType(n)) {
        case ComponentType::Byte:
        case ComponentType::UnsignedByte:
        case ComponentType::Short:
        case ComponentType::UnsignedShort:
        case ComponentType::UnsignedInt:
        case ComponentType::Float:
            out = ComponentType(n);
            return true;
        default:
            w.problem("unknown component type " + std::to_string(n));
            return false;
    }
}

// The flags are checked after the walk because members come in any order. indices and values are
// set by their key alone, while count and the nested flags tell that the value was read.
void readSparse(JsonWalker& w, od::value& v, Sparse& s) {
    bool count = false, indices = false, values = false;
    bool indicesView = false, indicesType = false, valuesView = false;
    bool isObject = w.members(v, [&](std::string_view k, od::value& f) {
        if (k == "count") {
            count = w.size(f, s.count);
        } else if (k == "indices") {
            bool isObj = w.members(f, [&](std::string_view ik, od::value& g) {
                if (ik == "bufferView")
                    indicesView = w.index(g, s.indicesBufferView);
                else if (ik == "byteOffset")
                    w.size(g, s.indicesByteOffset);
                else if (ik == "componentType")
                    indicesType = componentType(w, g, s.indicesComponentType);
            });
            indices = true;
            // Asked while the walk is still inside indices, so that the problem is placed under
            // it. An indices that is no object has been reported, and require then stays silent.
            require(w, isObj, indicesView, "bufferView");
            require(w, isObj, indicesType, "componentType");
        } else if (k == "values") {
            bool isObj = w.members(f, [&](std::string_view vk, od::value& g) {
                if (vk == "bufferView")
                    valuesView = w.index(g, s.valuesBufferView);
                else if (vk == "byteOffset")
                    w.size(g, s.valuesByteOffset);
            });
            values = true;
            require(w, isObj, valuesView, "bufferView");
        }
    });
    // An empty sparse object gives three problems: count, indices and values missing. byteOffset
    // is not asked for in either part and keeps its default.
    require(w, isObject, count, "count");
    require(w, isObject, indices, "indices");
    require(w, isObject, values, "values");
}

// A channel needs a sampler and a target with a path. A target without a node is accepted here,
// and c.node then keeps the value it was made with.
void readChannel(JsonWalker& w, od::value& v, AnimationChannel& c) {
    bool sampler = false, target = false, path = false;
    bool isObject = w.members(v, [&](std::string_view k, od::value& f) {
        if (k == "sampler") {
            sampler = w.index(f, c.sampler);
        } else if (k == "target") {
            target = true;
            bool isObj = w.members(f, [&](std::string_view tk, od::value& g) {
                if (tk == "node") {
                    w.index(g, c.node);
                } else if (tk == "path") {
                    path = w.named(g, c.path,
                                   {{"translation", AnimationPath::Translation},
                                    {"rotation", AnimationPath::Rotation},
                                    {"scale", AnimationPath::Scale},
                                    {"weights", AnimationPath::Weights}});
                }
            });
            // path is true only after one of the four names was matched; target is set by the key,
            // so a target without a path is reported for its path and not as a missing target.
            require(w, isObj, path, "path");
        }
    });
    require(w, isObject, sampler, "sampler");
    require(w, isObject, target, "target");
}

void readAnimationSampler(JsonWalker& w, od::value& v, AnimationSampler& s) {
    bool input = false, output = false;
    bool isObject = w.members(v, [&](std::string_view k, od::value& f) {
        if (k == "input") {
            input = w.index(f, s.input);
        } else if (k == "output") {
            output = w.index(f, s.output);
        } else if (k == "interpolation") {
            // Optional: the result is dropped and no require follows, so a sampler without it
            // keeps the default of AnimationSampler.
            w.named(f, s.interpolation,
                    {{"LINEAR", Interpolation::Linear},
                     {"STEP", Interpolation::Step},
                     {"CUBICSPLINE", Interpolation::CubicSpline}});
        }
    });
    require(w, isObject, input, "input");
    require(w, isObject, output, "output");
}

}  // namespace

// bufferView may be absent without a problem; count, type and componentType may not.
void readAccessor(JsonWalker& w, od::value& v, Accessor& a) {
    bool type = false, components = false, count = false;
    bool isObject = w.members(v, [&](std::string_view k, od::value& f) {
        if (k == "name") {
            w.text(f, a.name);
        } else if (k == "bufferView") {
            w.index(f, a.bufferView);
        } else if (k == "byteOffset") {
            w.size(f, a.byteOffset);
        } else if (k == "componentType") {
            // Set before the value is read, so an unknown component type is reported once and not
            // also as missing. type below works alike.
            components = true;
            componentType(w, f, a.componentType);
        } else if (k == "normalized") {
            w.flag(f, a.normalized);
        } else if (k == "count") {
            count = w.size(f, a.count);
        } else if (k == "type") {
            type = true;
            w.named(f, a.type,
                    {{"SCALAR", AccessorType::Scalar},
                     {"VEC2", AccessorType::Vec2},
                     {"VEC3", AccessorType::Vec3},
                     {"VEC4", AccessorType::Vec4},
                     {"MAT2", AccessorType::Mat2},
                     {"MAT3", AccessorType::Mat3},
                     {"MAT4", AccessorType::Mat4}});
        } else if (k == "min") {
            w.numberList(f, a.min);
        } else if (k == "max") {
            w.numberList(f, a.max);
        } else if (k == "sparse") {
            // emplace makes the sparse part present as soon as the key is seen, even if it turns
            // out incomplete. A repeated key starts again from a fresh Sparse.
            readSparse(w, f, a.sparse.emplace());
        }
    });
    require(w, isObject, components, "componentType");
    require(w, isObject, count, "count");
    require(w, isObject, type, "type");
}

// Offset, length and stride are stored as written and not compared with the buffer here. A target
// outside the two allowed values is reported by glEnum and leaves b.target as it was.
void readBufferView(JsonWalker& w, od::value& v, BufferView& b) {
    bool buffer = false, length = false;
    bool isObject = w.members(v, [&](std::string_view k, od::value& f) {
        if (k == "name")
            w.text(f, b.name);
        else if (k == "buffer")
            buffer = w.index(f, b.buffer);
        else if (k == "byteOffset")
            w.size(f, b.byteOffset);
        else if (k == "byteLength")
            length = w.size(f, b.byteLength);
        else if (k == "byteStride")
            w.size(f, b.byteStride);
        else if (k == "target")
            glEnum(w, f, b.target, {34962, 34963});
    });
    require(w, isObject, buffer, "buffer");
    require(w, isObject, length, "byteLength");
}

void readBuffer(JsonWalker& w, od::value& v, Buffer& b) {
    bool length = false;
    bool isObject = w.members(v, [&](std::string_view k, od::value& f) {
        if (k == "name")
            w.text(f, b.name);
        else if (k == "uri")
            w.text(f, b.uri);
        else if (k == "byteLength")
            length = w.size(f, b.byteLength);
    });
    // Only the length is required; a buffer without a uri is no problem at this stage.
    require(w, isObject, length, "byteLength");
}

// Nothing is required here: an animation without channels or samplers gets no problem. Each
// sampler keeps its position even if faulty, as list appends before reading, and a channel's
// sampler index counts on that.
void readAnimation(JsonWalker& w, od::value& v, Animation& a) {
    w.members(v, [&](std::string_view k, od::value& f) {
        if (k == "name")
            w.text(f, a.name);
        else if (k == "channels")
            list(w, f, a.channels, readChannel);
        else if (k == "samplers")
            list(w, f, a.samplers, readAnimationSampler);
    });
}

}  // namespace vz::gltf::json
