#include "platform/loader/gltf_json.h"

#include <limits>

#include "platform/loader/gltf_json_walker.h"

namespace vz::gltf {

namespace {

// Objects that are no JSON object were reported; their required members are not asked for.
void require(JsonWalker& w, bool isObject, bool present, std::string_view key) {
    if (isObject && !present) w.problemAt(key, "missing");
}

template <typename T, typename F>
void list(JsonWalker& w, od::value v, std::vector<T>& out, F read) {
    out.clear();
    w.elements(v, [&](od::value e) { read(w, e, out.emplace_back()); });
}

bool vec3(JsonWalker& w, od::value v, Vec3& out) {
    float f[3];
    if (!w.reals(v, f, 3)) return false;
    out = {f[0], f[1], f[2]};
    return true;
}

void rotation(JsonWalker& w, od::value v, Quat& out) {
    float f[4];
    if (!w.reals(v, f, 4)) return;
    Quat q{f[0], f[1], f[2], f[3]};
    if (dot(q, q) == 0) return w.problem("zero quaternion");
    out = q.normalized();
}

// Column-major matrix into translation, rotation and scale. The rotation comes from the Y and Z
// columns; the X scale takes the sign of a mirroring matrix.
void decompose(const float m[16], Node& node) {
    Vec3 x{m[0], m[1], m[2]}, y{m[4], m[5], m[6]}, z{m[8], m[9], m[10]};
    node.translation = {m[12], m[13], m[14]};
    node.rotation = Quat::lookRotation(z, y);
    Vec3 xAxis = node.rotation * Vec3::right();
    node.scale = {dot(x, xAxis), y.magnitude(), z.magnitude()};
}

void matrix(JsonWalker& w, od::value v, Node& node) {
    float m[16];
    if (w.reals(v, m, 16)) decompose(m, node);
}

// extras.vz, when extras is an object (extras may be anything).
template <typename F>
void extrasVz(JsonWalker& w, od::value v, F read) {
    od::json_type type;
    if (v.type().get(type) || type != od::json_type::object) return;
    w.members(v, [&](std::string_view key, od::value e) {
        if (key == "vz") read(e);
    });
}

void readAsset(JsonWalker& w, od::value v, Asset& a) {
    w.members(v, [&](std::string_view k, od::value f) {
        if (k == "version")
            w.text(f, a.version);
        else if (k == "minVersion")
            w.text(f, a.minVersion);
        else if (k == "generator")
            w.text(f, a.generator);
        else if (k == "copyright")
            w.text(f, a.copyright);
    });
}

void readScene(JsonWalker& w, od::value v, Scene& s) {
    w.members(v, [&](std::string_view k, od::value f) {
        if (k == "name")
            w.text(f, s.name);
        else if (k == "nodes")
            w.indexList(f, s.nodes);
    });
}

void readNode(JsonWalker& w, od::value v, Node& n) {
    w.members(v, [&](std::string_view k, od::value f) {
        if (k == "name")
            w.text(f, n.name);
        else if (k == "children")
            w.indexList(f, n.children);
        else if (k == "mesh")
            w.index(f, n.mesh);
        else if (k == "camera")
            w.index(f, n.camera);
        else if (k == "translation")
            vec3(w, f, n.translation);
        else if (k == "rotation")
            rotation(w, f, n.rotation);
        else if (k == "scale")
            vec3(w, f, n.scale);
        else if (k == "matrix")
            matrix(w, f, n);
        else if (k == "weights")
            w.realList(f, n.weights);
        else if (k == "extras")
            extrasVz(w, f, [&](od::value vz) { n.vz = w.rawJson(vz); });
    });
}

void readAttributes(JsonWalker& w, od::value v, std::vector<Attribute>& out) {
    out.clear();
    w.members(v, [&](std::string_view k, od::value f) {
        Index i;
        if (w.index(f, i)) out.push_back({std::string(k), i});
    });
}

void readPrimitive(JsonWalker& w, od::value v, Primitive& p) {
    bool attributes = false;
    bool isObject = w.members(v, [&](std::string_view k, od::value f) {
        if (k == "attributes") {
            attributes = true;
            readAttributes(w, f, p.attributes);
        } else if (k == "targets") {
            list(w, f, p.targets, readAttributes);
        } else if (k == "indices") {
            w.index(f, p.indices);
        } else if (k == "material") {
            w.index(f, p.material);
        } else if (k == "mode") {
            int mode;
            if (!w.integer(f, mode)) return;
            if (mode < 0 || mode > int(PrimitiveMode::TriangleFan))
                return w.problem("unknown mode " + std::to_string(mode));
            p.mode = PrimitiveMode(mode);
        }
    });
    require(w, isObject, attributes, "attributes");
}

void readMesh(JsonWalker& w, od::value v, Mesh& m) {
    w.members(v, [&](std::string_view k, od::value f) {
        if (k == "name")
            w.text(f, m.name);
        else if (k == "primitives")
            list(w, f, m.primitives, readPrimitive);
        else if (k == "weights")
            w.realList(f, m.weights);
    });
}

void readTextureRef(JsonWalker& w, od::value v, TextureRef& t, std::string_view scaleKey) {
    bool index = false;
    bool isObject = w.members(v, [&](std::string_view k, od::value f) {
        if (k == "index")
            index = w.index(f, t.texture);
        else if (k == "texCoord")
            w.integer(f, t.texCoord);
        else if (k == scaleKey)
            w.real(f, t.scale);
    });
    require(w, isObject, index, "index");
}

void readPbr(JsonWalker& w, od::value v, Material& m) {
    w.members(v, [&](std::string_view k, od::value f) {
        float c[4];
        if (k == "baseColorFactor") {
            if (w.reals(f, c, 4)) m.baseColorFactor = {c[0], c[1], c[2], c[3]};
        } else if (k == "metallicFactor") {
            w.real(f, m.metallicFactor);
        } else if (k == "roughnessFactor") {
            w.real(f, m.roughnessFactor);
        } else if (k == "baseColorTexture") {
            readTextureRef(w, f, m.baseColorTexture, {});
        } else if (k == "metallicRoughnessTexture") {
            readTextureRef(w, f, m.metallicRoughnessTexture, {});
        }
    });
}

void readMaterial(JsonWalker& w, od::value v, Material& m) {
    w.members(v, [&](std::string_view k, od::value f) {
        if (k == "name") {
            w.text(f, m.name);
        } else if (k == "pbrMetallicRoughness") {
            readPbr(w, f, m);
        } else if (k == "normalTexture") {
            readTextureRef(w, f, m.normalTexture, "scale");
        } else if (k == "occlusionTexture") {
            readTextureRef(w, f, m.occlusionTexture, "strength");
        } else if (k == "emissiveTexture") {
            readTextureRef(w, f, m.emissiveTexture, {});
        } else if (k == "emissiveFactor") {
            vec3(w, f, m.emissiveFactor);
        } else if (k == "alphaMode") {
            w.named(f, m.alphaMode,
                    {{"OPAQUE", AlphaMode::Opaque},
                     {"MASK", AlphaMode::Mask},
                     {"BLEND", AlphaMode::Blend}});
        } else if (k == "alphaCutoff") {
            w.real(f, m.alphaCutoff);
        } else if (k == "doubleSided") {
            w.flag(f, m.doubleSided);
        } else if (k == "extras") {
            extrasVz(w, f, [&](od::value vz) {
                w.members(vz, [&](std::string_view key, od::value e) {
                    if (key == "properties") m.properties = w.toValue(e);
                });
            });
        }
    });
}

void readTexture(JsonWalker& w, od::value v, Texture& t) {
    w.members(v, [&](std::string_view k, od::value f) {
        if (k == "name")
            w.text(f, t.name);
        else if (k == "source")
            w.index(f, t.source);
        else if (k == "sampler")
            w.index(f, t.sampler);
    });
}

void readImage(JsonWalker& w, od::value v, Image& i) {
    w.members(v, [&](std::string_view k, od::value f) {
        if (k == "name")
            w.text(f, i.name);
        else if (k == "uri")
            w.text(f, i.uri);
        else if (k == "bufferView")
            w.index(f, i.bufferView);
        else if (k == "mimeType")
            w.text(f, i.mimeType);
    });
}

// An integer GL enum that must be one of the allowed values.
void glEnum(JsonWalker& w, od::value v, int& out, std::initializer_list<int> allowed) {
    int n;
    if (!w.integer(v, n)) return;
    for (int a : allowed)
        if (n == a) return void(out = n);
    w.problem("unknown value " + std::to_string(n));
}

void readSampler(JsonWalker& w, od::value v, Sampler& s) {
    static constexpr std::initializer_list<int> kWraps = {33071, 33648, 10497};
    w.members(v, [&](std::string_view k, od::value f) {
        if (k == "name")
            w.text(f, s.name);
        else if (k == "magFilter")
            glEnum(w, f, s.magFilter, {9728, 9729});
        else if (k == "minFilter")
            glEnum(w, f, s.minFilter, {9728, 9729, 9984, 9985, 9986, 9987});
        else if (k == "wrapS")
            glEnum(w, f, s.wrapS, kWraps);
        else if (k == "wrapT")
            glEnum(w, f, s.wrapT, kWraps);
    });
}

bool componentType(JsonWalker& w, od::value v, ComponentType& out) {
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

void readSparse(JsonWalker& w, od::value v, Sparse& s) {
    bool count = false, indices = false, values = false;
    bool indicesView = false, indicesType = false, valuesView = false;
    bool isObject = w.members(v, [&](std::string_view k, od::value f) {
        if (k == "count") {
            count = w.size(f, s.count);
        } else if (k == "indices") {
            bool isObj = w.members(f, [&](std::string_view ik, od::value g) {
                if (ik == "bufferView")
                    indicesView = w.index(g, s.indicesBufferView);
                else if (ik == "byteOffset")
                    w.size(g, s.indicesByteOffset);
                else if (ik == "componentType")
                    indicesType = componentType(w, g, s.indicesComponentType);
            });
            indices = true;
            require(w, isObj, indicesView, "bufferView");
            require(w, isObj, indicesType, "componentType");
        } else if (k == "values") {
            bool isObj = w.members(f, [&](std::string_view vk, od::value g) {
                if (vk == "bufferView")
                    valuesView = w.index(g, s.valuesBufferView);
                else if (vk == "byteOffset")
                    w.size(g, s.valuesByteOffset);
            });
            values = true;
            require(w, isObj, valuesView, "bufferView");
        }
    });
    require(w, isObject, count, "count");
    require(w, isObject, indices, "indices");
    require(w, isObject, values, "values");
}

void readAccessor(JsonWalker& w, od::value v, Accessor& a) {
    bool type = false, components = false, count = false;
    bool isObject = w.members(v, [&](std::string_view k, od::value f) {
        if (k == "name") {
            w.text(f, a.name);
        } else if (k == "bufferView") {
            w.index(f, a.bufferView);
        } else if (k == "byteOffset") {
            w.size(f, a.byteOffset);
        } else if (k == "componentType") {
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
            readSparse(w, f, a.sparse.emplace());
        }
    });
    require(w, isObject, components, "componentType");
    require(w, isObject, count, "count");
    require(w, isObject, type, "type");
}

void readBufferView(JsonWalker& w, od::value v, BufferView& b) {
    bool buffer = false, length = false;
    bool isObject = w.members(v, [&](std::string_view k, od::value f) {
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

void readBuffer(JsonWalker& w, od::value v, Buffer& b) {
    bool length = false;
    bool isObject = w.members(v, [&](std::string_view k, od::value f) {
        if (k == "name")
            w.text(f, b.name);
        else if (k == "uri")
            w.text(f, b.uri);
        else if (k == "byteLength")
            length = w.size(f, b.byteLength);
    });
    require(w, isObject, length, "byteLength");
}

void readChannel(JsonWalker& w, od::value v, AnimationChannel& c) {
    bool sampler = false, target = false, path = false;
    bool isObject = w.members(v, [&](std::string_view k, od::value f) {
        if (k == "sampler") {
            sampler = w.index(f, c.sampler);
        } else if (k == "target") {
            target = true;
            bool isObj = w.members(f, [&](std::string_view tk, od::value g) {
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
            require(w, isObj, path, "path");
        }
    });
    require(w, isObject, sampler, "sampler");
    require(w, isObject, target, "target");
}

void readAnimationSampler(JsonWalker& w, od::value v, AnimationSampler& s) {
    bool input = false, output = false;
    bool isObject = w.members(v, [&](std::string_view k, od::value f) {
        if (k == "input") {
            input = w.index(f, s.input);
        } else if (k == "output") {
            output = w.index(f, s.output);
        } else if (k == "interpolation") {
            w.named(f, s.interpolation,
                    {{"LINEAR", Interpolation::Linear},
                     {"STEP", Interpolation::Step},
                     {"CUBICSPLINE", Interpolation::CubicSpline}});
        }
    });
    require(w, isObject, input, "input");
    require(w, isObject, output, "output");
}

void readAnimation(JsonWalker& w, od::value v, Animation& a) {
    w.members(v, [&](std::string_view k, od::value f) {
        if (k == "name")
            w.text(f, a.name);
        else if (k == "channels")
            list(w, f, a.channels, readChannel);
        else if (k == "samplers")
            list(w, f, a.samplers, readAnimationSampler);
    });
}

void readProjection(JsonWalker& w, od::value v, Camera& c) {
    w.members(v, [&](std::string_view k, od::value f) {
        if (k == "yfov")
            w.real(f, c.yfov);
        else if (k == "aspectRatio")
            w.real(f, c.aspectRatio);
        else if (k == "znear")
            w.real(f, c.znear);
        else if (k == "zfar")
            w.real(f, c.zfar);
        else if (k == "xmag")
            w.real(f, c.xmag);
        else if (k == "ymag")
            w.real(f, c.ymag);
    });
}

void readCamera(JsonWalker& w, od::value v, Camera& c) {
    w.members(v, [&](std::string_view k, od::value f) {
        if (k == "name") {
            w.text(f, c.name);
        } else if (k == "type") {
            w.named(f, c.type,
                    {{"perspective", Camera::Type::Perspective},
                     {"orthographic", Camera::Type::Orthographic}});
        } else if (k == "perspective" || k == "orthographic") {
            readProjection(w, f, c);
        }
    });
}

// No extension is implemented, so a file that cannot be shown without one says so.
void readRequiredExtensions(JsonWalker& w, od::value v) {
    w.elements(v, [&](od::value e) {
        std::string name;
        if (w.text(e, name)) w.problem("extension " + name + " is not supported");
    });
}

void readRoot(JsonWalker& w, od::object root, Document& doc, bool& hasAsset) {
    w.members(root, [&](std::string_view k, od::value f) {
        if (k == "asset") {
            hasAsset = true;
            readAsset(w, f, doc.asset);
        } else if (k == "scene") {
            w.index(f, doc.scene);
        } else if (k == "scenes") {
            list(w, f, doc.scenes, readScene);
        } else if (k == "nodes") {
            list(w, f, doc.nodes, readNode);
        } else if (k == "meshes") {
            list(w, f, doc.meshes, readMesh);
        } else if (k == "materials") {
            list(w, f, doc.materials, readMaterial);
        } else if (k == "textures") {
            list(w, f, doc.textures, readTexture);
        } else if (k == "images") {
            list(w, f, doc.images, readImage);
        } else if (k == "samplers") {
            list(w, f, doc.samplers, readSampler);
        } else if (k == "accessors") {
            list(w, f, doc.accessors, readAccessor);
        } else if (k == "bufferViews") {
            list(w, f, doc.bufferViews, readBufferView);
        } else if (k == "buffers") {
            list(w, f, doc.buffers, readBuffer);
        } else if (k == "animations") {
            list(w, f, doc.animations, readAnimation);
        } else if (k == "cameras") {
            list(w, f, doc.cameras, readCamera);
        } else if (k == "extensionsRequired") {
            readRequiredExtensions(w, f);
        }
    });
}

std::string jsonFailure(simdjson::error_code e, od::document* json, const char* start) {
    std::string text = std::string("invalid JSON: ") + simdjson::error_message(e);
    const char* at = nullptr;
    if (json && !json->current_location().get(at) && at > start)
        text += " (near byte " + std::to_string(at - start) + ")";
    return text;
}

// One pass over the JSON; the document lives only inside, as the parser must outlive it.
bool parse(od::parser& parser, simdjson::padded_string_view json, Document& doc,
           Problems& problems) {
    od::document document;
    if (simdjson::error_code e = parser.iterate(json).get(document)) {
        problems.add(jsonFailure(e, nullptr, json.data()));
        return false;
    }
    od::object root;
    JsonWalker w(problems);
    simdjson::error_code e = document.get_object().get(root);
    if (e == simdjson::INCORRECT_TYPE) {
        problems.add("the JSON is no object");
        return false;
    }
    if (e) w.fail(e);
    bool hasAsset = false;
    if (w.intact()) readRoot(w, root, doc, hasAsset);
    const char* rest = nullptr;
    if (w.intact() && !document.current_location().get(rest)) w.fail(simdjson::TRAILING_CONTENT);
    if (!w.intact()) {
        problems.add(jsonFailure(w.error(), &document, json.data()));
        return false;
    }
    if (!hasAsset) {
        problems.add("asset: missing");
        return false;
    }
    if (doc.asset.version.empty()) {
        problems.add("asset.version: missing");
        return false;
    }
    if (!doc.asset.version.starts_with("2.")) {
        problems.add("asset.version: \"" + doc.asset.version + "\" is not glTF 2");
        return false;
    }
    return true;
}

// Kept per thread: allocating and faulting in its buffers costs about as much as a parse. One
// grown for an unusually large text is given back.
template <typename F>
auto withParser(F&& use) {
    static thread_local od::parser parser;
    constexpr size_t kKeptCapacity = size_t(16) << 20;
    auto result = use(parser);
    if (parser.capacity() > kKeptCapacity) parser = od::parser();
    return result;
}

// The nodes' vz texts were taken from a copy of the JSON; they are to point into the original.
void rebaseTexts(Document& doc, const char* copy, std::string_view original) {
    for (Node& n : doc.nodes)
        if (!n.vz.empty()) n.vz = original.substr(size_t(n.vz.data() - copy), n.vz.size());
}

}  // namespace

bool readJson(std::string_view json, size_t readableAfter, Document& doc, Problems& problems) {
    if (json.empty()) {
        problems.add("empty JSON");
        return false;
    }
    simdjson::padded_string copy;
    simdjson::padded_string_view padded(json.data(), json.size(), json.size() + readableAfter);
    if (readableAfter < simdjson::SIMDJSON_PADDING) {
        copy = simdjson::padded_string(json);
        if (copy.data() == nullptr) {
            problems.add("out of memory for the JSON");
            return false;
        }
        padded = copy;
    }
    bool ok = withParser([&](od::parser& parser) { return parse(parser, padded, doc, problems); });
    if (copy.data()) rebaseTexts(doc, copy.data(), json);
    return ok;
}

Value readValue(std::string_view json, std::string_view where, Problems& problems) {
    // In brackets, so that a scalar is read as an element and text after the value is caught.
    std::string text;
    text.reserve(json.size() + 2 + simdjson::SIMDJSON_PADDING);
    text.append(1, '[').append(json).append(1, ']');
    const size_t length = text.size();
    text.resize(length + simdjson::SIMDJSON_PADDING);
    simdjson::padded_string_view padded(text.data(), length, text.size());
    JsonWalker w(problems, where);
    Value value = withParser([&](od::parser& parser) {
        Value read;
        od::document document;
        od::array array;
        simdjson::error_code e = parser.iterate(padded).get(document);
        if (!e) e = document.get_array().get(array);
        if (e) return w.fail(e), read;
        size_t count = 0;
        for (auto element : array) {
            od::value v;
            if ((e = element.get(v))) return w.fail(e), read;
            if (count++ == 0)
                read = w.toValue(v);
            else
                w.fail(simdjson::TAPE_ERROR);
            if (!w.intact()) return read;
        }
        const char* rest = nullptr;
        if (count == 0) w.fail(simdjson::TAPE_ERROR);
        if (!document.current_location().get(rest)) w.fail(simdjson::TRAILING_CONTENT);
        return read;
    });
    if (w.intact()) return value;
    problems.add(std::string(where) + ": invalid JSON: " + simdjson::error_message(w.error()));
    return {};
}

}  // namespace vz::gltf
