#include "camera/Transformrotate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "support/core_fixture.h"

namespace {

constexpr vz::Vec2 kCentre{960, 540};  // the default display's middle: straight ahead
constexpr float kDt = 1.0f / 60;

// A camera at the origin looking along +Z at a turntable 5 units ahead, wide enough to be hit a
// hundred pixels off the middle.
class TransformrotateTest : public vztest::CoreTest {
  protected:
    void create(float openYaw, float startYaw = 0) {
        engine().build([&] {
            make("Camera").addComponent<vz::Camera>();
            table = &make("Turntable");
            table->setLocalPosition({0, 0, 5});
            table->setEulerAngles({0, startYaw, 0});
            table->addComponent<vz::BoxCollider>().setSize({4, 4, 4});
            turn = &table->addComponent<Transformrotate>();
            turn->target = {0, openYaw, 0};
        });
        viewer.step(kDt);
    }
    // A press held for `frames` frames, released `moved` pixels to the right.
    void press(int frames, float moved = 0) {
        vz::Input& in = engine().input();
        in.mouseMove(kCentre);
        in.mouseButton(0, true);
        steps(frames, kDt);
        in.mouseMove({kCentre.x + moved, kCentre.y});
        in.mouseButton(0, false);
        viewer.step(kDt);
    }
    float yaw() const { return table->eulerAngles().y; }
    // Frames until the turn ends, at most limit.
    int runTurn(int limit = 2000) {
        int frames = 0;
        while (turn->needrotate && frames < limit) {
            viewer.step(kDt);
            ++frames;
        }
        return frames;
    }

    vz::Object* table = nullptr;
    Transformrotate* turn = nullptr;
};

struct TapCase {
    int frames;   // held
    float moved;  // pixels to the right at release
    bool turns;
};

class TransformrotateTapTest : public TransformrotateTest,
                               public ::testing::WithParamInterface<TapCase> {};

TEST_P(TransformrotateTapTest, AShortPressNearWhereItBeganIsATap) {
    const TapCase c = GetParam();
    create(90);
    press(c.frames, c.moved);
    EXPECT_EQ(turn->needrotate, c.turns);
    EXPECT_EQ(turn->count, 0);  // every release starts the count afresh
}

INSTANTIATE_TEST_SUITE_P(Presses, TransformrotateTapTest,
                         ::testing::Values(TapCase{1, 0, true}, TapCase{49, 0, true},
                                           TapCase{50, 0, false}, TapCase{1, 99, true},
                                           TapCase{1, 100, false}, TapCase{1, -150, false}));

struct TurnCase {
    float openYaw;
    float step;  // degrees per frame while opening
};

class TransformrotateTurnTest : public TransformrotateTest,
                                public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TransformrotateTurnTest, TurnsHalfADegreeAFrameToTheOpenYawAndBack) {
    const TurnCase c = GetParam();
    create(c.openYaw);
    press(1);
    ASSERT_TRUE(turn->needrotate);
    const float before = yaw();
    viewer.step(kDt);
    EXPECT_NEAR(std::remainder(yaw() - before, 360.0f), c.step, 1e-3);
    runTurn();
    EXPECT_FALSE(turn->needrotate);
    EXPECT_TRUE(turn->isopen);
    const float stopped = yaw();
    EXPECT_LE(std::fabs(std::remainder(stopped - c.openYaw, 360.0f)), 0.5f + 1e-3f);
    viewer.step(kDt);
    EXPECT_FLOAT_EQ(yaw(), stopped);  // it rests there

    press(1);
    const float open = yaw();
    viewer.step(kDt);
    EXPECT_NEAR(std::remainder(yaw() - open, 360.0f), -c.step, 1e-3);
    const int frames = runTurn();
    EXPECT_FALSE(turn->isopen);
    EXPECT_LE(std::fabs(std::remainder(yaw(), 360.0f)), 0.5f + 1e-3f);  // within half a degree
    EXPECT_NEAR(frames, 178, 2);
}

INSTANTIATE_TEST_SUITE_P(OpenYaws, TransformrotateTurnTest,
                         ::testing::Values(TurnCase{90, 0.5f}, TurnCase{270, -0.5f}));

TEST_F(TransformrotateTest, AStartYawReadBackJustBelowAWholeDegreeStillEndsTheTurn) {
    create(90, -0.0001f);  // reads back as 359.9999
    press(1);
    runTurn();
    ASSERT_TRUE(turn->isopen);
    press(1);
    EXPECT_LT(runTurn(), 400);
    EXPECT_FALSE(turn->isopen);
}

TEST_F(TransformrotateTest, ATapDuringATurnLetsItRunOn) {
    create(90);
    press(1);
    steps(20, kDt);
    press(1);
    EXPECT_TRUE(turn->needrotate);
    EXPECT_FALSE(turn->isopen);
    runTurn();
    EXPECT_TRUE(turn->isopen);
}

class TransformrotateHitTest : public TransformrotateTest,
                               public ::testing::WithParamInterface<const char*> {};

// Something else in front of the turntable takes the tap, unless it bears the turntable's name.
TEST_P(TransformrotateHitTest, TheTapMustHitAnObjectOfTheTurntablesName) {
    const std::string name = GetParam();
    create(90);
    engine().build([&] {
        vz::Object& front = make(name);
        front.setLocalPosition({0, 0, 2});
        front.addComponent<vz::BoxCollider>();
    });
    press(1);
    EXPECT_EQ(turn->needrotate, name == "Turntable");
}

INSTANTIATE_TEST_SUITE_P(InFront, TransformrotateHitTest, ::testing::Values("Turntable", "Wall"));

}  // namespace
