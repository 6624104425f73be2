#pragma once
// Whether a frame would draw anything other than the last frame drawn. Each frame builds a flat
// record of everything a renderer reads to draw (the renderables with their world transforms,
// meshes and material values, the camera, the interface and world-space quads, the particle
// sprites, and whatever the backend adds of its own: output size, quality) and compares it,
// byte for byte, with the record of the last frame drawn. Comparing the inputs themselves
// rather than trusting setters to report changes means that no way of changing the scene can
// be missed: a missed change would freeze the picture.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

#include "platform/math.h"

namespace vz {

class Camera;
class Engine;
class Environment;
class Light;
class MeshRenderer;
class Object;
struct OverlayQuad;
struct ParticleBatch;
class Texture;
struct WorldQuad;

class FrameChanges {
  public:
    // Starts this frame's record.
    void begin();

    // A plain value: an integer, a float, an enumeration or a pointer.
    template <typename T>
    requires std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_pointer_v<T>
    void add(T value) {
        const auto* bytes = reinterpret_cast<const std::byte*>(&value);
        now_.insert(now_.end(), bytes, bytes + sizeof value);
    }
    void add(Vec3 v);
    void add(Quat q);
    void add(Color c);
    // Something known by its address: the address is not reused by another while the record
    // that names it lives.
    void addIdentity(std::shared_ptr<const void> owner);

    // Every enabled mesh renderer on an object active in the hierarchy, in scene order: its
    // world transform, its mesh and each material slot with every property value.
    void addScene(const Engine& engine);
    // The camera that draws, or none.
    void addCamera(const Camera* camera);
    void addOverlays(std::span<const OverlayQuad> quads);
    void addWorldQuads(std::span<const WorldQuad> quads);
    void addParticles(std::span<const ParticleBatch> batches);

    // Whether this frame's record differs from the last frame drawn; always true after forget().
    bool changed() const;
    // This frame has been drawn: its record is the one the next frames are compared with.
    void drawn();
    // The next frame is drawn whatever it holds (a new target, a picture that may be lost).
    void forget() { haveDrawn_ = false; }

  private:
    struct Affine;
    void addTexture(const Texture* texture);
    void visit(const Object& object, const Affine& parent);
    void addRenderer(const MeshRenderer& renderer, const Affine& world);
    void addLight(const Light& light, const Affine& world);
    void addEnvironment(const Environment& environment);

    std::vector<std::byte> now_, drawn_;
    std::vector<std::shared_ptr<const void>> heldNow_, heldDrawn_;
    bool haveDrawn_ = false;
};

}  // namespace vz
