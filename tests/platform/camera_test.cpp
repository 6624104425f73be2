#include "platform/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/display.h"
#include "platform/engine.h"
#include "support/core_fixture.h"

namespace {

using vztest::CoreTest;

class MainCamera : public CoreTest {};

TEST_F(MainCamera, IsTheFirstEnabledCameraOnAnActiveObject) {
    EXPECT_EQ(vz::Camera::main(engine()), nullptr);
    vz::Object& hidden = make("Hidden");
    hidden.addComponent<vz::Camera>();
    hidden.setActive(false);
    vz::Object& rig = make("Rig");
    auto& disabled = rig.addComponent<vz::Camera>();
    disabled.setEnabled(false);
    auto& second = make("Main", &rig).addComponent<vz::Camera>();
    EXPECT_EQ(vz::Camera::main(engine()), &second);
    EXPECT_EQ(vz::Camera::mainOf(scene), &second);

    disabled.setEnabled(true);
    EXPECT_EQ(vz::Camera::main(engine()), &disabled);
    EXPECT_EQ(vz::Camera::mainOf(scene), &disabled);
    EXPECT_EQ(vz::Camera::mainOf(engine().createScene("Empty")), nullptr);
}

// A camera set up for a frame of one shape keeps that whole frame in view on any display.
TEST_F(MainCamera, AFramesAspectRatioWidensTheViewOnANarrowerDisplayOnly) {
    auto& camera = make("Eye").addComponent<vz::Camera>();
    camera.fieldOfView = 60;
    const float frameAspect = 16.0f / 9, tanHalf = std::tan(30 * vz::kDeg2Rad);
    struct Case {
        float aspectRatio, display, expected;
    };
    const Case cases[] = {
        {0, 0.5f, 60},                   // no frame of its own: the field of view as it stands
        {frameAspect, frameAspect, 60},  // the frame's own shape
        {frameAspect, 3, 60},            // wider: more at the sides
        {frameAspect, 9.0f / 16,         // narrower: the frame's width still fits
         2 * std::atan(tanHalf * frameAspect * 16 / 9) * vz::kRad2Deg},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.aspectRatio << " on " << c.display);
        camera.aspectRatio = c.aspectRatio;
        EXPECT_NEAR(camera.verticalFieldOfView(c.display), c.expected, 1e-3);
    }
    // The ray through the middle of a portrait display's left edge leaves along the frame's
    // left edge: the frame's horizontal half-angle.
    engine().display().setResolution(1080, 1920, false);
    camera.aspectRatio = frameAspect;
    const vz::Vec3 d = camera.screenPointToRay({0, 960}).direction;
    EXPECT_NEAR(std::atan2(d.x, d.z), std::atan(tanHalf * frameAspect), 1e-4);
}

}  // namespace
