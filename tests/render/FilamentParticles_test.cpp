// Particle sprites drawn by the Filament renderer at 320 x 180, headless: a radar-like cone in
// front of the camera matches the committed picture, shows where it is emitted, and leaves once
// stopped and faded. These need an X display (see support/renderer_required.h).
#ifdef VZ_RENDER_FILAMENT

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/particles.h"
#include "platform/texture.h"
#include "render/Snapshot.h"
#include "render/filament/FilamentRenderer.h"
#include "support/core_fixture.h"
#include "support/image_compare.h"
#include "support/renderer_required.h"

namespace {

namespace fs = std::filesystem;
using vztest::ImageRegion;

constexpr float kDt = 1.0f / 30;
constexpr int kWidth = 320, kHeight = 180;
constexpr vztest::ImageTolerance kSameLook{24, 0.02};
// The left third of the frame, where the cone is; the right third stays empty.
constexpr ImageRegion kCone{0, 0, kWidth / 3, kHeight};
constexpr ImageRegion kEmpty{kWidth * 2 / 3, 0, kWidth / 3, kHeight};

class FilamentParticlesTest : public vztest::CoreTest {
  protected:
    void SetUp() override {
        std::string why;
        auto renderer = vz::FilamentRenderer::create({nullptr, kWidth, kHeight}, why);
        if (!renderer) VZ_NEEDS_RENDERER("no renderer here: " + why);
        renderer_ = renderer.get();
        camera.backgroundColor = vz::Color::black();
        // Off to the left of the view (the screen's left is the camera's +X), pointing up.
        fx.object().setLocalPosition({2.2f, -1.2f, 6});
        fx.object().setLocalEulerAngles({-90, 0, 0});
        fx.playOnAwake = false;
        fx.emissionRate = 60;
        fx.startLifetime = 1;
        fx.startSpeed = 2;
        fx.startSize = 0.3f;
        fx.endSize = 2;
        fx.startColor = {0.2f, 0.8f, 1, 1};
        fx.endColor = {1, 1, 1, 0};
        fx.blendMode = vz::ParticleBlend::Additive;
        viewer.setRenderer(std::move(renderer));
        viewer.step(kDt);
    }
    vz::Pixels frame() {
        vz::Pixels pixels = renderer_->readPixels();
        EXPECT_EQ(pixels.error, "");
        return pixels;
    }
    long long changed(const vz::Pixels& a, const vz::Pixels& b, ImageRegion region) {
        const vztest::ImageDiff diff = vztest::compareImages(a, b, 24, region);
        EXPECT_EQ(diff.error, "");
        return diff.differing;
    }

    vz::Camera& camera = make("Camera").addComponent<vz::Camera>();
    vz::ParticleSystem& fx = make("Radar").addComponent<vz::ParticleSystem>();
    vz::FilamentRenderer* renderer_ = nullptr;
};

TEST_F(FilamentParticlesTest, ACloudShowsWhereItIsEmittedAndLeavesOnceStopped) {
    const vz::Pixels before = frame();
    fx.play();
    steps(30, kDt);
    const vz::Pixels playing = frame();
    EXPECT_EQ(renderer_->drawnParticleSystems(), 1u);
    EXPECT_EQ(renderer_->drawnParticleSprites(), fx.particleCount());
    EXPECT_GE(changed(before, playing, kCone), 400);
    EXPECT_EQ(changed(before, playing, kEmpty), 0);

    const fs::path written = fs::path(::testing::TempDir()) / "particles_cone.actual.png";
    EXPECT_EQ(vz::writePng(playing, written), "");
    EXPECT_TRUE(vztest::imagesMatch(
        vztest::loadImage(fs::path(VZ_SOURCE_DIR) / "tests/render/reference/particles_cone.png"),
        playing, kSameLook, fs::path(::testing::TempDir()) / "particles_cone.diff.png"))
        << "this frame: " << written;

    fx.stop();
    steps(40, kDt);  // past the lifetime
    EXPECT_EQ(renderer_->drawnParticleSystems(), 0u);
    EXPECT_EQ(changed(before, frame(), {0, 0, kWidth, kHeight}), 0);
    EXPECT_TRUE(errors().empty());
}

// Added light brightens: where the scene is empty, the sprites' dark texels must not hide the
// background behind the scene as boxes. (The tint may shift a pixel's hue, not darken it.)
TEST_F(FilamentParticlesTest, AnAddedCloudDarkensNothingBehindIt) {
    // Opaque: a white square in the middle of black, as images without alpha come.
    std::vector<uint8_t> rgba(16 * 16 * 4, 0);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        const size_t x = i / 4 % 16, y = i / 64;
        const uint8_t v = x >= 5 && x < 11 && y >= 5 && y < 11 ? 255 : 0;
        rgba[i] = rgba[i + 1] = rgba[i + 2] = v;
        rgba[i + 3] = 255;
    }
    const auto image = vz::Texture::fromPixels("Square", 16, 16, std::move(rgba));
    fx.texture = image.get();
    camera.backgroundColor = {0.5f, 0.5f, 0.5f, 1};
    steps(1, kDt);
    const vz::Pixels before = frame();
    fx.play();
    steps(30, kDt);
    const vz::Pixels after = frame();
    EXPECT_GE(changed(before, after, kCone), 300);
    long long darker = 0;
    const auto a = before.rgba(), b = after.rgba();
    for (size_t i = 0; i < a.size(); i += 4)
        if (b[i] + b[i + 1] + b[i + 2] < a[i] + a[i + 1] + a[i + 2] - 12) ++darker;
    EXPECT_EQ(darker, 0);
}

// Blended over what is behind rather than added to it, the cloud shows as well.
TEST_F(FilamentParticlesTest, AlphaBlendingDrawsTheCloudToo) {
    const vz::Pixels before = frame();
    fx.blendMode = vz::ParticleBlend::Alpha;
    fx.play();
    steps(30, kDt);
    EXPECT_GE(changed(before, frame(), kCone), 400);
}

}  // namespace

#endif  // VZ_RENDER_FILAMENT
