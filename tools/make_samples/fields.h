#pragma once
// Field values of declared components, in the forms the package format reads: references to
// nodes, materials, clips and sprites, vectors, colours and curves.
#include <array>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/value.h"
#include "scene_node.h"

namespace samples::field {

vz::Value node(const SceneNode& n);
vz::Value node(const SceneNode& n, const std::string& component);
// An array of node references; nullptr stands for an empty slot.
template <typename Range>
vz::Value nodes(const Range& list) {
    vz::Value::Array out;
    for (const SceneNode* n : list) out.push_back(n ? node(*n) : vz::Value());
    return out;
}
vz::Value material(const std::string& name);
vz::Value materials(const std::vector<std::string>& names);
vz::Value clip(const std::string& name);
vz::Value sprite(const std::string& name);
vz::Value textures(const std::vector<std::string>& names);
vz::Value vec(vz::Vec3 v);
vz::Value vecs(const std::vector<vz::Vec3>& list);
vz::Value color(vz::Color c);
vz::Value floats(const std::vector<float>& list);
// Keys of an animation curve: time, value, in-slope, out-slope.
vz::Value curve(const std::vector<std::array<float, 4>>& keys);

}  // namespace samples::field
