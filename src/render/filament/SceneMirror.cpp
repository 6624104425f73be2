/*
 * Walks the platform's object trees once per frame and keeps a matching set of Filament
 * renderables. The walk carries world matrices down from the roots, and each enabled renderer it
 * reaches has its entry stamped with the frame number and its parts brought up to date with mesh,
 * material and transform. Entries whose stamp is old afterwards were not reached: they are hidden
 * if the renderer lives and freed if it is gone. Entries are keyed by address, so the reference
 * inside tells a live renderer from a new one at the same place.
 */
#include "render/filament/SceneMirror.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "render/filament/DynamicRenderable.h"
#include "render/filament/GpuMeshes.h"
#include "render/filament/SurfaceMaterials.h"

namespace vz {

namespace {

using filament::math::float4;
using filament::math::mat4f;

// Translation, then rotation, then scale, as the platform composes a local transform.
mat4f localMatrix(const Object& o) {
    const Quat q = o.localRotation();
    const Vec3 p = o.localPosition(), s = o.localScale();
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    // The vectors are columns: the rotated x, y and z axes, each multiplied by its own scale, then
    // the position. A quarter turn about z has z = w = 0.7071, so zz and wz are 0.5 and the first
    // column is (0, s.x, 0): x turns to y. The quaternion must have unit length.
    return mat4f(float4{(1 - 2 * (yy + zz)) * s.x, 2 * (xy + wz) * s.x, 2 * (xz - wy) * s.x, 0},
                 float4{2 * (xy - wz) * s.y, (1 - 2 * (xx + zz)) * s.y, 2 * (yz + wx) * s.y, 0},
                 float4{2 * (xz + wy) * s.z, 2 * (yz - wx) * s.z, (1 - 2 * (xx + yy)) * s.z, 0},
                 float4{p.x, p.y, p.z, 1});
}

// A renderable of one primitive, with its transform; a null entity when the engine refuses it.
// The engine's checks throw, though the meshes' own leave it nothing known to refuse.
utils::Entity makeRenderable(filament::Engine& engine, const GpuMeshes::Primitive& primitive,
                             filament::MaterialInstance* instance) {
    utils::Entity entity = utils::EntityManager::get().create();
    try {
        filament::RenderableManager::Builder(1)
            .boundingBox(primitive.bounds)
            .geometry(0, primitive.type, primitive.vertices, primitive.indices, 0,
                      primitive.indexCount)
            .material(0, instance)
            .castShadows(true)
            .receiveShadows(true)
            .build(engine, entity);
    } catch (...) {
        // Nothing else knows this id yet, so it is given back here before the null entity reports
        // the failure.
        utils::EntityManager::get().destroy(entity);
        return {};
    }
    // showPart looks up this transform component to place the part; it starts as the identity.
    engine.getTransformManager().create(entity);
    return entity;
}

}  // namespace

SceneMirror::~SceneMirror() {
    for (auto& [key, entry] : entries_) destroyParts(entry);
}

void SceneMirror::sync(const Engine& engine, Log& log) {
    // Raised before the walk, so the first frame is 1 and differs from the 0 that new entries hold
    // here and in SurfaceMaterials.
    ++frame_;
    drawn_ = 0;
    for (const auto& scene : engine.scenes())
        for (const Object* root : scene->roots()) visit(*root, mat4f(), log);
    for (auto it = entries_.begin(); it != entries_.end();) {
        Entry& entry = it->second;
        // A live renderer that was merely skipped keeps its parts, so showing it again needs no
        // rebuild.
        if (entry.frame != frame_ && !entry.renderer) {
            destroyParts(entry);
            it = entries_.erase(it);
            continue;
        }
        if (entry.frame != frame_)
            for (Part& part : entry.parts) setShown(part, false);
        ++it;
    }
}

void SceneMirror::visit(const Object& object, const mat4f& parent, Log& log) {
    // Returning here cuts off the whole subtree, which is how an inactive parent hides its
    // children. A disabled renderer below affects itself alone.
    if (!object.activeSelf()) return;
    const mat4f world = parent * localMatrix(object);
    for (const auto& component : object.components())
        if (auto* renderer = dynamic_cast<const MeshRenderer*>(component.get());
            renderer && renderer->enabled() && !object.destroying())
            show(*renderer, world, log);
    for (const Object* child : object.children()) visit(*child, world, log);
}

void SceneMirror::show(const MeshRenderer& renderer, const mat4f& world, Log& log) {
    auto it = entries_.find(&renderer);
    if (it != entries_.end() && !it->second.renderer) {  // a dead renderer's address, reused
        destroyParts(it->second);
        entries_.erase(it);
        it = entries_.end();
    }
    if (it == entries_.end()) it = entries_.emplace(&renderer, Entry{&renderer, {}, {}}).first;
    Entry& entry = it->second;
    entry.frame = frame_;
    Mesh* mesh = renderer.mesh.get();
    // A destroyed mesh leaves both references null and therefore equal; the second test catches
    // that case by the parts still left over.
    if (entry.mesh.get() != mesh || (!mesh && !entry.parts.empty())) {
        destroyParts(entry);
        entry.mesh = mesh;
    }
    if (!mesh) return;
    const size_t count = mesh->primitiveMaterials().size();
    entry.parts.resize(count);
    for (size_t p = 0; p < count; ++p) {
        // A renderer may list fewer materials than the mesh has primitives: with two materials and
        // three primitives, the third gets null and so the default look.
        Material* material = p < renderer.materials.size() ? renderer.materials[p].get() : nullptr;
        showPart(entry, p, *mesh, material, world, log);
    }
}

void SceneMirror::showPart(Entry& entry, size_t index, Mesh& mesh, Material* material,
                           const mat4f& world, Log& log) {
    Part& part = entry.parts[index];
    const GpuMeshes::Primitive* primitive = part.refused ? nullptr : meshes_.get(mesh, index, log);
    filament::MaterialInstance* instance =
        primitive ? materials_.get(material, frame_, log) : nullptr;
    // A part without geometry or a usable material is hidden but keeps its entity, ready for a
    // later frame.
    if (!instance) return setShown(part, false);
    if (part.entity.isNull() &&
        (part.entity = makeRenderable(engine_, *primitive, instance)).isNull()) {
        part.refused = true;
        log.error("renderer: " + GpuMeshes::place(mesh, index) +
                  ": the graphics engine refused it; not drawn");
        return;
    }
    auto& renderables = engine_.getRenderableManager();
    auto& transforms = engine_.getTransformManager();
    const auto renderable = renderables.getInstance(part.entity);
    // Set each time because SurfaceMaterials may have replaced the instance, and the old one is
    // destroyed at its next sweep.
    renderables.setMaterialInstanceAt(renderable, 0, instance);
    // Glass and other see-through surfaces let the key light through.
    renderables.setCastShadows(
        renderable, instance->getMaterial()->getBlendingMode() == filament::BlendingMode::OPAQUE);
    transforms.setTransform(transforms.getInstance(part.entity), world);
    setShown(part, true);
    ++drawn_;
}

void SceneMirror::setShown(Part& part, bool shown) {
    showEntity(scene_, part.entity, part.shown, shown);
}

void SceneMirror::destroyParts(Entry& entry) {
    for (Part& part : entry.parts) {
        // Parts that were refused or not yet built have no entity. For the rest the order is
        // scene, components, then id; clearing the list also forgets refusals, so a new mesh is
        // tried afresh.
        if (part.entity.isNull()) continue;
        setShown(part, false);
        engine_.destroy(part.entity);
        utils::EntityManager::get().destroy(part.entity);
    }
    entry.parts.clear();
}

}  // namespace vz
