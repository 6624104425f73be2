#pragma once
// The node tree of one sample scene, as authored: local transforms, meshes, activity, tags,
// declared components and a note for the listing. Setters chain, so a part reads as one line.
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/value.h"

namespace samples {

class SceneNode {
  public:
    SceneNode(std::string name, const SceneNode* parent);

    SceneNode& add(std::string name);  // a new child, last in order

    SceneNode& at(vz::Vec3 translation);
    SceneNode& turned(vz::Vec3 eulerDegrees);
    SceneNode& scaled(vz::Vec3 scale);
    SceneNode& show(int mesh);
    SceneNode& inactive();
    SceneNode& tag(std::string tag);
    SceneNode& note(std::string text);
    // Declares a component: {"type": type, "fields": fields} in extras.vz.components.
    SceneNode& with(std::string type, vz::Value::Members fields = {});

    const std::string& name() const { return name_; }
    // Names from the scene root, '/'-separated: what {"node": ...} references hold.
    std::string path() const;
    vz::Vec3 translation() const { return translation_; }
    const std::string& noteText() const { return note_; }
    bool active() const { return active_; }
    bool hasMesh() const { return mesh_ >= 0; }
    const std::string& tagText() const { return tag_; }
    const vz::Value::Array& components() const { return components_; }
    const std::vector<std::unique_ptr<SceneNode>>& children() const { return children_; }

    // The glTF node object, given the indices of the children.
    vz::Value::Members gltf(const std::vector<int>& childIndices) const;

  private:
    std::string name_;
    const SceneNode* parent_;
    vz::Vec3 translation_;
    vz::Quat rotation_;
    vz::Vec3 scale_ = vz::Vec3::one();
    int mesh_ = -1;
    bool active_ = true;
    std::string tag_;
    std::string note_;
    vz::Value::Array components_;
    std::vector<std::unique_ptr<SceneNode>> children_;
};

class SceneGraph {
  public:
    explicit SceneGraph(std::string name) : name_(std::move(name)) {}

    SceneNode& add(std::string name);  // a new root, last in order
    // What the scene is for, as the listing introduces it.
    void describe(std::string text) { description_ = std::move(text); }

    const std::string& name() const { return name_; }
    const std::string& description() const { return description_; }
    const std::vector<std::unique_ptr<SceneNode>>& roots() const { return roots_; }
    // Every node, parents before children, in document order.
    std::vector<const SceneNode*> preorder() const;

  private:
    std::string name_;
    std::string description_;
    std::vector<std::unique_ptr<SceneNode>> roots_;
};

}  // namespace samples
