// The readers of what the scenes show: scenes, nodes, meshes, materials, textures, images and
// samplers (cameras in gltf_json_camera.cpp).
#include <cmath>

#include "platform/loader/gltf_json_readers.h"

namespace vz::gltf::json {

namespace {

bool vec3(JsonWalker& w, od::value& v, Vec3& out) {
    float f[3];
    if (!w.reals(v, f, 3)) return false;
    out = {f[0], f[1], f[2]};
    return true;
}

// Gives a unit quaternion or leaves out as it was: 0, 0, 0, 2 has squared length 4 and becomes 0,
// 0, 0, 1.
void rotation(JsonWalker& w, od::value& v, Quat& out) {
    float f[4];
    if (!w.reals(v, f, 4)) return;
    Quat q{f[0], f[1], f[2], f[3]};
    const float squared = dot(q, q);
    // A zero length cannot be divided by. Very small entries land here too: 1e-30 squared
    // underflows a float to 0.
    if (squared == 0) return w.problem("zero quaternion");
    // Entries of 1e20 square to 1e40, beyond a float's range, and dividing by the infinite length
    // would give no unit quaternion.
    if (!std::isfinite(squared)) return w.problem("quaternion too long to normalize");
    out = q.normalized();
}

bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Column-major matrix into translation, rotation and scale. The rotation comes from the Y and Z
// columns; the X scale takes the sign of a mirroring matrix.
void decompose(const float m[16], Node& node) {
    // Entries are m[4 * column + row]; the bottom row (m[3], m[7], m[11], m[15]) is not used.
    Vec3 x{m[0], m[1], m[2]}, y{m[4], m[5], m[6]}, z{m[8], m[9], m[10]};
    node.translation = {m[12], m[13], m[14]};
    node.rotation = Quat::lookRotation(z, y);
    Vec3 xAxis = node.rotation * Vec3::right();
    // With X, Y and Z columns (-2,0,0), (0,3,0) and (0,0,4) the rotation is the identity and xAxis
    // is (1,0,0), so the scale is (-2,3,4). A magnitude would have lost the minus sign. Any part
    // of x off xAxis, as in a sheared matrix, is dropped.
    node.scale = {dot(x, xAxis), y.magnitude(), z.magnitude()};
}

// Entries near the float limit overflow in the decomposition: such a matrix leaves the node's
// transform as it was.
void matrix(JsonWalker& w, od::value& v, Node& node) {
    float m[16];
    if (!w.reals(v, m, 16)) return;
    Node decomposed;
    decompose(m, decomposed);
    const Quat& q = decomposed.rotation;
    // dot(q, q) covers the four components at once: one NaN or infinity makes the sum non-finite.
    if (!finite(decomposed.translation) || !finite(decomposed.scale) || !std::isfinite(dot(q, q)))
        return w.problem("does not decompose into finite values");
    // These are the fields that translation, rotation and scale write too; if a node has both
    // forms, the later member in the file wins.
    node.translation = decomposed.translation;
    node.rotation = decomposed.rotation;
    node.scale = decomposed.scale;
}

// extras.vz, when extras is an object (extras may be anything).
template <typename F>
void extrasVz(JsonWalker& w, od::value& v, F read) {
    od::json_type type;
    // Checked before members, which would report an extras that is no object; here that is allowed
    // and silently passed over.
    if (v.type().get(type) || type != od::json_type::object) return;
    w.members(v, [&](std::string_view key, od::value& e) {
        if (key == "vz") read(e);
    });
}

// Serves a primitive's attributes and each of its morph targets. An attribute whose index cannot
// be read is left out, and the rest keep file order.
void readAttributes(JsonWalker& w, od::value& v, std::vector<Attribute>& out) {
    out.clear();
    w.members(v, [&](std::string_view k, od::value& f) {
        Index i = kNone;
        if (w.index(f, i)) out.push_back({std::string(k), i});
    });
}

void readPrimitive(JsonWalker& w, od::value& v, Primitive& p) {
    bool attributes = false;
    bool isObject = w.members(v, [&](std::string_view k, od::value& f) {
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
            // Checked before the cast, which relies on the modes running from 0 to TriangleFan
            // without gaps. The return leaves only this member; the walk goes on, and p.mode keeps
            // its value.
            if (mode < 0 || mode > int(PrimitiveMode::TriangleFan))
                return w.problem("unknown mode " + std::to_string(mode));
            p.mode = PrimitiveMode(mode);
        }
    });
    require(w, isObject, attributes, "attributes");
}

// scaleKey names the member that goes into t.scale: "scale" for normal maps, "strength" for
// occlusion. The other textures pass {}.
void readTextureRef(JsonWalker& w, od::value& v, TextureRef& t, std::string_view scaleKey) {
    bool index = false;
    bool isObject = w.members(v, [&](std::string_view k, od::value& f) {
        if (k == "index")
            index = w.index(f, t.texture);
        else if (k == "texCoord")
            w.integer(f, t.texCoord);
        else if (k == scaleKey)
            w.real(f, t.scale);
    });
    require(w, isObject, index, "index");
}

void readPbr(JsonWalker& w, od::value& v, Material& m) {
    w.members(v, [&](std::string_view k, od::value& f) {
        float c[4];
        if (k == "baseColorFactor") {
            // All four numbers or none: a bad list leaves the factor as it was.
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

}  // namespace

void readScene(JsonWalker& w, od::value& v, Scene& s) {
    w.members(v, [&](std::string_view k, od::value& f) {
        if (k == "name")
            w.text(f, s.name);
        else if (k == "nodes")
            w.indexList(f, s.nodes);
    });
}

// No member is required, so an empty object is accepted as a node with its default values.
// extras.vz is kept as text, not built into a Value, for a later readValue.
void readNode(JsonWalker& w, od::value& v, Node& n) {
    w.members(v, [&](std::string_view k, od::value& f) {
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
            extrasVz(w, f, [&](od::value& vz) { n.vz = w.rawJson(vz); });
        else if (k == "extensions")
            readNodeExtensions(w, f, n);
    });
}

void readMesh(JsonWalker& w, od::value& v, Mesh& m) {
    w.members(v, [&](std::string_view k, od::value& f) {
        if (k == "name")
            w.text(f, m.name);
        else if (k == "primitives")
            list(w, f, m.primitives, readPrimitive);
        else if (k == "weights")
            w.realList(f, m.weights);
    });
}

void readMaterial(JsonWalker& w, od::value& v, Material& m) {
    w.members(v, [&](std::string_view k, od::value& f) {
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
        } else if (k == "extensions") {
            readMaterialExtensions(w, f, m);
        } else if (k == "extras") {
            // Unlike a node's, this vz is read at once, and only its properties become a Value. An
            // extras that is no object is ignored, but a vz that is no object is reported by
            // members.
            extrasVz(w, f, [&](od::value& vz) {
                w.members(vz, [&](std::string_view key, od::value& e) {
                    if (key == "properties") m.properties = w.toValue(e);
                });
            });
        }
    });
}

void readTexture(JsonWalker& w, od::value& v, Texture& t) {
    w.members(v, [&](std::string_view k, od::value& f) {
        if (k == "name")
            w.text(f, t.name);
        else if (k == "source")
            w.index(f, t.source);
        else if (k == "sampler")
            w.index(f, t.sampler);
    });
}

// Where the bytes come from is not decided here: uri and bufferView are both stored if both are
// present, and having neither is no problem yet.
void readImage(JsonWalker& w, od::value& v, Image& i) {
    w.members(v, [&](std::string_view k, od::value& f) {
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

void readSampler(JsonWalker& w, od::value& v, Sampler& s) {
    // static because a constexpr initializer_list points at a backing array, which must have
    // static storage; wrapS and wrapT share it.
    static constexpr std::initializer_list<int> kWraps = {33071, 33648, 10497};
    // A value outside a member's list is reported and leaves that field as it was; minFilter
    // allows four values more than magFilter.
    w.members(v, [&](std::string_view k, od::value& f) {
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

}  // namespace vz::gltf::json
