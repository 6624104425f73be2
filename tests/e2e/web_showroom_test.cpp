// The sample scene "WebShowroom": its orbit camera through a session (drags, pinches, dumps) and,
// under an X display, its picture at 320 x 180 before and after a drag.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/session_trace.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/scene_manager.h"
#include "support/image_compare.h"
#include "support/renderer_required.h"
#include "viewer/viewer.h"

#ifdef VZ_RENDER_FILAMENT
#include "render/Snapshot.h"
#include "render/filament/FilamentRenderer.h"
#include "support/sample_picture.h"
#endif

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

const std::string kLoad =
    std::string("load ") + VZ_SOURCE_DIR + "/assets/samples/vehicle.gltf WebShowroom\ndt 0.1\n";

// The sample's orbit: around LookTarget (0, 0.8, 0), 8 away, from pitch 15 and yaw 120; 2 degrees
// a second per pixel of offset, 6 a second of rotation damping, 4 of distance damping.
constexpr vz::Vec3 kTarget{0, 0.8f, 0};

struct Pose {
    vz::Vec3 pos, rot;
};

// The pose in the dump line of CameraRig/WebCamera.
std::vector<Pose> webCameraDumps(const std::vector<std::string>& trace) {
    constexpr std::string_view kNode = "node CameraRig/WebCamera active=1 ";
    std::vector<Pose> poses;
    for (const std::string& l : trace) {
        const size_t at = l.find(kNode);
        Pose p;
        if (at != std::string::npos &&
            std::sscanf(l.c_str() + at + kNode.size(), "pos=%f,%f,%f rot=%f,%f,%f", &p.pos.x,
                        &p.pos.y, &p.pos.z, &p.rot.x, &p.rot.y, &p.rot.z) == 6)
            poses.push_back(p);
    }
    return poses;
}

void expectOrbit(const Pose& p, float pitch, float yaw, float distance) {
    EXPECT_NEAR(p.rot.x, pitch, 0.05);
    EXPECT_NEAR(p.rot.y, yaw, 0.05);
    const vz::Vec3 at = kTarget - vz::Quat::euler({pitch, yaw, 0}) * vz::Vec3::forward() * distance;
    EXPECT_NEAR(p.pos.x, at.x, 0.01);
    EXPECT_NEAR(p.pos.y, at.y, 0.01);
    EXPECT_NEAR(p.pos.z, at.z, 0.01);
}

TEST(WebShowroom, TheOrbitCameraTurnsWithOneFingerAndComesNearerWithTwo) {
    const std::vector<std::string> trace = vztest::runSession(
        kLoad +
        "frames 2\ndump CameraRig/WebCamera\n"
        // Right by 100, counted as 40: 8 degrees of yaw in each of the two moving frames; then
        // up by 100 for one frame, both offsets clamped: 8 more of yaw, 8 less of pitch.
        "touch 0 began 800 500\nframes 1\n"
        "touch 0 moved 900 500\nframes 1\ntouch 0 moved 901 500\nframes 1\n"
        "frames 3\n"
        "touch 0 moved 901 600\nframes 1\n"
        "touch 0 ended 901 600\nstep 3\ndump CameraRig/WebCamera\n"
        // Spread by 300 over two moving frames: 8 × 0.8 × 0.8.
        "touch 0 began 700 500\ntouch 1 began 900 500\nframes 1\n"
        "touch 1 moved 1200 500\nframes 1\ntouch 1 moved 1201 500\nframes 1\n"
        "touch 0 ended 700 500\ntouch 1 ended 1201 500\nstep 4\ndump CameraRig/WebCamera\n");
    EXPECT_THAT(trace, Contains(HasSubstr("host: SceneLoader:loaded:WebShowroom")));
    EXPECT_THAT(trace, Contains(HasSubstr("error: AFTER direction.x:40/direction.y:0")));
    EXPECT_THAT(trace, Contains(HasSubstr("error: xDeg:136/yDeg:")));
    const std::vector<Pose> poses = webCameraDumps(trace);
    ASSERT_EQ(poses.size(), 3u);
    expectOrbit(poses[0], 15, 120, 8);
    expectOrbit(poses[1], 7, 144, 8);
    expectOrbit(poses[2], 7, 144, 8 * 0.8f * 0.8f);
}

TEST(WebShowroom, TheMouseDragsAsOneFingerAndThePitchKeepsItsLimits) {
    // Down by 100 for seven moving frames: 8 degrees more pitch each, kept at the sample's 60.
    std::string script = kLoad + "frames 2\nmouse 800 500\nmouse 800 500 down\nframes 1\n";
    for (int i = 0; i < 7; ++i)
        script += "mouse 800 " + std::to_string(400 - i % 2) + "\nframes 1\n";
    script += "mouse 800 400 up\nstep 3\ndump CameraRig/WebCamera\n";
    const std::vector<Pose> poses = webCameraDumps(vztest::runSession(script));
    ASSERT_EQ(poses.size(), 1u);
    expectOrbit(poses[0], 60, 120, 8);
}

#ifdef VZ_RENDER_FILAMENT

namespace fs = std::filesystem;

constexpr float kDt = 0.1f;
const fs::path kReference = fs::path(VZ_SOURCE_DIR) / "tests/render/reference";
// Software rasterisers differ a little between versions: a few levels per channel, and edges.
constexpr vztest::ImageTolerance kSameLook{24, 0.02};

// The scene drawn at 320 x 180 by the renderer, headless.
class WebShowroomPicture : public vztest::SamplePictureTest {
  protected:
    void SetUp() override { open("WebShowroom", 320, 180, kDt); }
    ::testing::AssertionResult matches(const vz::Pixels& actual, const std::string& name) {
        const fs::path written = fs::path(::testing::TempDir()) / (name + ".actual.png");
        EXPECT_EQ(vz::writePng(actual, written), "");
        return vztest::imagesMatch(vztest::loadImage(kReference / (name + ".png")), actual,
                                   kSameLook,
                                   (fs::path(::testing::TempDir()) / (name + ".diff.png")).string())
               << " (this frame: " << written.string() << ")";
    }
};

TEST_F(WebShowroomPicture, ADragTurnsTheViewAroundTheVehicle) {
    const vz::Pixels start = renderer_->readPixels();
    ASSERT_EQ(start.error, "");
    EXPECT_TRUE(matches(start, "web_showroom_start"));
    vz::Input& input = viewer.engine().input();
    input.touch(0, vz::TouchPhase::Began, {800, 500});
    viewer.step(kDt);
    for (float x : {900.0f, 901.0f, 900.0f, 901.0f, 900.0f}) {
        input.touch(0, vz::TouchPhase::Moved, {x, 500});
        viewer.step(kDt);
    }
    input.touch(0, vz::TouchPhase::Ended, {900, 500});
    fastForward(2);  // yaw 120 + 5 × 8
    const vz::Pixels turned = renderer_->readPixels();
    EXPECT_TRUE(matches(turned, "web_showroom_turned"));
    EXPECT_GT(vztest::compareImages(start, turned, 24).fraction(), 0.05);
}

#endif  // VZ_RENDER_FILAMENT

}  // namespace
