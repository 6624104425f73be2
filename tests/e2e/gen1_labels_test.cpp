// The first-generation showroom's labels, markers, dimension lines and sensor effects, as the
// sample wires them: the host sizes the labels and switches the effects through APIControl.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/vzweb/BillboardButtons.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/particles.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "support/core_fixture.h"
#include "viewer/viewer.h"

namespace {

using vz::Vec3;

constexpr float kDt = 1.0f / 30;

// SetUp loads the scene that sceneName() picks and notes how many error lines exist by then; tests
// send commands and ask newErrors() for what came after.
class Gen1LabelsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        vz::SceneManager& scenes = viewer.engine().sceneManager();
        ASSERT_TRUE(scenes.loadPackage(VZ_SOURCE_DIR "/assets/samples/vehicle.gltf"));
        auto loading = scenes.loadSceneAsync(sceneName());
        ASSERT_TRUE(loading);
        while (!loading->isDone()) viewer.step(kDt);
        // Two more frames go by before the baseline is taken, so errors from the scene's first
        // frames are not blamed on a test's commands.
        for (int i = 0; i < 2; ++i) viewer.step(kDt);
        errorsAtStart = vztest::errorLines(viewer).size();
    }
    // Called from SetUp and not from a constructor, so the override in a derived fixture takes
    // effect.
    virtual const char* sceneName() const { return "Gen1Showroom"; }
    vz::Object& at(const char* path) {
        vz::Object* o = viewer.engine().activeScene()->find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    vz::ParticleSystem& system(const char* path) {
        return *at(path).getComponent<vz::ParticleSystem>();
    }
    // Steps one frame after sending, so checks see the scene after an update with the command
    // applied.
    void command(const char* op, const char* text) {
        viewer.send("APIControl", op, text);
        viewer.step(kDt);
    }
    // Skips the first errorsAtStart lines, which holds as long as the log only grows.
    std::vector<std::string> newErrors() const {
        const auto all = vztest::errorLines(viewer);
        return {all.begin() + long(errorsAtStart), all.end()};
    }

    vz::Viewer viewer;
    size_t errorsAtStart = 0;
};

TEST_F(Gen1LabelsTest, TheHostSizesEveryDimensionLineLabel) {
    command("SetTextSize", "2");
    for (const char* label : {"Labels/DimensionLines/LineLength/LabelLength",
                              "Labels/DimensionLines/LineWidth/LabelWidth",
                              "Labels/DimensionLines/LineHeight/LabelHeight"})
        EXPECT_EQ(at(label).localScale(), (Vec3{2, 2, 2})) << label;
    EXPECT_TRUE(newErrors().empty());
}

TEST_F(Gen1LabelsTest, TheSensorEffectsStartStoppedAndPlayWithTheirChildren) {
    const char* radar[] = {"Sensors/RadarFront", "Sensors/RadarFront/RadarFrontRing",
                           "Sensors/RadarRear", "Sensors/RadarRear/RadarRearRing"};
    const char* sonic[] = {"Sensors/Ultrasonic/SonicFL", "Sensors/Ultrasonic/SonicFR",
                           "Sensors/Ultrasonic/SonicRL", "Sensors/Ultrasonic/SonicRR"};
    for (const char* path : radar) EXPECT_FALSE(system(path).isPlaying()) << path;
    for (const char* path : sonic) EXPECT_FALSE(system(path).isPlaying()) << path;

    command("SetMillimeter", "1");
    for (const char* path : radar) EXPECT_TRUE(system(path).isEmitting()) << path;
    // The ultrasonic effects must stay off here: the two commands switch separate groups.
    for (const char* path : sonic) EXPECT_FALSE(system(path).isEmitting()) << path;
    command("SetUltrasonic", "1");
    for (const char* path : sonic) EXPECT_TRUE(system(path).isEmitting()) << path;

    // "true" is expected to switch the radar off, just as "0" does for the ultrasonic effects.
    command("SetMillimeter", "true");
    command("SetUltrasonic", "0");
    // 45 frames of 1/30 s make 1.5 s. The checks below use isPlaying, not isEmitting, so particles
    // already in the air must be gone as well.
    for (int i = 0; i < 45; ++i) viewer.step(kDt);  // past every lifetime
    for (const char* path : radar) EXPECT_FALSE(system(path).isPlaying()) << path;
    for (const char* path : sonic) EXPECT_FALSE(system(path).isPlaying()) << path;
    EXPECT_TRUE(newErrors().empty());
}

TEST_F(Gen1LabelsTest, MarkersFaceTheCamera) {
    const vz::Object& eye = vz::Camera::main(viewer.engine())->object();
    // These markers copy the camera's rotation, so they stay parallel to the picture plane; the
    // web markers below turn along the line of sight instead.
    for (const char* marker : {"Labels/MarkerChargePort", "Labels/MarkerRoofLabel"})
        EXPECT_EQ(at(marker).rotation(), eye.rotation()) << marker;
}

// The web showroom's markers turn to the eye and keep their screen size when asked.
class WebShowroomMarkersTest : public Gen1LabelsTest {
  protected:
    const char* sceneName() const override { return "WebShowroom"; }
};

TEST_F(WebShowroomMarkersTest, TurnToTheEyeWhenAsked) {
    const vz::Object& eye = vz::Camera::main(viewer.engine())->object();
    vz::Object& web = at("Labels/WebMarkers/WebMarkerSide");
    viewer.send("WebMarkerSide", "DoBillBoard");
    viewer.send("WebMarkerSide", "DoScaleButton");
    viewer.step(kDt);
    // Points from the eye to the marker, so the marker's forward axis must face away from the
    // camera. A dot product above 0.9999 allows less than one degree of error.
    const Vec3 sight = (web.position() - eye.position()).normalized();
    EXPECT_GT(vz::dot(web.forward(), sight), 0.9999f);
    // Depth along the camera's forward axis, not the straight distance, so a marker off to the
    // side counts as nearer than it is.
    const float depth = vz::dot(eye.forward(), web.position() - eye.position());
    // A depth of 4 gives 0.15 * 4 = 0.6. Below 2 the scale stays at 0.3, and beyond about 6.7 it
    // stays at 1.
    const float k = std::clamp(0.15f * depth, 0.3f, 1.0f);
    EXPECT_NEAR(web.localScale().x, k, 1e-4f);
    EXPECT_TRUE(newErrors().empty());
}

}  // namespace
