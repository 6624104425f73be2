/*
 * Collects the parts of one glTF package and feeds them to a GltfWriter, throwing
 * std::runtime_error on duplicate names and unresolved references. Materials, geometries, meshes
 * and sprites reach the writer as they are added, while scenes and clips wait for write(), because
 * node indices can be given only once the trees are complete. A material must therefore be added
 * before a mesh uses it, but components may refer to sprites and clips added later.
 */
#include "package.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

#include "platform/parse.h"
#include "png.h"

namespace samples {
namespace {

// Spaces keep the parameters apart, so 1, 23 and 12, 3 give different keys. Parameters that format
// to the same text share a geometry.
std::string shapeKey(const char* kind, std::initializer_list<float> params) {
    std::string key = kind;
    for (float p : params) key += " " + vz::formatFloat(p);
    return key;
}

// The message is built even when the condition holds, so a pointer it dereferences must be checked
// beforehand.
void require(bool condition, const std::string& what) {
    if (!condition) throw std::runtime_error(what);
}

}  // namespace

void Package::addMaterial(const MaterialDesc& material) {
    require(!materials_.count(material.name), "material " + material.name + " added twice");
    materials_[material.name] = writer_.addMaterial(material);
    // materials_ sorts by name; this vector keeps the order of adding for the listing.
    materialOrder_.push_back(material.name);
}

std::vector<std::string> Package::clipNames() const {
    std::vector<std::string> names;
    for (auto& [name, channels] : clips_) names.push_back(name);
    return names;
}

// Shares on two levels: one geometry per shape key, one mesh per shape and material. A box used
// with two materials gives one geometry and two meshes; a repeat of the same pair returns the
// first index and ignores the new meshName.
int Package::mesh(const std::string& key, const std::string& meshName, const std::string& material,
                  const MeshData& shape) {
    auto m = materials_.find(material);
    require(m != materials_.end(), "mesh " + meshName + ": unknown material " + material);
    auto g = geometries_.find(key);
    if (g == geometries_.end()) g = geometries_.emplace(key, writer_.addGeometry(shape)).first;
    // The 0 only holds the place until the writer has given the new mesh its index.
    auto [it, added] = meshes_.emplace(key + " " + material, 0);
    if (added) it->second = writer_.addMesh(meshName, g->second, m->second);
    return it->second;
}

int Package::box(const std::string& meshName, const std::string& material, vz::Vec3 size,
                 vz::Vec3 center) {
    const std::string key = shapeKey("box", {size.x, size.y, size.z, center.x, center.y, center.z});
    return mesh(key, meshName, material, samples::box(size, center));
}

int Package::cylinder(const std::string& meshName, const std::string& material, float radius,
                      float length, Axis axis, vz::Vec3 center) {
    // The segment count stays at its default, so the key omits it; passing another count would
    // need it here too.
    const std::string key = shapeKey(
        "cylinder", {radius, length, static_cast<float>(axis), center.x, center.y, center.z});
    return mesh(key, meshName, material, samples::cylinder(radius, length, axis, center));
}

void Package::addSprite(const std::string& name, uint32_t width, uint32_t height,
                        const std::vector<uint8_t>& rgb) {
    require(sprites_.insert(name).second, "sprite " + name + " added twice");
    writer_.addTexture(name, "image/png", encodePng(width, height, rgb));
}

SceneGraph& Package::addScene(std::string name) {
    // Held by pointer, so the returned reference stays valid when scenes_ grows.
    scenes_.push_back(std::make_unique<SceneGraph>(std::move(name)));
    return *scenes_.back();
}

void Package::addClip(const std::string& name, std::vector<ClipChannel> channels) {
    if (!clipNames_.insert(name).second) {
        // Nodes compare by path, not address, since each scene has node objects of its own.
        auto same = [](const ClipChannel& a, const ClipChannel& b) {
            return a.node->path() == b.node->path() && a.path == b.path && a.times == b.times &&
                   a.values == b.values;
        };
        auto it = std::find_if(clips_.begin(), clips_.end(),
                               [&](auto& clip) { return clip.first == name; });
        require(std::equal(channels.begin(), channels.end(), it->second.begin(), it->second.end(),
                           same),
                "clip " + name + " added twice with other channels");
        return;
    }
    clips_.emplace_back(name, std::move(channels));
}

// Walks the value depth first and takes a string under one of the five keys as a reference. A
// field sprite holding {"sprite": "Backdrop"} is passed over at the outer level, where its value
// is an object, and checked one level down. Null references pass.
void Package::checkReferences(const SceneGraph& scene, const vz::Value& value,
                              const std::set<std::string>& paths, const std::string& where) const {
    if (auto* a = value.asArray()) {
        for (auto& e : *a) checkReferences(scene, e, paths, where);
        return;
    }
    if (!value.isObject()) return;
    auto names = [&](const char* kind, auto&& known) {
        const vz::Value* v = value.member(kind);
        if (v && v->asString())
            require(known.count(*v->asString()),
                    scene.name() + ": " + where + ": unresolved " + kind + " " + *v->asString());
    };
    names("node", paths);
    names("material", materials_);
    names("clip", clipNames_);
    names("sprite", sprites_);
    names("texture", sprites_);
    for (auto& [key, member] : *value.asObject()) checkReferences(scene, member, paths, where);
}

void Package::write(const std::filesystem::path& dir) {
    // Indices run on across scenes and must follow the order of the addNode calls. A root with two
    // children takes 0, 1 and 2, and the next scene starts at 3.
    std::unordered_map<const SceneNode*, int> index;
    int next = 0;
    for (auto& scene : scenes_) {
        const auto nodes = scene->preorder();
        std::set<std::string> names, paths;
        // A pass of its own, because a parent precedes the children whose indices it needs, and a
        // component may refer to a node further on.
        for (const SceneNode* n : nodes) {
            require(names.insert(n->name()).second,
                    scene->name() + ": node name " + n->name() + " used twice");
            paths.insert(n->path());
            index[n] = next++;
        }
        std::vector<int> roots;
        for (const SceneNode* n : nodes) {
            checkReferences(*scene, n->components(), paths, n->path());
            std::vector<int> children;
            for (auto& c : n->children()) children.push_back(index.at(c.get()));
            writer_.addNode(n->gltf(children));
        }
        for (auto& r : scene->roots()) roots.push_back(index.at(r.get()));
        writer_.addScene(scene->name(), roots);
    }
    for (auto& [name, channels] : clips_) {
        std::vector<AnimationChannel> out;
        for (const ClipChannel& c : channels) {
            auto it = index.find(c.node);
            require(it != index.end(), "clip " + name + " animates a node of no scene");
            out.push_back({it->second, c.path, c.times, c.values});
        }
        writer_.addAnimation(name, out);
    }
    writer_.write(dir, fileName_);
}

}  // namespace samples
