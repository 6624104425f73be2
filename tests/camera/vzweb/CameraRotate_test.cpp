/*
 * Checks how an orbit camera answers one finger, two fingers or the mouse. Input changes the
 * wanted angles and distance, and the camera then follows them at its damping rates, so the tests
 * read the wanted values apart from the object's real pose. orbit() builds a camera for a case and
 * runs its first frame, and the rig's helpers feed the pointer frame by frame. Looped cases end by
 * lifting the pointer, so that the next camera starts without a drag in progress.
 */
#include "camera/vzweb/CameraRotate.h"

#include <gtest/gtest.h>

#include <string>

#include "camera/look_rig_fixture.h"

namespace {

using my::vzweb::CameraRotate;

// Pitch, yaw and roll in degrees. The expectations below repeat 15, 120 and 40 as plain numbers,
// so a change here has to be carried into them.
constexpr vz::Vec3 kStartAngles{15, 120, 0};
constexpr float kStartDistance = 40;

// An orbit camera 40 from the target (0, 1, 0), pitch 15, yaw 120, looking at it; frames of
// 0.1 s, so a clamped offset of 40 pixels turns 40 degrees a frame at the defaults.
class WebCameraRotateTest : public vztest::LookRig {
  protected:
    using Setup = std::function<void(CameraRotate&)>;
    // Backs off from the target along the start rotation's forward axis, so the camera faces it
    // from the start. setup runs after the target is set and before the component wakes, which
    // lets a test clear it.
    CameraRotate& orbit(const Setup& setup = {}) {
        const vz::Vec3 at = target->position() -
                            vz::Quat::euler(kStartAngles) * vz::Vec3::forward() * kStartDistance;
        return makeCamera<CameraRotate>(at, kStartAngles, [&](CameraRotate& c) {
            c.target = target;
            if (setup) setup(c);
        });
    }
    // Rotation and distance alone do not fix the position; a dot product near 1 between the
    // forward axis and the direction to the target does.
    void expectPlacedAt(const CameraRotate& c, vz::Quat rotation, float distance) {
        EXPECT_EQ(c.object().rotation(), rotation);
        EXPECT_NEAR(c.GetDistance(), distance, 1e-3);
        const vz::Vec3 towards = (target->position() - c.object().position()).normalized();
        EXPECT_NEAR(dot(towards, c.object().forward()), 1, 1e-5);
    }
};

TEST_F(WebCameraRotateTest, StartsFromItsPoseAndDistance) {
    CameraRotate& c = orbit();
    EXPECT_NEAR(c.startDistance, kStartDistance, 1e-3);
    EXPECT_EQ(c.currentDistance, c.startDistance);
    EXPECT_EQ(c.desiredDistance, c.startDistance);
    EXPECT_NEAR(c.yDeg, 15, 1e-3);
    EXPECT_NEAR(c.xDeg, 120, 1e-3);
    EXPECT_EQ(c.desiredRotation, vz::Quat::euler(kStartAngles));
    EXPECT_EQ(c.startPosition, c.object().localPosition());
}

// Dragging right turns to larger yaw, dragging up lowers the pitch: the opposite sense from the
// in-car look-around. Finger and mouse alike.
TEST_F(WebCameraRotateTest, TheOffsetFromTouchDownSetsTheTurnClampedToMaxSpeed) {
    struct Case {
        const char* name;
        vz::Vec2 offset;
        float yaw, pitch;
    };
    const Case cases[] = {
        {"100 right counts as 40", {100, 0}, 40, 0},
        {"20 left", {-20, 0}, -20, 0},
        {"30 down", {0, -30}, 0, 30},
        {"diagonal up, each clamped", {100, 100}, 40, -40},
        {"below 0.01 turns nothing", {0.005f, 0.005f}, 0, 0},
    };
    for (bool useMouse : {false, true}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.name) + (useMouse ? " (mouse)" : " (finger)"));
            // The diagonal case ends at pitch 15 - 40 = -25, which the default lower limit of 5
            // would cut off.
            CameraRotate& c = orbit([](CameraRotate& c) { c.minAngle = -80; });
            mouse = useMouse;
            press({500, 250});
            moveTo(k.offset);
            EXPECT_NEAR(c.xDeg, 120 + k.yaw, 1e-3);
            EXPECT_NEAR(c.yDeg, 15 + k.pitch, 1e-3);
            EXPECT_EQ(c.desiredRotation, vz::Quat::euler({c.yDeg, c.xDeg, 0}));
            release();
        }
    }
}

TEST_F(WebCameraRotateTest, OnlyFramesWithMovementTurnAndPitchStaysWithinTheLimits) {
    struct Case {
        float up;  // pixels
        float pitch;
    };
    // In steps of 40 degrees, dragging up goes from 15 to -25, held at 5; dragging down goes to
    // 55, then to 95, held at 88.
    for (Case k : {Case{200, 5}, Case{-200, 88}}) {
        SCOPED_TRACE(k.up);
        CameraRotate& c = orbit();
        press({500, 250});
        dragBy({0, k.up}, 3);
        // dragBy() shifts x by a pixel on its second frame, which turns the yaw as well, so the
        // reference is read here instead of being taken as 120.
        const float yaw = c.xDeg;
        frames(3);  // held still
        EXPECT_FLOAT_EQ(c.yDeg, k.pitch);
        EXPECT_EQ(c.xDeg, yaw);
        release();
    }
}

// Past a spread change of 180 pixels since the second finger went down, each frame with finger
// movement multiplies the wanted distance by 0.8 (spreading) or 1.2 (pinching), within 20 to 60.
TEST_F(WebCameraRotateTest, PinchStepsAreAFractionOfTheDistanceWithinTheLimits) {
    struct Case {
        const char* name;
        float x1, by;
        float distances[4];  // after each moving frame
    };
    // Spreading past the threshold gives 40 x 0.8 = 32, 25.6, 20.48 and then 16.4, held at 20;
    // pinching gives 48, 57.6 and then 69.1, held at 60.
    const Case cases[] = {
        {"spread by 150", 500, 150, {40, 40, 40, 40}},
        {"spread by 200", 500, 200, {32, 25.6f, 20.48f, 20}},
        {"pinched by 200", 700, -200, {48, 57.6f, 60, 60}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CameraRotate& c = orbit();
        press({300, 250});
        secondFinger({k.x1, 250});
        for (int i = 0; i < 4; ++i) {
            input().touch(1, vz::TouchPhase::Moved, {k.x1 + k.by + float(i % 2), 250});
            frame();
            EXPECT_NEAR(c.desiredDistance, k.distances[i], 1e-3) << "frame " << i;
        }
        frames(2);  // held still
        EXPECT_NEAR(c.desiredDistance, k.distances[3], 1e-3);
        EXPECT_NEAR(c.xDeg, 120, 1e-3);  // two fingers never turn
        liftFingers();
    }
}

// The distance and rotation follow the wanted ones at their damping rates per second; at 0 they
// hold, and the camera stays on the sphere, looking at the target.
TEST_F(WebCameraRotateTest, DampingSetsHowFastTheCameraFollows) {
    struct Case {
        float rotateDampping, zoomDampping;
        float turnShare, distance;  // after one frame of spreading by 200
    };
    // The share covered in a frame is the rate x 0.1 s, at most 1. Rate 2 gives 0.2, so the
    // distance goes from 40 towards 32 by 1.6, to 38.4; rate 1000 arrives in one frame.
    const Case cases[] = {{0, 0, 0, 40}, {2, 2, 0.2f, 38.4f}, {1000, 1000, 1, 32}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.rotateDampping);
        CameraRotate& c = orbit([&](CameraRotate& c) {
            c.rotateDampping = k.rotateDampping;
            c.zoomDampping = k.zoomDampping;
        });
        press({300, 250});
        secondFinger({500, 250});
        const vz::Quat from = c.object().rotation();
        c.desiredRotation = vz::Quat::euler({40, 160, 0});  // two fingers leave it be
        input().touch(1, vz::TouchPhase::Moved, {700, 250});
        frame();
        expectPlacedAt(c, vz::nlerp(from, c.desiredRotation, k.turnShare), k.distance);
        EXPECT_NEAR(c.currentDistance, k.distance, 1e-3);
        liftFingers();
    }
}

TEST_F(WebCameraRotateTest, ThePointerOverTheInterfaceOrABlendStopsEverything) {
    struct Case {
        const char* name;
        vz::Vec2 at;  // where the finger moves
        bool blend;
    };
    const Case cases[] = {{"over the button", {20, 10}, false}, {"blending", {600, 250}, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // At rate 2 the camera covers a fifth of the remaining way per frame, so it is still
        // turning when the stop sets in; one that had arrived would hold still anyway.
        CameraRotate& c = orbit([](CameraRotate& c) { c.rotateDampping = c.zoomDampping = 2; });
        press({500, 250});
        moveTo({40, 0});  // wanted yaw 160, the camera on its way
        if (k.blend) startBlend();
        // Read after startBlend(), whose own frame may still move the camera.
        const vz::Quat rotation = c.object().rotation();
        const vz::Vec3 position = c.object().position();
        // Both frames move the finger. Without the stop, the button's place, 480 pixels left of
        // the touch-down, would count as 40 and take the yaw from 160 to 120 in the first.
        for (float nudge : {0.0f, 1.0f}) {
            input().touch(0, vz::TouchPhase::Moved, k.at + vz::Vec2{nudge, 0});
            frame();
        }
        EXPECT_NEAR(c.xDeg, 160, 1e-3);
        EXPECT_EQ(c.object().rotation(), rotation);
        EXPECT_EQ(c.object().position(), position);
        release();
    }
}

TEST_F(WebCameraRotateTest, ResetAngleTurnsNothingUntilTheNextDragStep) {
    CameraRotate& c = orbit([](CameraRotate& c) { c.rotateDampping = 1000; });
    press({500, 250});
    moveTo({40, 0});
    const vz::Quat turned = c.object().rotation();
    // Puts the two angles back but leaves the object turned; the wanted rotation follows from them
    // in the next frame with the finger down.
    c.ResetAngle();
    EXPECT_NEAR(c.xDeg, 120, 1e-3);
    EXPECT_NEAR(c.yDeg, 15, 1e-3);
    EXPECT_EQ(c.object().rotation(), turned);
    frame();  // the finger held: a drag step without movement
    EXPECT_EQ(c.desiredRotation, c.startRotation);
    expectPlacedAt(c, c.startRotation, kStartDistance);
}

TEST_F(WebCameraRotateTest, ADisablePutsItBackAtTheStartAndAnEnableStartsAgain) {
    CameraRotate& c = orbit([](CameraRotate& c) { c.rotateDampping = c.zoomDampping = 1000; });
    const vz::Vec3 start = c.object().localPosition();
    c.desiredDistance = 32;
    press({500, 250});
    moveTo({40, 0});
    ASSERT_NEAR(c.currentDistance, 32, 1e-3);
    ASSERT_FALSE(c.object().localRotation() == c.startRotation);
    c.setEnabled(false);
    EXPECT_EQ(c.object().localPosition(), start);
    EXPECT_EQ(c.object().localRotation(), c.startRotation);
    EXPECT_EQ(c.currentDistance, c.startDistance);
    EXPECT_EQ(c.desiredDistance, c.startDistance);
    c.setEnabled(true);
    EXPECT_NEAR(c.xDeg, 120, 1e-3);
    EXPECT_EQ(c.desiredRotation, c.startRotation);
}

TEST_F(WebCameraRotateTest, WithoutATargetEachFrameAbortsWithOneErrorLine) {
    CameraRotate& c = orbit([](CameraRotate& c) { c.target = nullptr; });
    // orbit() has already run a frame of its own, so errors are counted from here.
    const std::size_t before = errors().size();
    frame();
    ASSERT_EQ(errors().size(), before + 1);
    EXPECT_EQ(errors().back().rfind("my.vzweb.CameraRotate.afterUpdate: ", 0), 0u)
        << errors().back();
    EXPECT_EQ(c.object().localRotation(), vz::Quat::euler(kStartAngles));
}

}  // namespace
