/*
 * Draws the engine's scene with Filament, between a view of what lies behind it and one of what
 * lies over it. create() probes the display and start() builds the parts, each on the ones before
 * it. renderFrame() then gathers the frame's quality, overlays and particles, leaves the frame out
 * if nothing changed, and otherwise brings the GPU side up to date before draw(). readPixels()
 * keeps no copy of a frame: it draws the last synced state again and waits for the bytes. The size
 * in quality_ is shared by the viewport, the camera's aspect and the readback buffer, so it
 * changes in apply() alone once the renderer is built.
 */
#include "render/filament/FilamentRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "render/filament/DisplayProbe.h"
#include "render/filament/GpuMeshes.h"
#include "render/filament/GpuTextures.h"
#include "render/filament/OverlayPass.h"
#include "render/filament/ParticleBuffers.h"
#include "render/filament/SceneLighting.h"
#include "render/filament/SceneMirror.h"
#include "render/filament/SurfaceMaterials.h"

namespace vz {

namespace {

using filament::math::float3;
using filament::math::float4;
using filament::math::mat4f;

// Flushes allowed while beginFrame refuses, before draw() gives the frame up.
constexpr int kFrameTries = 100;
// Rounds of flushing, and of drawing again, that readPixels() spends waiting for its bytes.
constexpr int kReadbackTries = 50;

// Mesa's software rasteriser advertises framebuffer fetch, and frames post-processed through it
// come out as garbage: hide the extension before the process's first GL context, the probe's.
void hideFramebufferFetch() {
    constexpr std::string_view kHide = "-GL_EXT_shader_framebuffer_fetch";
    const char* current = std::getenv("MESA_EXTENSION_OVERRIDE");
    std::string value = current ? current : "";
    // The variable outlives a renderer, so a second one finds the entry already there and does not
    // add it twice.
    if (value.find(kHide) != std::string::npos) return;
    // Appended after a space, so that overrides set by the user stay in force.
    value += value.empty() ? std::string(kHide) : " " + std::string(kHide);
    setenv("MESA_EXTENSION_OVERRIDE", value.c_str(), 1);
}

// Takes rotation and position only, so the object's scale does not reach the view. The half turn
// stands rightmost and acts first: Filament's forward (0, 0, -1) becomes (0, 0, 1), which the
// object's rotation then turns.
mat4f cameraMatrix(const Object& o) {
    const Quat q = o.rotation();
    const Vec3 p = o.position();
    // The platform's cameras look along their +Z, Filament's along -Z.
    return mat4f::translation(float3{p.x, p.y, p.z}) *
           mat4f(filament::math::quatf(q.w, q.x, q.y, q.z)) *
           mat4f::rotation(float(M_PI), float3{0, 1, 0});
}

}  // namespace

std::unique_ptr<FilamentRenderer> FilamentRenderer::create(const RenderTarget& target,
                                                           std::string& why) {
    hideFramebufferFetch();
    DisplayProbe::Result probe = DisplayProbe::run();
    if (!probe.error.empty()) return why = probe.error, nullptr;
    std::unique_ptr<FilamentRenderer> renderer(new FilamentRenderer(target, probe.device));
    // A failed start destroys the half-built renderer here, so the destructor has to cope with
    // parts that were never made.
    if (!renderer->start(why)) return nullptr;
    return renderer;
}

FilamentRenderer::FilamentRenderer(const RenderTarget& target, GraphicsDevice device)
    : target_(clamped(target)), device_(std::move(device)) {
    // The target's own size holds until a frame with a camera brings its settings.
    quality_.width = target_.width;
    quality_.height = target_.height;
}

bool FilamentRenderer::start(std::string& why) {
    engine_ = filament::Engine::create(filament::Engine::Backend::OPENGL);
    if (!engine_) return why = "the graphics engine did not start", false;
    if (!makeSwapChain(why)) return false;
    renderer_ = engine_->createRenderer();
    scene_ = engine_->createScene();
    textures_ = std::make_unique<GpuTextures>(*engine_);
    meshes_ = std::make_unique<GpuMeshes>(*engine_);
    materials_ = std::make_unique<SurfaceMaterials>(*engine_, *textures_);
    behind_ = std::make_unique<OverlayPass>(*engine_, *textures_, "behind");
    over_ = std::make_unique<OverlayPass>(*engine_, *textures_, "over");
    // In the post-processed scene: sRGB images and colours are converted as surfaces' are, and
    // labels seen from afar are filtered over their mipmaps.
    using Sampler = filament::TextureSampler;
    world_ = std::make_unique<QuadBatch>(
        *engine_, *textures_, *scene_, MaterialPackages::Kind::World, GpuTextures::Encoding::Srgb,
        Sampler(Sampler::MinFilter::LINEAR_MIPMAP_LINEAR, Sampler::MagFilter::LINEAR));
    particleBuffers_ = std::make_unique<ParticleBuffers>(*engine_, *textures_, *scene_);
    // Checked before the mirror and the view are made, so neither is built on materials that were
    // refused.
    if (!materials_->ready() || !behind_->ready() || !over_->ready() || !world_->ready() ||
        !particleBuffers_->ready())
        return why = "the embedded materials were refused", false;
    mirror_ = std::make_unique<SceneMirror>(*engine_, *scene_, *meshes_, *materials_);
    makeView();
    lighting_ = std::make_unique<SceneLighting>(*engine_, *scene_, *view_, *camera_);
    return true;
}

// Waits for the engine to finish its queue, then takes the parts down users first: the mirror
// before the meshes and materials it refers to, the materials and quad passes before the textures.
// The engine goes last, since each part was made from it.
FilamentRenderer::~FilamentRenderer() {
    if (!engine_) return;
    engine_->flushAndWait();
    mirror_.reset();
    particleBuffers_.reset();
    world_.reset();
    over_.reset();
    behind_.reset();
    materials_.reset();
    meshes_.reset();
    textures_.reset();
    lighting_.reset();
    // makeView() makes the camera along with the view, so one test covers both.
    if (view_) {
        engine_->destroyCameraComponent(cameraEntity_);
        utils::EntityManager::get().destroy(cameraEntity_);
        engine_->destroy(view_);
    }
    if (scene_) engine_->destroy(scene_);
    if (renderer_) engine_->destroy(renderer_);
    if (swapChain_) engine_->destroy(swapChain_);
    filament::Engine::destroy(&engine_);
}

// Blended over the frame's background colour and the canvases behind the scene; its light,
// exposure and tone curve are the lighting's.
void FilamentRenderer::makeView() {
    view_ = engine_->createView();
    cameraEntity_ = utils::EntityManager::get().create();
    camera_ = engine_->createCamera(cameraEntity_);
    view_->setName("scene");
    view_->setScene(scene_);
    view_->setCamera(camera_);
    // An opaque view would replace what the behind pass has already drawn.
    view_->setBlendMode(filament::View::BlendMode::TRANSLUCENT);
    view_->setDithering(filament::View::Dithering::NONE);
    apply(quality_);
}

void FilamentRenderer::renderFrame(Engine& engine) {
    const auto started = std::chrono::steady_clock::now();
    Camera* main = Camera::main(engine);
    // Without a camera the last quality stands, so closing a scene causes no resize.
    const FrameQuality quality =
        main ? QualitySettings::of(engine.display(), &main->object(), target_.width, target_.height)
             : quality_;
    const std::vector<OverlayQuad>* over = nullptr;
    std::span<const ParticleBatch> particles;
    if (main) {
        over = &overlays_.build(engine, engine.display());
        particles = particles_.build(engine, *main);
    }
    const bool skip = unchanged(engine, main, quality, over, particles);
    // Mirrored with or without a camera, so that a closed scene lets go of its renderables now.
    if (!skip) {
        // The ambient scale is read after the lighting's sync, so the materials get this frame's
        // value and not the last one's.
        lighting_->sync(engine, engine.log());
        materials_->setAmbientScale(lighting_->ambientScale());
        mirror_->sync(engine, engine.log());
    }
    if (main && !skip) {
        // Has to come first: aim() takes its aspect from quality_, and syncOverlays() reads the
        // viewport set here.
        apply(quality);
        aim(*main);
        shiftView(engine.display());
        syncOverlays(engine.display(), *main, *over);
        particleBuffers_->sync(particles, engine.log());
    }
    // Taken before draw(), so the figure covers gathering and syncing but not rendering.
    syncMilliseconds_ =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    const bool drawn = !skip && main && draw({});
    if (drawn) drawnOnce_ = true, ++framesDrawn_;
    // With no camera there is nothing to draw, and the changes count as dealt with. With one, a
    // failed draw leaves them pending.
    if (!skip && (drawn || !main)) changes_.drawn();  // otherwise the next frame tries again
    // Also in frames left out: what died since the last frame drawn is no longer drawn by it.
    materials_->sweep();
    meshes_->sweep();
    textures_->sweep();
    // Called even where draw() gave up, but not for a frame left out as unchanged.
    if (main && !skip) engine.renderHooks().cameraRendered(*main);
}

// Behind everything, a flat quad of the camera's background colour over the whole display.
void FilamentRenderer::syncOverlays(const Display& display, const Camera& camera,
                                    const std::vector<OverlayQuad>& over) {
    // The background is made opaque whatever alpha the camera's colour carries.
    Color background = camera.backgroundColor;
    background.a = 1;
    // assign drops the last frame's quads and puts the background first, ahead of the canvases
    // added below.
    behindQuads_.assign(
        1, {{{0, 0}, {float(display.width()), float(display.height())}}, background, nullptr});
    const std::vector<OverlayQuad>& behind = overlays_.behindScene();
    behindQuads_.insert(behindQuads_.end(), behind.begin(), behind.end());
    behind_->sync(behindQuads_, display, view_->getViewport());
    over_->sync(over, display, view_->getViewport());
    syncWorldQuads();
}

void FilamentRenderer::syncWorldQuads() {
    worldQuads_.clear();
    for (const WorldQuad& q : overlays_.worldQuads()) {
        // These quads pass through the scene's tone curve, so their colour is given in linear
        // light; alpha is not a colour and goes through as it is.
        const float3 rgb = SurfaceMaterials::linear(q.color);
        QuadBatch::Quad& out = worldQuads_.emplace_back(
            QuadBatch::Quad{{}, {rgb.x, rgb.y, rgb.z, q.color.a}, q.image.get()});
        for (size_t i = 0; i < 4; ++i)
            out.corners[i] = float3{q.corners[i].x, q.corners[i].y, q.corners[i].z};
    }
    world_->sync(worldQuads_);
}

void FilamentRenderer::apply(const FrameQuality& q) {
    // Compared before quality_ is overwritten, or a resize would never show.
    const bool resized = q.width != quality_.width || q.height != quality_.height;
    quality_ = q;
    // Only a target without a window gets a new swap chain here.
    if (resized && swapChain_ && !target_.nativeWindow) {
        detach();
        std::string why;
        // Logged instead of returned, since apply() has no result; draw() returns false for as
        // long as there is no swap chain.
        if (!makeSwapChain(why) && target_.log) target_.log->error("renderer: " + why);
    }
    view_->setViewport({0, 0, uint32_t(q.width), uint32_t(q.height)});
    view_->setSampleCount(q.samples);
    view_->setAntiAliasing(q.fxaa ? filament::View::AntiAliasing::FXAA
                                  : filament::View::AntiAliasing::NONE);
    filament::View::TemporalAntiAliasingOptions temporal;
    temporal.enabled = q.temporal;
    view_->setTemporalAntiAliasingOptions(temporal);
}

void FilamentRenderer::aim(const Camera& camera) {
    const double aspect = double(quality_.width) / double(quality_.height);
    // A perspective projection needs a near plane above zero and a far plane beyond it: 0 and 0
    // become 0.0001 and 0.0002.
    const double nearClip = std::max(double(camera.nearClip), 1e-4);
    const double farClip = std::max(double(camera.farClip), nearClip * 2);
    camera_->setProjection(double(camera.verticalFieldOfView(float(aspect))), aspect, nearClip,
                           farClip, filament::Camera::Fov::VERTICAL);
    camera_->setModelMatrix(cameraMatrix(camera.object()));
}

// The camera's shift counts in widths and heights of the viewport.
void FilamentRenderer::shiftView(const Display& display) {
    // Divided by the display's size, so 96 on a display 1920 wide becomes 0.05; the floor of 1
    // avoids dividing by zero.
    const Vec2 shift = viewShift();
    camera_->setShift({double(shift.x) / std::max(display.width(), 1),
                       double(shift.y) / std::max(display.height(), 1)});
}

// Renders whatever the last sync left in the views, which is why readPixels() can call it again
// for the same picture. False means that no frame was begun.
bool FilamentRenderer::draw(const std::shared_ptr<Readback>& readback) const {
    if (!swapChain_) return false;
    for (int tries = 0; !renderer_->beginFrame(swapChain_); ++tries) {
        if (tries == kFrameTries) return false;
        engine_->flushAndWait();  // the engine is behind: let it catch up rather than skip
    }
    // The order of these calls is the order of painting, each view blending over the ones before.
    renderer_->render(&behind_->view());
    renderer_->render(view_);
    if (!over_->empty()) renderer_->render(&over_->view());
    if (readback) {
        // The engine owns a share of the buffer until it has written it, however late.
        auto* held = new std::shared_ptr<Readback>(readback);
        // Has to sit after the views are rendered and before endFrame(), while the frame is still
        // open.
        renderer_->readPixels(
            0, 0, uint32_t(quality_.width), uint32_t(quality_.height),
            filament::backend::PixelBufferDescriptor(
                readback->rgba.data(), readback->rgba.size(),
                filament::backend::PixelDataFormat::RGBA, filament::backend::PixelDataType::UBYTE,
                [](void*, size_t, void* user) {
                    // Frees only the engine's share: if readPixels() has stopped waiting, this is
                    // the last one and the buffer goes with it.
                    auto* share = static_cast<std::shared_ptr<Readback>*>(user);
                    (*share)->done = true;
                    delete share;
                },
                held));
    }
    renderer_->endFrame();
    return true;
}

Pixels FilamentRenderer::readPixels() const {
    Pixels out;
    if (!swapChain_) return out.error = "no surface attached", out;
    if (!drawnOnce_) return out.error = "no frame rendered", out;
    auto readback = std::make_shared<Readback>();
    // Four bytes a pixel, 8,294,400 for 1920 x 1080, multiplied as size_t so that a large frame
    // does not overflow int.
    readback->rgba.resize(size_t(quality_.width) * size_t(quality_.height) * 4);
    if (!draw(readback)) return out.error = "the frame could not be drawn again", out;
    for (int tries = 0; !readback->done && tries < kReadbackTries; ++tries) {
        engine_->flushAndWait();
        if (!readback->done) draw({});  // the pixels may be handed over a frame later
    }
    // Giving up here leaves the buffer alive through the engine's share, so a late write still
    // lands in valid memory.
    if (!readback->done) return out.error = "the frame's pixels did not arrive", out;
    out.width = quality_.width;
    out.height = quality_.height;
    // Shares ownership of the whole Readback while pointing at its bytes, so the pixels are handed
    // out without a copy.
    out.data = std::shared_ptr<const uint8_t[]>(readback, readback->rgba.data());
    return out;
}

// Like the methods below, it relies on parts made in start(), which create() requires to succeed
// before it hands a renderer out.
size_t FilamentRenderer::drawnRenderables() const {
    return mirror_->drawn();
}

size_t FilamentRenderer::drawnParticleSystems() const {
    return particleBuffers_->shown();
}

void FilamentRenderer::capUploadBudget(uint64_t bytes) {
    meshes_->capBudget(bytes);
}

uint64_t FilamentRenderer::uploadedBytes(const std::filesystem::path& package) const {
    return meshes_->uploaded(package);
}

}  // namespace vz
