/*
 * Checks how the animation component finds its outside camera view at start-up and passes aim,
 * lens and distance settings on to it. The fixture sets up the scene without running a frame, so a
 * test can still rename the view, assign another or add a zoom before start() triggers the lookup.
 * After that the setters act at once, or throw when the reference they need is unset.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "camera/CameraZoom.h"
#include "mechanics/VZAPP_AnimationControl.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/rig.h"
#include "support/core_fixture.h"

namespace {

using ::testing::HasSubstr;
using Vz::vzapp::VZAPP_AnimationControl;

// A main camera with its brain and the outside view "View1" framing a target, as the
// component finds them before the first frame.
class AnimationControlCameraTest : public vztest::CoreTest {
  protected:
    AnimationControlCameraTest() {
        vz::Object& main = make("MainCamera");
        main.addComponent<vz::Camera>();
        main.addComponent<vz::CameraBrain>();
        // The follow target is what makes V1CFT available; a view without one can be found but has
        // no distance to set.
        view1.follow = &make("LookTarget");
        view1.distance = 8;
        view1.pan.value = 20;
    }
    VZAPP_AnimationControl& control() { return *control_; }
    void start() { viewer.step(0.1f); }

    vz::VirtualCamera& view1 = make("View1").addComponent<vz::VirtualCamera>();
    VZAPP_AnimationControl* control_ =
        &make("AnimationControl").addComponent<VZAPP_AnimationControl>();
};

TEST_F(AnimationControlCameraTest, FindsTheOutsideViewAndSetsItsAimLensAndDistanceAtOnce) {
    start();
    VZAPP_AnimationControl& ac = control();
    EXPECT_EQ(ac.V1.get(), &view1);
    EXPECT_EQ(ac.V1pov.get(), &view1);
    EXPECT_EQ(ac.V1CFT.get(), &view1);
    ac.SetV1pos(-135);
    ac.SetV1FOV(50);
    ac.SetV1Dis(12);
    EXPECT_FLOAT_EQ(view1.pan.value, -135);
    EXPECT_FLOAT_EQ(view1.fieldOfView, 50);
    EXPECT_FLOAT_EQ(view1.distance, 12);
    EXPECT_TRUE(errors().empty());
}

TEST_F(AnimationControlCameraTest, TheOutsideZoomKeepsADistanceSetThisWay) {
    auto& zoom = make("CameraRig").addComponent<CameraZoom>();
    start();
    zoom.Init(view1, false, {});
    control().SetV1Dis(12);
    // Three seconds of frames give the zoom time to pull the distance back to 8 if its own
    // startDistance had not changed too.
    steps(30, 0.1f);
    EXPECT_FLOAT_EQ(view1.distance, 12);
    EXPECT_FLOAT_EQ(zoom.startDistance, 12);
}

TEST_F(AnimationControlCameraTest, AViewTheSceneSetsWinsOverTheOneNamedView1) {
    auto& other = make("OutsideWide").addComponent<vz::VirtualCamera>();
    // Assigned before the first frame, so the lookup by name does not replace it.
    control().V1 = &other;
    start();
    EXPECT_EQ(control().V1pov.get(), &other);
    EXPECT_FALSE(control().V1CFT);  // no follow target: no framing distance
    EXPECT_THROW(control().SetV1Dis(12), vz::MissingReference);
    EXPECT_FLOAT_EQ(view1.distance, 8);
}

TEST_F(AnimationControlCameraTest, WithoutAnOutsideViewThePartsStartAndTheSettingsAbort) {
    // With the name gone the lookup finds nothing, and all three references stay unset.
    view1.object().setName("Elsewhere");
    start();
    EXPECT_TRUE(errors().empty());
    EXPECT_THROW(control().SetV1pos(10), vz::MissingReference);
    EXPECT_THROW(control().SetV1FOV(10), vz::MissingReference);
    EXPECT_THROW(control().SetV1Dis(10), vz::MissingReference);
    EXPECT_FLOAT_EQ(view1.pan.value, 20);
}

}  // namespace
