/*
 * Checks what the car component records at start-up and what its per-frame step does to the
 * wheels. The fixture builds a component with its fields already set, and the tests then step the
 * engine and read the scene back. Changing a field after the first step shows whether later calls
 * use the live value or the one recorded at start-up.
 */
#include "mechanics/VZAPP_CarPhysicsOpeation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/abort.h"
#include "platform/engine.h"
#include "support/core_fixture.h"

namespace {

using ::testing::IsEmpty;
using ::testing::SizeIs;
using Vz::vzapp::CARTYPE;
using Vz::vzapp::VZAPP_CarPhysicsOpeation;

class CarPhysicsStartTest : public vztest::CoreTest {
  protected:
    // Field values are set inside a build, as a package sets them, so start-up sees them.
    VZAPP_CarPhysicsOpeation& create(const vz::Value::Members& fields) {
        VZAPP_CarPhysicsOpeation* c = nullptr;
        engine().build([&] {
            c = &make("CarPhysics").addComponent<VZAPP_CarPhysicsOpeation>();
            for (const auto& [name, value] : fields) set(*c, name, value);
        });
        return *c;
    }
    // Reads the z angle as a signed turn from zero, so a wheel spun 20 degrees backwards gives -20
    // and not 340.
    float wheelZ(const vz::Object& w) const { return vz::deltaAngle(0, w.localEulerAngles().z); }
};

TEST_F(CarPhysicsStartTest, PackageFieldsBindByTheirSceneNames) {
    make("Seat").setLocalPosition({0.4f, 0, 0});
    make("Door");
    VZAPP_CarPhysicsOpeation& c =
        create({{"cartype", "SVA"},
                {"DoorCloseTime", 2},
                {"carDoorsRoateVector3", vz::Value::Array{30, 0, 0}},
                {"carDoors", vz::Value::Array{vztest::nodeRef("Door"), nullptr}},
                {"driverSeat", vztest::nodeRef("Seat")},
                {"MovePosStart", vz::Value::Array{vz::Value::Array{0, 0, 0}}},
                {"ChargingLevel", 2}});
    viewer.step(0.1f);
    EXPECT_EQ(c.cartype, CARTYPE::SVA);
    EXPECT_FLOAT_EQ(c.DoorCloseTime, 2);
    // The null entry keeps its place in the list instead of being dropped.
    ASSERT_THAT(c.carDoors, SizeIs(2));
    EXPECT_FALSE(c.carDoors[1]);
    EXPECT_EQ(c.ChargingLevel, 2);

    // Start-up recorded the opening rotation and the seat's home.
    c.carDoorsRoateVector3 = {};
    c.OnClickOpenOrCloseCarDoor(1, 1);
    // 21 steps of 0.1 s make 2.1 s, just past the DoorCloseTime of 2. The rotation field was
    // cleared above, so the 30 degrees must come from the recorded copy.
    vztest::CoreTest::steps(21, 0.1f);
    EXPECT_NEAR(c.carDoors[0]->localEulerAngles().x, 30, 0.01f);
    EXPECT_NEAR(engine().find("Seat")->localPosition().x, 0.25f, 1e-4f);
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(CarPhysicsStartTest, ScenesWithoutSeatSunshadesOrWheelsStart) {
    VZAPP_CarPhysicsOpeation& c = create({});
    steps(3, 0.1f);
    EXPECT_THAT(errors(), IsEmpty());
    // Sunshade state is sized by the start poses: none here.
    c.MoveOpenValue = {0};
    c.MoveSpeed = {50};
    EXPECT_THROW(c.SetMoveAnim(50, 0, 0), vz::IndexOutOfRange);
}

TEST_F(CarPhysicsStartTest, WheelsSpinEveryFrameWhileASpeedIsSet) {
    for (const char* name : {"W0", "W1", "Hidden"}) make(name);
    vz::Value::Array wheels{vztest::nodeRef("W0"), vztest::nodeRef("W1")};
    VZAPP_CarPhysicsOpeation& c = create({{"AllWheel", wheels}});
    c.AllWheel.push_back(scene.find("Hidden"));
    vz::Object& w0 = *c.AllWheel[0];
    vz::Object& hidden = *c.AllWheel[2];
    // The z-axis spin skips inactive wheels, while the test with wheelRotate on x expects a hidden
    // wheel to turn.
    hidden.setActive(false);

    steps(3, 0.01f);
    EXPECT_FLOAT_EQ(wheelZ(w0), 0);

    c.moveSpeed = 1;  // 100 x 10 x -1 degrees per second
    // Two steps of 0.01 s at -1000 degrees per second give -20.
    steps(2, 0.01f);
    EXPECT_NEAR(wheelZ(w0), -20, 0.01f);
    EXPECT_NEAR(wheelZ(*c.AllWheel[1]), -20, 0.01f);
    EXPECT_FLOAT_EQ(wheelZ(hidden), 0);

    c.moveSpeed = 5;  // clamped to the top speed
    // The speed counts as 1, so this step adds -10 to the earlier -20. An unclamped 5 would have
    // added -50.
    steps(1, 0.01f);
    EXPECT_NEAR(wheelZ(w0), -30, 0.01f);
    c.moveSpeed = -1;  // no spin, though the step runs
    steps(1, 0.01f);
    EXPECT_NEAR(wheelZ(w0), -30, 0.01f);
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(CarPhysicsStartTest, WheelSpinOnOtherAxesTurnsHiddenWheelsToo) {
    make("W0");
    VZAPP_CarPhysicsOpeation& c = create({{"AllWheel", vz::Value::Array{vztest::nodeRef("W0")}},
                                          {"wheelRotate", vz::Value::Array{1, 0, 0}},
                                          {"moveSpeed", 0.5}});
    c.AllWheel[0]->setActive(false);
    // 0.5 x 100 x 10 degrees per second over 0.01 s is 5 degrees about x.
    steps(1, 0.01f);
    EXPECT_NEAR(vz::deltaAngle(0, c.AllWheel[0]->localEulerAngles().x), 5, 0.01f);
}

// The z-axis spin needs at least two wheels. With one, each frame logs an error and the wheel that
// does exist stays at 0.
TEST_F(CarPhysicsStartTest, ZAxisSpinWithFewerThanTwoWheelsStopsBeforeTurningAny) {
    make("W0");
    VZAPP_CarPhysicsOpeation& c =
        create({{"AllWheel", vz::Value::Array{vztest::nodeRef("W0")}}, {"moveSpeed", 1}});
    steps(2, 0.01f);
    EXPECT_FLOAT_EQ(wheelZ(*c.AllWheel[0]), 0);
    EXPECT_THAT(errors(), SizeIs(2));  // one per frame
}

}  // namespace
