/*
 * Turns scene data into vz::Value trees: a reference becomes an object keyed by its kind, while
 * vectors, colours and lists become arrays in the order given. An empty list gives an empty array,
 * not a null value.
 */
#include "fields.h"

namespace samples::field {
namespace {

// With "material" and "Chrome" this gives {"material": "Chrome"}.
vz::Value named(const char* kind, const std::string& name) {
    return vz::Value::Members{{kind, name}};
}

}  // namespace

// The reference is the node's path as it is now, so the node must already be in its final place.
vz::Value node(const SceneNode& n) {
    return named("node", n.path());
}

vz::Value node(const SceneNode& n, const std::string& component) {
    return vz::Value::Members{{"node", n.path()}, {"component", component}};
}

vz::Value material(const std::string& name) {
    return named("material", name);
}

vz::Value materials(const std::vector<std::string>& names) {
    vz::Value::Array out;
    for (const auto& n : names) out.push_back(material(n));
    return out;
}

vz::Value clip(const std::string& name) {
    return named("clip", name);
}
vz::Value sprite(const std::string& name) {
    return named("sprite", name);
}

vz::Value textures(const std::vector<std::string>& names) {
    vz::Value::Array out;
    for (const auto& n : names) out.push_back(named("texture", n));
    return out;
}

vz::Value vec(vz::Vec3 v) {
    return vz::Value::Array{v.x, v.y, v.z};
}

vz::Value vecs(const std::vector<vz::Vec3>& list) {
    vz::Value::Array out;
    for (vz::Vec3 v : list) out.push_back(vec(v));
    return out;
}

vz::Value color(vz::Color c) {
    return vz::Value::Array{c.r, c.g, c.b, c.a};
}

vz::Value floats(const std::vector<float>& list) {
    return vz::Value::Array(list.begin(), list.end());
}

vz::Value curve(const std::vector<std::array<float, 4>>& keys) {
    vz::Value::Array out;
    for (const auto& k : keys) out.push_back(vz::Value::Array{k[0], k[1], k[2], k[3]});
    // The "curve" key tells keys from a plain list of arrays: one key gives {"curve": [[0, 0, 1,
    // 1]]}.
    return vz::Value::Members{{"curve", std::move(out)}};
}

}  // namespace samples::field
