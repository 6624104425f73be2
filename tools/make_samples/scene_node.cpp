/*
 * Builds a scene's node tree and turns each node into its glTF object. A node owns its children
 * and points back to its parent, which path() follows up to the root. Setters return the node
 * itself, while add() returns the new child, so the calls chained after add() apply to that child.
 * Package::write() takes the nodes from preorder(), numbers them and passes the child indices back
 * to gltf().
 */
#include "scene_node.h"

#include <functional>

namespace samples {
namespace {

vz::Value triple(vz::Vec3 v) {
    return vz::Value::Array{v.x, v.y, v.z};
}

// No tolerance: only exact defaults are left out of the file, so even a tiny offset is written.
bool exactly(vz::Vec3 a, vz::Vec3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

}  // namespace

SceneNode::SceneNode(std::string name, const SceneNode* parent)
    : name_(std::move(name)), parent_(parent) {}

SceneNode& SceneNode::add(std::string name) {
    // Children are held by pointer, so references to them and their parent pointers survive growth
    // of the vector.
    children_.push_back(std::make_unique<SceneNode>(std::move(name), this));
    return *children_.back();
}

SceneNode& SceneNode::at(vz::Vec3 translation) {
    translation_ = translation;
    return *this;
}

SceneNode& SceneNode::turned(vz::Vec3 eulerDegrees) {
    rotation_ = vz::Quat::euler(eulerDegrees);
    return *this;
}

SceneNode& SceneNode::scaled(vz::Vec3 scale) {
    scale_ = scale;
    return *this;
}

SceneNode& SceneNode::show(int mesh) {
    mesh_ = mesh;
    return *this;
}

SceneNode& SceneNode::inactive() {
    active_ = false;
    return *this;
}

SceneNode& SceneNode::tag(std::string tag) {
    tag_ = std::move(tag);
    return *this;
}

SceneNode& SceneNode::note(std::string text) {
    note_ = std::move(text);
    return *this;
}

// Appends, so components keep the order of the calls and a type may occur twice. Both members are
// written even without fields, and the listing relies on finding them.
SceneNode& SceneNode::with(std::string type, vz::Value::Members fields) {
    components_.emplace_back(
        vz::Value::Members{{"type", std::move(type)}, {"fields", std::move(fields)}});
    return *this;
}

std::string SceneNode::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

// Writes only what differs from the glTF defaults. The note is left out, as it serves the listing
// alone.
vz::Value::Members SceneNode::gltf(const std::vector<int>& childIndices) const {
    vz::Value::Members node{{"name", name_}};
    if (!childIndices.empty())
        node.emplace_back("children", vz::Value::Array(childIndices.begin(), childIndices.end()));
    // Mesh index 0 is valid; -1 means no mesh.
    if (mesh_ >= 0) node.emplace_back("mesh", mesh_);
    if (!exactly(translation_, vz::Vec3::zero()))
        node.emplace_back("translation", triple(translation_));
    const vz::Quat q = rotation_;
    if (!(q.x == 0 && q.y == 0 && q.z == 0 && q.w == 1))
        node.emplace_back("rotation", vz::Value::Array{q.x, q.y, q.z, q.w});
    if (!exactly(scale_, vz::Vec3::one())) node.emplace_back("scale", triple(scale_));

    vz::Value::Members extras;
    if (!tag_.empty()) extras.emplace_back("tag", tag_);
    if (!active_) extras.emplace_back("active", false);
    if (!components_.empty()) extras.emplace_back("components", components_);
    // A node with no tag, no components and active state gets no extras at all.
    if (!extras.empty()) node.emplace_back("extras", vz::Value::Members{{"vz", std::move(extras)}});
    return node;
}

SceneNode& SceneGraph::add(std::string name) {
    roots_.push_back(std::make_unique<SceneNode>(std::move(name), nullptr));
    return *roots_.back();
}

std::vector<const SceneNode*> SceneGraph::preorder() const {
    std::vector<const SceneNode*> out;
    // A std::function, because the lambda has to call itself by name.
    std::function<void(const SceneNode&)> visit = [&](const SceneNode& n) {
        out.push_back(&n);
        for (auto& c : n.children()) visit(*c);
    };
    for (auto& r : roots_) visit(*r);
    return out;
}

}  // namespace samples
