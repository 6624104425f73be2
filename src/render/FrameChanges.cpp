/*
 * Turns a frame's inputs into a byte vector and compares it with the vector of the last frame
 * drawn. A frame runs begin(), the add functions, then changed(), with drawn() once it has been
 * drawn; the adds must come in the same order each frame, since order is part of the record. The
 * scene walk composes world transforms on the way down and passes renderers, lights and
 * environments to their own add functions. Beside the bytes runs a list of shared owners, which
 * travels with its record through the swap in drawn().
 */
#include "render/FrameChanges.h"

#include <algorithm>
#include <variant>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/environment.h"
#include "platform/light.h"
#include "platform/material.h"
#include "platform/mesh_renderer.h"
#include "platform/scene.h"
#include "render/OverlayBuilder.h"
#include "render/ParticleSprites.h"

namespace vz {

namespace {

// Marks where one kind of entry starts, so that entries of different kinds never read alike.
enum class Tag : uint8_t {
    Renderer,
    Slot,
    Property,
    Light,
    Environment,
    Camera,
    NoCamera,
    Overlay,
    World,
    Particles
};

}  // namespace

// A world transform as composed down the hierarchy: columns of the linear part, then the
// translation.
struct FrameChanges::Affine {
    Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1}, t;

    Vec3 apply(Vec3 v) const { return x * v.x + y * v.y + z * v.z; }
    // This transform, then the object's local translation, rotation and scale.
    Affine then(const Object& o) const {
        const Quat q = o.localRotation();
        const Vec3 s = o.localScale();
        // Scaling each axis before rotating it gives the object's own columns, which the parent's
        // linear part then maps. Plain columns also hold the shear that a rotated child gets under
        // an unevenly scaled parent, which a rotation and a scale could not. Under an unrotated
        // parent scaled by 2 at x = 1, a local x of 3 lands at 2 * 3 + 1 = 7.
        Affine out;
        out.x = apply(q * Vec3{s.x, 0, 0});
        out.y = apply(q * Vec3{0, s.y, 0});
        out.z = apply(q * Vec3{0, 0, s.z});
        out.t = apply(o.localPosition()) + t;
        return out;
    }
};

void FrameChanges::begin() {
    now_.clear();
    heldNow_.clear();
}

void FrameChanges::add(Vec3 v) {
    add(v.x), add(v.y), add(v.z);
}

void FrameChanges::add(Quat q) {
    add(q.x), add(q.y), add(q.z), add(q.w);
}

void FrameChanges::add(Color c) {
    add(c.r), add(c.g), add(c.b), add(c.a);
}

void FrameChanges::addIdentity(std::shared_ptr<const void> owner) {
    // The address is written before the move below empties owner. A null owner still writes its
    // null pointer, so losing a mesh or texture shows as a change.
    add(owner.get());
    if (owner) heldNow_.push_back(std::move(owner));
}

void FrameChanges::addTexture(const Texture* texture) {
    addIdentity(texture ? texture->lifeToken() : nullptr);
    if (!texture) return;
    const Texture::Sampler& s = texture->sampler;
    add(s.magFilter), add(s.minFilter), add(s.wrapS), add(s.wrapT);
}

void FrameChanges::addScene(const Engine& engine) {
    for (const auto& scene : engine.scenes())
        for (const Object* root : scene->roots()) visit(*root, Affine{});
}

void FrameChanges::visit(const Object& object, const Affine& parent) {
    // An inactive object takes its whole subtree out of the record, so hiding something drawn
    // shortens the record and is noticed.
    if (!object.activeSelf()) return;
    const Affine world = parent.then(object);
    for (const auto& component : object.components()) {
        // Only the components of an object being destroyed are skipped; the walk still goes on to
        // its children.
        if (!component->enabled() || object.destroying()) continue;
        if (const auto* renderer = dynamic_cast<const MeshRenderer*>(component.get()))
            addRenderer(*renderer, world);
        else if (const auto* light = dynamic_cast<const Light*>(component.get()))
            addLight(*light, world);
        else if (const auto* environment = dynamic_cast<const Environment*>(component.get()))
            addEnvironment(*environment);
    }
    for (const Object* child : object.children()) visit(*child, world);
}

void FrameChanges::addRenderer(const MeshRenderer& renderer, const Affine& world) {
    add(Tag::Renderer);
    add(world.x), add(world.y), add(world.z), add(world.t);
    const Mesh* mesh = renderer.mesh.get();
    addIdentity(mesh ? mesh->lifeToken() : nullptr);
    for (const Ref<Material>& slot : renderer.materials) {
        add(Tag::Slot);
        const Material* material = slot.get();
        addIdentity(material ? material->lifeToken() : nullptr);
        if (!material) continue;
        for (const auto& [name, value] : material->properties()) {
            add(Tag::Property);
            // The length goes ahead of the characters, so that the end of a name cannot be
            // mistaken for the start of its value.
            add(name.size());
            const auto* bytes = reinterpret_cast<const std::byte*>(name.data());
            now_.insert(now_.end(), bytes, bytes + name.size());
            add(value.index());
            if (const Color* c = std::get_if<Color>(&value)) add(*c);
            if (const float* f = std::get_if<float>(&value)) add(*f);
            if (const auto* t = std::get_if<std::shared_ptr<Texture>>(&value)) addTexture(t->get());
        }
    }
}

// The scene's lights are drawn from their pose and every field.
void FrameChanges::addLight(const Light& light, const Affine& world) {
    add(Tag::Light);
    add(&light);
    add(world.x), add(world.y), add(world.z), add(world.t);
    add(light.type), add(light.color), add(light.intensity), add(light.range);
    add(light.innerConeAngle), add(light.outerConeAngle), add(light.castShadows);
}

void FrameChanges::addEnvironment(const Environment& environment) {
    add(Tag::Environment);
    add(&environment);
    add(environment.intensity), add(environment.exposure), add(environment.skybox);
}

void FrameChanges::addCamera(const Camera* camera) {
    if (!camera) return add(Tag::NoCamera);
    add(Tag::Camera);
    add(camera);
    add(camera->object().position());
    add(camera->object().rotation());
    add(camera->fieldOfView), add(camera->nearClip), add(camera->farClip);
    add(camera->backgroundColor);
}

void FrameChanges::addOverlays(std::span<const OverlayQuad> quads) {
    add(Tag::Overlay);
    add(quads.size());
    for (const OverlayQuad& q : quads) {
        add(q.rect.min.x), add(q.rect.min.y), add(q.rect.max.x), add(q.rect.max.y);
        add(q.color);
        addIdentity(q.image);
    }
}

void FrameChanges::addWorldQuads(std::span<const WorldQuad> quads) {
    add(Tag::World);
    add(quads.size());
    for (const WorldQuad& q : quads) {
        for (const Vec3& corner : q.corners) add(corner);
        add(q.color);
        addIdentity(q.image);
    }
}

void FrameChanges::addParticles(std::span<const ParticleBatch> batches) {
    add(Tag::Particles);
    add(batches.size());
    for (const ParticleBatch& b : batches) {
        add(b.system);
        add(b.blend);
        addTexture(b.texture);
        // The count fixes where this batch's sprites end and the next batch begins.
        add(b.sprites.size());
        for (const ParticleSprite& s : b.sprites) {
            for (const Vec3& corner : s.corners) add(corner);
            add(s.color);
        }
    }
}

bool FrameChanges::changed() const {
    // Bytes are compared, not numbers: a NaN with the same bits counts as unchanged, while 0.0
    // becoming -0.0 counts as a change.
    return !haveDrawn_ || now_ != drawn_;
}

void FrameChanges::drawn() {
    // Swapping keeps both buffers for reuse instead of copying. The older record and its owners
    // stay in now_ and heldNow_ until begin() clears them, so begin() has to precede the next
    // frame's adds.
    std::swap(now_, drawn_);
    std::swap(heldNow_, heldDrawn_);
    haveDrawn_ = true;
}

}  // namespace vz
