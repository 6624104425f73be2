/*
 * Emits particle clouds in front of a tilted camera and checks the sprites built from them: four
 * corners in the screen plane, a colour, and one batch for each system that has something to draw.
 * Particles whose place, size or colour is not a finite number are dropped, and a budget caps the
 * sprites of a frame. Most tests call build() themselves; one lets the viewer step a NullRenderer,
 * which counts the sprites. The soft dot image is checked on its own.
 */
#include "render/ParticleSprites.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/camera.h"
#include "platform/particles.h"
#include "render/NullRenderer.h"
#include "support/core_fixture.h"

namespace {

using vz::ParticleSystem;
using vz::Vec3;

class ParticleSpritesTest : public vztest::CoreTest {
  protected:
    ParticleSpritesTest() {
        // Moved and turned about all three axes, so that sprites laid along the world axes would
        // not pass.
        eye.setLocalPosition({1, 2, 3});
        eye.setLocalEulerAngles({25, -60, 10});
    }
    // A still cloud of count particles of size 0.4, emitted at once.
    ParticleSystem& cloud(const char* name, int count) {
        auto& s = make(name).addComponent<ParticleSystem>();
        s.playOnAwake = false;
        s.emissionRate = 0;
        s.burstCount = count;
        s.maxParticles = count;
        s.startSpeed = 0;
        s.startSize = 0.4f;
        s.shape = vz::ParticleShape::Sphere;
        s.object().setLocalPosition({0, 0, 6});
        // Most tests build sprites without stepping a frame, so they need the burst to be there
        // once play() returns.
        s.play();
        return s;
    }

    // Declared before camera, which is initialised from it; members are set up in this order.
    vz::Object& eye = make("Camera");
    vz::Camera& camera = eye.addComponent<vz::Camera>();
    vz::ParticleSprites sprites;
};

TEST_F(ParticleSpritesTest, SpritesLieInTheScreenPlaneAroundTheirParticles) {
    ParticleSystem& fx = cloud("Fx", 20);
    // Set after cloud() has called play(), yet expected on every sprite.
    fx.startColor = {1, 0, 0, 0.5f};
    const auto batches = sprites.build(engine(), camera);
    ASSERT_EQ(batches.size(), 1u);
    ASSERT_EQ(batches[0].sprites.size(), 20u);
    EXPECT_EQ(batches[0].system, &fx);
    // Right on the screen is the opposite of the camera's right vector here. The corners go from
    // c[0] across to c[1], then up to c[2], with c[3] above c[0].
    const Vec3 screenRight = -eye.right();
    for (size_t i = 0; i < 20; ++i) {
        const vz::ParticleSprite& s = batches[0].sprites[i];
        const auto& c = s.corners;
        EXPECT_EQ(c[1] - c[0], screenRight * 0.4f);
        EXPECT_EQ(c[2] - c[1], eye.up() * 0.4f);
        EXPECT_EQ(c[3] - c[0], eye.up() * 0.4f);
        EXPECT_EQ((c[0] + c[2]) * 0.5f, fx.worldPosition(fx.particles()[i]));
        EXPECT_EQ(s.color, (vz::Color{1, 0, 0, 0.5f}));
    }
}

TEST_F(ParticleSpritesTest, OnlyLiveParticlesOfReachedSystemsAreDrawn) {
    ParticleSystem& shown = cloud("Shown", 3);
    cloud("Disabled", 4).setEnabled(false);
    ParticleSystem& hidden = cloud("Hidden", 5);
    // Hidden has already played when it moves under this inactive object, so it is left out for
    // its parent, not for want of particles.
    make("Holder").setActive(false);
    hidden.object().setParent(scene.find("Holder"));
    make("Idle").addComponent<ParticleSystem>().playOnAwake = false;
    const auto batches = sprites.build(engine(), camera);
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].system, &shown);
    EXPECT_EQ(sprites.spriteCount(), 3u);
}

TEST_F(ParticleSpritesTest, ParticlesOutOfAllRangeAreLeftOut) {
    // Flown past the float range.
    ParticleSystem& lost = cloud("Lost", 3);
    lost.stop();
    steps(1, 10);
    // After the 2 s step the distance is 3e38 * 2 = 6e38, past the largest float of about 3.4e38,
    // so the position becomes infinite.
    lost.startSpeed = 3e38f;
    lost.shape = vz::ParticleShape::Edge;  // straight along +Z
    lost.play();
    steps(1, 2);
    ASSERT_EQ(lost.particleCount(), 3u);
    cloud("Huge", 3).startSize = std::numeric_limits<float>::infinity();
    ParticleSystem& dim = cloud("Dim", 3);
    // NaN compares false with everything, so a plain test for alpha <= 0 would let it through.
    dim.startColor.a = std::numeric_limits<float>::quiet_NaN();
    sprites.build(engine(), camera);
    EXPECT_EQ(sprites.spriteCount(), 0u);
}

TEST_F(ParticleSpritesTest, TheFrameBudgetCutsTheLastSystemAndSaysSoOnce) {
    cloud("First", 60000);
    cloud("Second", 60000);
    for (int frame = 0; frame < 2; ++frame) {
        const auto batches = sprites.build(engine(), camera);
        ASSERT_EQ(batches.size(), 2u);
        // 100000 - 60000 leaves 40000 for the second system; the first is drawn whole.
        EXPECT_EQ(batches[1].sprites.size(), vz::ParticleSprites::kSpriteBudget - 60000);
    }
    EXPECT_EQ(sprites.spriteCount(), vz::ParticleSprites::kSpriteBudget);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0],
              "renderer: particle system \"Second\": 60000 sprites would pass the frame's 100000 "
              "sprite budget; drawn in part");
}

TEST_F(ParticleSpritesTest, TheNullRendererCountsTheSpritesOfTheMainCamera) {
    cloud("Fx", 7);
    auto renderer = std::make_unique<vz::NullRenderer>(vz::RenderTarget{});
    // Taken before the move: the pointer changes hands but the renderer stays where it is.
    vz::NullRenderer& null = *renderer;
    viewer.setRenderer(std::move(renderer));
    viewer.step(0.02f);
    EXPECT_EQ(null.particleSprites(), 7u);
    camera.setEnabled(false);
    viewer.step(0.02f);
    // Without an enabled camera the second step adds no render.
    EXPECT_EQ(null.renders(), 1);
}

TEST(ParticleSoftDot, IsOpaqueInTheMiddleAndClearAtTheRim) {
    const vz::Pixels& dot = vz::ParticleSprites::softDot();
    ASSERT_EQ(dot.width, 32);
    // The fourth byte of a pixel is its alpha: (16, 16) is pixel 528, so byte 2115.
    auto alpha = [&](int x, int y) { return dot.rgba()[size_t(y * 32 + x) * 4 + 3]; };
    EXPECT_GT(alpha(16, 16), 220);
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(0, 16), 0);
}

}  // namespace
