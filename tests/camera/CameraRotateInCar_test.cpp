#include "camera/CameraRotateInCar.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "camera/look_rig_fixture.h"

namespace {

using ::testing::ElementsAre;

// A seat camera at (0, 1, 2) looking along yaw 90, pitch 10; frames of 0.1 s, so a clamped
// offset of 40 pixels turns 40 degrees a frame at the default 10 degrees per second per pixel.
class CameraRotateInCarTest : public vztest::LookRig {
  protected:
    using Setup = std::function<void(CameraRotateInCar&)>;
    CameraRotateInCar& seat(vz::Vec3 euler = {10, 90, 0}, const Setup& setup = {}) {
        return makeCamera<CameraRotateInCar>({0, 1, 2}, euler, setup);
    }
    CameraRotateInCar& seat(const Setup& setup) { return seat({10, 90, 0}, setup); }
};

TEST_F(CameraRotateInCarTest, StartsFromTheRotationAndPositionItWasCreatedWith) {
    CameraRotateInCar& c = seat();
    EXPECT_NEAR(c.yDeg, 10, 1e-3);
    EXPECT_NEAR(c.xDeg, 90, 1e-3);
    EXPECT_EQ(c.startRotation, vz::Quat::euler({10, 90, 0}));
    EXPECT_EQ(c.desiredRotation, c.startRotation);
    EXPECT_EQ(c.motopos, (vz::Vec3{0, 1, 2}));
    EXPECT_EQ(c.PosTemp, c.motopos);
}

TEST_F(CameraRotateInCarTest, V2RotateTranslateIsTheAngleFrom90) {
    const float cases[][2] = {{90, 0}, {0, 90}, {180, 90}, {270, 180}, {359, 91}, {360, 90}};
    for (auto [f, angle] : cases) EXPECT_FLOAT_EQ(CameraRotateInCar::V2RotateTranslate(f), angle);
}

// One frame of pointer movement turns the wanted angles by the offset from where the pointer
// went down, each component clamped to 40: yaw against the horizontal offset, pitch with the
// vertical one. The finger and the mouse drag alike.
TEST_F(CameraRotateInCarTest, TheOffsetFromTouchDownSetsTheTurnClampedToMaxSpeed) {
    struct Case {
        const char* name;
        vz::Vec2 offset;
        float yaw, pitch;
    };
    const Case cases[] = {
        {"100 right counts as 40", {100, 0}, -40, 0},
        {"20 left", {-20, 0}, 20, 0},
        {"30 up", {0, 30}, 0, 30},
        {"diagonal, each clamped", {-100, -100}, 40, -40},
        {"below 0.01 turns nothing", {0.005f, 0.005f}, 0, 0},
    };
    for (bool useMouse : {false, true}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.name) + (useMouse ? " (mouse)" : " (finger)"));
            CameraRotateInCar& c = seat([](CameraRotateInCar& c) { c.minAngle = -80; });
            mouse = useMouse;
            press({500, 300});
            moveTo(k.offset);
            EXPECT_NEAR(c.xDeg, 90 + k.yaw, 1e-3);
            EXPECT_NEAR(c.yDeg, 10 + k.pitch, 1e-3);
            EXPECT_EQ(c.desiredRotation, vz::Quat::euler({c.yDeg, c.xDeg, 0}));
            release();
        }
    }
}

// The mouse drags only with the primary button held, and only while no finger is down.
TEST_F(CameraRotateInCarTest, OtherButtonsAndAPlainPointerTurnNothing) {
    struct Case {
        const char* name;
        int button;  // held while the pointer moves; -1 for none
    };
    for (Case k : {Case{"no button", -1}, Case{"secondary", 1}, Case{"middle", 2}}) {
        SCOPED_TRACE(k.name);
        CameraRotateInCar& c = seat();
        input().mouseMove({500, 300});
        if (k.button >= 0) input().mouseButton(k.button, true);
        frame();
        for (float x : {600.0f, 601.0f}) {
            input().mouseMove({x, 300});
            frame();
        }
        EXPECT_NEAR(c.xDeg, 90, 1e-3);
        if (k.button >= 0) input().mouseButton(k.button, false);
        frame();
    }
}

TEST_F(CameraRotateInCarTest, OnlyFramesWithMovementTurnAndEachIsLogged) {
    CameraRotateInCar& c = seat();
    c.yDeg = 10;  // exactly, for the log
    press({500, 300});
    dragBy({100, 0}, 3);
    EXPECT_NEAR(c.xDeg, 90 - 120, 1e-3);
    frames(3);  // held still, far from where it went down
    EXPECT_NEAR(c.xDeg, 90 - 120, 1e-3);
    release();
    EXPECT_NEAR(c.xDeg, 90 - 120, 1e-3);
    EXPECT_THAT(errors(), ElementsAre("AFTER direction.x:40/direction.y:0", "xDeg:50/yDeg:10",
                                      "AFTER direction.x:40/direction.y:0", "xDeg:10/yDeg:10",
                                      "AFTER direction.x:40/direction.y:0", "xDeg:-30/yDeg:10"));
}

TEST_F(CameraRotateInCarTest, PitchStaysWithinTheLimits) {
    struct Case {
        float up;  // pixels
        float pitch;
    };
    for (Case k : {Case{200, 88}, Case{-200, 5}}) {
        SCOPED_TRACE(k.up);
        CameraRotateInCar& c = seat();
        press({500, 250});
        dragBy({0, k.up}, 6);
        EXPECT_FLOAT_EQ(c.yDeg, k.pitch);
        release();
    }
}

TEST_F(CameraRotateInCarTest, TheObjectFollowsTheWantedRotationAtRotateSpeed) {
    struct Case {
        float rotateSpeed;
        float share;  // of the way to the wanted rotation after one frame
    };
    for (Case k : {Case{0, 0}, Case{2, 0.2f}, Case{1000, 1}}) {
        SCOPED_TRACE(k.rotateSpeed);
        CameraRotateInCar& c = seat([&](CameraRotateInCar& c) { c.rotateSpeed = k.rotateSpeed; });
        const vz::Quat from = c.object().rotation();
        press({500, 300});
        moveTo({-40, 0});  // wanted yaw 130
        EXPECT_EQ(c.object().rotation(), vz::nlerp(from, c.desiredRotation, k.share));
        release();
    }
}

TEST_F(CameraRotateInCarTest, TwoFingersLeaveTheAnglesButTheObjectStillTurns) {
    CameraRotateInCar& c = seat();
    press({500, 300});
    moveTo({-40, 0});
    secondFinger({700, 300});
    const vz::Quat before = c.object().rotation();
    input().touch(0, vz::TouchPhase::Moved, {400, 300});
    input().touch(1, vz::TouchPhase::Moved, {800, 300});
    frames(3);
    EXPECT_NEAR(c.xDeg, 130, 1e-3);
    EXPECT_FALSE(c.object().rotation() == before);
    EXPECT_EQ(c.desiredRotation, vz::Quat::euler({10, 130, 0}));
}

// Over the interface (the pointer on the button) or while the rig blends, nothing moves: neither
// the wanted angles nor the object.
TEST_F(CameraRotateInCarTest, ThePointerOverTheInterfaceOrABlendFreezesTheView) {
    struct Case {
        const char* name;
        vz::Vec2 at;  // where the finger moves
        bool blend;
    };
    const Case cases[] = {{"over the button", {20, 10}, false}, {"blending", {600, 300}, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CameraRotateInCar& c = seat();
        press({500, 300});
        moveTo({-40, 0});  // wanted yaw 130, the object on its way
        if (k.blend) startBlend();
        const vz::Quat frozen = c.object().rotation();
        for (float nudge : {0.0f, 1.0f}) {
            input().touch(0, vz::TouchPhase::Moved, k.at + vz::Vec2{nudge, 0});
            frame();
        }
        EXPECT_NEAR(c.xDeg, 130, 1e-3);
        EXPECT_EQ(c.object().rotation(), frozen);
        release();
    }
}

// With needchangepos the object slides along local z by 0.0025 per degree of yaw away from 90:
// toward -z when rightDir, toward +z otherwise.
TEST_F(CameraRotateInCarTest, TheDepthSlideFollowsTheYawAwayFrom90) {
    struct Case {
        float yaw;
        bool rightDir;
        float z;
    };
    const Case cases[] = {{270, true, 2 - 0.45f},
                          {90, true, 2},
                          {270, false, 2 + 0.45f},
                          {0, true, 2 - 0.225f},
                          {180, false, 2 + 0.225f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.yaw);
        CameraRotateInCar& c = seat({0, k.yaw, 0}, [&](CameraRotateInCar& c) {
            c.needchangepos = true;
            c.rightDir = k.rightDir;
        });
        frame();
        EXPECT_NEAR(c.object().localPosition().z, k.z, 1e-4);
        EXPECT_NEAR(c.PosTemp.z, k.z, 1e-4);
        EXPECT_EQ(c.object().localPosition().x, 0);
        EXPECT_EQ(c.object().localPosition().y, 1);
    }
    CameraRotateInCar& still = seat({0, 270, 0});
    frame();
    EXPECT_EQ(still.object().localPosition(), (vz::Vec3{0, 1, 2}));
}

TEST_F(CameraRotateInCarTest, ADisableCalmsItAndTheNextEnableSnapsBackToTheStart) {
    CameraRotateInCar& c = seat({0, 270, 0}, [](CameraRotateInCar& c) {
        c.needchangepos = true;
        c.rotateSpeed = 1000;
    });
    press({500, 300});
    moveTo({-40, 0});
    release();
    ASSERT_FALSE(c.object().rotation() == c.startRotation);
    c.setEnabled(false);
    EXPECT_EQ(c.desiredRotation, c.startRotation);
    c.setEnabled(true);
    EXPECT_EQ(c.object().rotation(), c.startRotation);
    EXPECT_EQ(c.object().localPosition(), (vz::Vec3{0, 1, 2}));
    EXPECT_NEAR(c.xDeg, 270, 1e-3);
    EXPECT_NEAR(c.yDeg, 0, 1e-3);
}

}  // namespace
