#pragma once
// The renderer on Filament (OpenGL through GLX): a native X11 window or a headless pbuffer. Each
// frame it mirrors the platform scene, applies the display settings and the main camera, draws,
// and reports the main camera's render. readPixels draws the last frame again and reads it back.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "render/FrameChanges.h"
#include "render/OverlayBuilder.h"
#include "render/ParticleSprites.h"
#include "render/Renderer.h"
#include "render/filament/FilamentHeaders.h"
#include "render/filament/QuadBatch.h"
#include "render/filament/QualitySettings.h"

namespace vz {

class Camera;
class GpuMeshes;
class GpuTextures;
class OverlayPass;
class ParticleBuffers;
class SceneLighting;
class SceneMirror;
class SurfaceMaterials;

class FilamentRenderer : public Renderer {
  public:
    // Null, with why, when there is no usable X display or the engine does not start.
    static std::unique_ptr<FilamentRenderer> create(const RenderTarget& target, std::string& why);
    FilamentRenderer(const FilamentRenderer&) = delete;
    FilamentRenderer& operator=(const FilamentRenderer&) = delete;
    ~FilamentRenderer() override;

    void renderFrame(Engine& engine) override;
    Pixels readPixels() const override;
    GraphicsDevice device() const override { return device_; }
    bool setTarget(const RenderTarget& target, std::string& why) override;
    void detach() override;
    void drawNextFrame() override { changes_.forget(); }

    // Frames drawn so far; frames in which nothing drawn changed are left out.
    uint64_t framesDrawn() const { return framesDrawn_; }
    // Renderables drawn by the last frame.
    size_t drawnRenderables() const;
    // The environment and lights of the last frame.
    const SceneLighting& lighting() const { return *lighting_; }
    // Particle systems and sprites drawn by the last frame.
    size_t drawnParticleSystems() const;
    size_t drawnParticleSprites() const { return particles_.spriteCount(); }
    // Holds every package's budget for the vertices and indices uploaded from its meshes to at
    // most bytes (tests use a small one), and what is uploaded for a package's live meshes.
    void capUploadBudget(uint64_t bytes);
    uint64_t uploadedBytes(const std::filesystem::path& package) const;
    // The viewer's own work in the last frame: settings, camera and scene mirroring.
    double lastSyncMilliseconds() const { return syncMilliseconds_; }
    // Waits until the engine has drawn every frame handed to it.
    void finish() const { engine_->flushAndWait(); }

  private:
    FilamentRenderer(const RenderTarget& target, GraphicsDevice device);
    // Within the output sizes QualitySettings gives; a headless image needs a pixel each way.
    static RenderTarget clamped(RenderTarget target);
    bool start(std::string& why);
    // For the target: its window, or a headless image as large as the output.
    bool makeSwapChain(std::string& why);
    void makeView();
    void apply(const FrameQuality& quality);
    void aim(const Camera& camera);
    void shiftView(const Display& display);
    // Whether this frame draws what the last one drawn did, and may be left out: never while
    // detached or while a listener wants frames.
    bool unchanged(Engine& engine, const Camera* main, const FrameQuality& quality,
                   const std::vector<OverlayQuad>* over, std::span<const ParticleBatch> particles);
    void syncOverlays(const Display& display, const Camera& camera,
                      const std::vector<OverlayQuad>& over);
    void syncWorldQuads();
    struct Readback {
        std::vector<uint8_t> rgba;
        std::atomic<bool> done{false};
    };

    // Draws the views, reading the frame back when asked; false when no frame could begin.
    bool draw(const std::shared_ptr<Readback>& readback) const;

    RenderTarget target_;
    GraphicsDevice device_;
    filament::Engine* engine_ = nullptr;
    filament::SwapChain* swapChain_ = nullptr;
    filament::Renderer* renderer_ = nullptr;
    filament::Scene* scene_ = nullptr;
    filament::View* view_ = nullptr;
    filament::Camera* camera_ = nullptr;
    utils::Entity cameraEntity_;
    std::unique_ptr<SceneLighting> lighting_;
    std::unique_ptr<GpuTextures> textures_;
    std::unique_ptr<GpuMeshes> meshes_;
    std::unique_ptr<SurfaceMaterials> materials_;
    std::unique_ptr<SceneMirror> mirror_;
    OverlayBuilder overlays_;
    std::vector<OverlayQuad> behindQuads_;  // the background colour, then the canvases behind
    std::unique_ptr<OverlayPass> behind_;
    std::unique_ptr<OverlayPass> over_;  // the others
    std::unique_ptr<QuadBatch> world_;   // the world-space canvases, in the scene
    std::vector<QuadBatch::Quad> worldQuads_;
    ParticleSprites particles_;
    std::unique_ptr<ParticleBuffers> particleBuffers_;  // in the scene
    FrameQuality quality_;
    FrameChanges changes_;  // what the last frame drawn held
    bool drawnOnce_ = false;
    uint64_t framesDrawn_ = 0;
    double syncMilliseconds_ = 0;
};

}  // namespace vz
