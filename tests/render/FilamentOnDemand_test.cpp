// Frames in which nothing drawn changed are left out: the engine's own frame goes on, no render
// is reported, and the next change, or a pending render-count request, draws again. These need
// an X display (./vz test starts Xvfb; see support/renderer_required.h).
#ifdef VZ_RENDER_FILAMENT

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/time.h"
#include "support/image_compare.h"
#include "support/sample_picture.h"

namespace {

constexpr float kDt = 1.0f / 30;
constexpr int kWidth = 320, kHeight = 180;

class FilamentOnDemandTest : public vztest::SamplePictureTest {
  protected:
    void SetUp() override {
        open("Gen2Showroom", kWidth, kHeight, kDt);
        if (!renderer_) return;
        fastForward(2);  // past the intro
        viewer.step(kDt);
        vz::Camera* main = vz::Camera::main(viewer.engine());
        ASSERT_NE(main, nullptr);
        viewer.engine().renderHooks().add(*main, [this](vz::Camera&) { ++reported_; });
    }

    // Frames drawn and renders reported so far.
    struct Drawn {
        uint64_t frames = 0;
        int reported = 0;
        Drawn operator-(const Drawn& o) const { return {frames - o.frames, reported - o.reported}; }
    };
    Drawn drawnSoFar() const { return {renderer_->framesDrawn(), reported_}; }
    // What was drawn while frames engine frames ran.
    Drawn drawnOver(int frames) {
        const Drawn before = drawnSoFar();
        for (int i = 0; i < frames; ++i) viewer.step(kDt);
        return drawnSoFar() - before;
    }

    int reported_ = 0;
};

TEST_F(FilamentOnDemandTest, AStillSceneDrawsNothingWhileItsFramesRun) {
    const int64_t frameBefore = viewer.engine().time().frameCount;
    const Drawn drawn = drawnOver(100);
    EXPECT_EQ(drawn.frames, 0u);
    EXPECT_EQ(drawn.reported, 0);
    EXPECT_EQ(viewer.engine().time().frameCount, frameBefore + 100);
}

struct Wake {
    std::string name;
    std::function<void(vz::Viewer&)> act;
};

void PrintTo(const Wake& w, std::ostream* out) {
    *out << w.name;
}

class FilamentWakeTest : public FilamentOnDemandTest, public ::testing::WithParamInterface<Wake> {};

// Each is drawn, reported as a render, and once it has played out the scene is still again.
TEST_P(FilamentWakeTest, DrawsAgainAndThenRests) {
    ASSERT_EQ(drawnOver(10).frames, 0u);
    const Drawn before = drawnSoFar();
    GetParam().act(viewer);
    drawnOver(100);
    const Drawn woken = drawnSoFar() - before;
    EXPECT_GT(woken.frames, 0u);
    EXPECT_EQ(woken.reported, int(woken.frames));
    EXPECT_EQ(drawnOver(10).frames, 0u);
}

// A drag across the view in steps, one a frame, as the window feeds it: the camera orbits.
void drag(vz::Viewer& v) {
    const vz::Object& camera = vz::Camera::main(v.engine())->object();
    const vz::Quat before = camera.rotation();
    vz::Input& input = v.engine().input();
    input.touch(0, vz::TouchPhase::Began, {100, 90});
    for (float x = 110; x <= 200; x += 10) {
        v.step(kDt);
        input.touch(0, vz::TouchPhase::Moved, {x, 90});
    }
    v.step(kDt);
    input.touch(0, vz::TouchPhase::Ended, {200, 90});
    EXPECT_FALSE(camera.rotation() == before);
}

INSTANTIATE_TEST_SUITE_P(
    Showroom, FilamentWakeTest,
    ::testing::Values(
        Wake{"ACommand",
             [](vz::Viewer& v) { v.send("APIControl", "ConfigureSwitch", "ex_color_0_Aster"); }},
        Wake{"AnInput", drag},
        Wake{"AResize", [](vz::Viewer& v) { v.engine().display().setResolution(240, 160, false); }},
        Wake{"AViewShift",
             [](vz::Viewer& v) {
                 v.renderer()->setViewShift({20, 0});
             }}),
    [](const ::testing::TestParamInfo<Wake>& info) { return info.param.name; });

// A blinking lamp draws the frames it turns on or off in (every 0.8 s), and none between.
TEST_F(FilamentOnDemandTest, ABlinkingLampDrawsOnlyItsToggles) {
    viewer.send("CarLight", "OnturnLight_F", "1");
    const Drawn blinking = drawnOver(100);
    EXPECT_GE(blinking.frames, 4u);
    EXPECT_LE(blinking.frames, 6u);
    viewer.send("CarLight", "OnturnLight_F", "0");
    drawnOver(60);
    EXPECT_EQ(drawnOver(30).frames, 0u);
}

// While a render-count request is pending every frame is drawn, so that it is reached.
TEST_F(FilamentOnDemandTest, ARequestedRenderCountIsReachedInAStillScene) {
    viewer.send("APIControl", "SetMainCameraRenderCountCallback", "5");
    const Drawn drawn = drawnOver(20);
    EXPECT_THAT(viewer.messages(), ::testing::Contains("VR:CameraRenderFrameCallback:5"));
    EXPECT_EQ(drawn.frames, 5u);
    EXPECT_EQ(drawnOver(10).frames, 0u);
}

// The picture read back after frames left out is the scene as it stands, not an older one.
TEST_F(FilamentOnDemandTest, APictureReadAfterFramesLeftOutIsTheCurrentOne) {
    const vz::Pixels before = frame();
    viewer.send("APIControl", "ConfigureSwitch", "ex_color_0_Aster");
    drawnOver(30);
    const vz::Pixels later = frame();
    renderer_->drawNextFrame();
    ASSERT_EQ(drawnOver(1).frames, 1u);
    const vz::Pixels fresh = frame();
    EXPECT_TRUE(vztest::imagesMatch(
        fresh, later, {0, 0}, std::filesystem::path(::testing::TempDir()) / "on_demand.diff.png"));
    EXPECT_GT(vztest::compareImages(before, later, 24).differing, 2000);
}

TEST_F(FilamentOnDemandTest, ANewTargetIsDrawnAtOnce) {
    std::string why;
    ASSERT_TRUE(renderer_->setTarget({nullptr, kWidth, kHeight}, why)) << why;
    EXPECT_EQ(drawnOver(1).frames, 1u);
    EXPECT_EQ(frame().error, "");
}

}  // namespace

#endif  // VZ_RENDER_FILAMENT
