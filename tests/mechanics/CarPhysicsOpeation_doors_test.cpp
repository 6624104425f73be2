#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "mechanics/Gen1CarFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using vztest::expectEuler;
using vztest::expectNear;

constexpr vz::Vec3 kOpenPose{45, 0, 60};

// A door or flap, its toggle and its flag.
struct Swing {
    const char* name;
    void (*toggle)(CarPhysicsOpeation&);
    bool CarPhysicsOpeation::*flag;
    int slot;  // of the door; -1 the fuel flap, -2 the charge flap
};

const Swing kSwings[] = {
    {"LF", [](CarPhysicsOpeation& c) { c.OnClickOpenOrCloseCarDoor(1); },
     &CarPhysicsOpeation::leftFrontDoor, 0},
    {"RF", [](CarPhysicsOpeation& c) { c.OnClickOpenOrCloseCarDoor(2); },
     &CarPhysicsOpeation::rightFrontDoor, 1},
    {"LR", [](CarPhysicsOpeation& c) { c.OnClickOpenOrCloseCarDoor(3); },
     &CarPhysicsOpeation::leftRearDoor, 2},
    {"RR", [](CarPhysicsOpeation& c) { c.OnClickOpenOrCloseCarDoor(4); },
     &CarPhysicsOpeation::rightRearDoor, 3},
    {"fuel", [](CarPhysicsOpeation& c) { c.OnClickLeftCharge(); },
     &CarPhysicsOpeation::onLeftCharge, -1},
    {"charge", [](CarPhysicsOpeation& c) { c.OnClickRightCharge(); },
     &CarPhysicsOpeation::onRightCharge, -2},
};

class Gen1DoorsTest : public vztest::Gen1CarTest {
  protected:
    vz::Object& swingObject(const Swing& s) {
        if (s.slot >= 0) return *doors[size_t(s.slot)];
        return s.slot == -1 ? *cpo.leftCharge : *cpo.rightCharge;
    }
};

// A closed door or flap opens to its side's open angle; the scene has no handle buttons yet.
TEST_F(Gen1DoorsTest, OpeningSwingsOutToItsSide) {
    for (const Swing& s : kSwings) {
        SCOPED_TRACE(s.name);
        s.toggle(cpo);
        EXPECT_TRUE(cpo.*s.flag);
        run(3);
        const bool left = s.slot == 0 || s.slot == 2 || s.slot == -1;
        EXPECT_NEAR(swingObject(s).localEulerAngles().z, left ? 60 : 300, 0.01f);
    }
    EXPECT_THAT(shown(covers), ElementsAre(false, false, false, false));
    EXPECT_THAT(newErrors(), IsEmpty());
}

TEST_F(Gen1DoorsTest, ClosingTurnsToTheClosedPoseAlongTheSceneCurve) {
    cpo.motoRoationVector3 = {0, 10, 0};
    for (const Swing& s : kSwings) {
        SCOPED_TRACE(s.name);
        vz::Object& o = swingObject(s);
        o.setLocalEulerAngles(kOpenPose);
        cpo.*s.flag = true;
        s.toggle(cpo);
        EXPECT_FALSE(cpo.*s.flag);
        run(1.5f);
        expectEuler(o, (kOpenPose + vz::Vec3{0, 10, 0}) * 0.5f);  // the fixture's curve is linear
        run(1.5f);
        expectEuler(o, {0, 10, 0});
    }
    EXPECT_THAT(newErrors(), IsEmpty());
}

TEST_F(Gen1DoorsTest, CloseAllClosesEveryDoorWithoutTheHandlesAndLeavesTheSeat) {
    cpo.motoRoationVector3 = {0, 0, 5};
    seat->setLocalPosition({0.25f, kSeatHome.y, kSeatHome.z});
    for (vz::Object* d : doors) d->setLocalEulerAngles(kOpenPose);
    cpo.rightRearDoor = true;  // the others are closed by their flags, open by their pose
    cpo.OnCloseAllDoors();
    EXPECT_FALSE(cpo.IsDoorOpen());
    run(3);
    for (vz::Object* d : doors) expectEuler(*d, {0, 0, 5});
    expectNear(seat->localPosition(), {0.25f, kSeatHome.y, kSeatHome.z});
    EXPECT_THAT(newErrors(), IsEmpty());
}

TEST_F(Gen1DoorsTest, CloseAllDoesNothingWithoutTheFirstDoor) {
    doors[1]->setLocalEulerAngles(kOpenPose);
    cpo.rightFrontDoor = true;
    for (Objects slots : {Objects{}, Objects{nullptr, doors[1], doors[2], doors[3]}}) {
        cpo.carDoors = slots;
        cpo.OnCloseAllDoors();
        run(3);
        EXPECT_TRUE(cpo.rightFrontDoor);
        expectEuler(*doors[1], kOpenPose);
    }
}

// The cover step and its re-check three seconds later, as in the second generation.
TEST_F(Gen1DoorsTest, ClosingADoorHidesTheCoversOfOpenDoorsAndRechecksThemLater) {
    cpo.DoorCloseTime = 1;  // closed before the re-check looks
    doors[0]->setLocalEulerAngles(kOpenPose);
    cpo.leftFrontDoor = true;
    covers[1]->setActive(false);  // a cover whose door is closed stays as it is until the check
    doors[3]->setLocalEulerAngles(kOpenPose);
    cpo.rightRearDoor = true;
    cpo.OnClickOpenOrCloseCarDoor(4);
    EXPECT_THAT(shown(covers), ElementsAre(false, false, false, true));
    run(2.5f);  // the delay counts the frame before the call
    EXPECT_THAT(shown(covers), ElementsAre(false, false, false, true));
    run(0.25f);
    // Door 1 still stands open: its covers stay hidden; the right side is at rest again.
    EXPECT_THAT(shown(covers), ElementsAre(false, true, false, true));
}

TEST_F(Gen1DoorsTest, ClosingTheLeftFrontDoorTakesTheSeatHome) {
    seat->setLocalPosition({0.25f, kSeatHome.y, kSeatHome.z});
    cpo.leftFrontDoor = true;
    cpo.OnClickOpenOrCloseCarDoor(1);
    run(1);
    expectNear(seat->localPosition(), kSeatHome);
    // The other doors leave it.
    seat->setLocalPosition({0.5f, 0, 0});
    cpo.rightFrontDoor = true;
    cpo.OnClickOpenOrCloseCarDoor(2);
    run(1);
    expectNear(seat->localPosition(), {0.5f, 0, 0});
}

TEST_F(Gen1DoorsTest, DoorIndexOutsideOneToFourDoesNothing) {
    for (int index : {0, 5, -1}) cpo.OnClickOpenOrCloseCarDoor(index);
    run(3);
    EXPECT_FALSE(cpo.IsDoorOpen());
    EXPECT_THAT(newErrors(), IsEmpty());
}

TEST_F(Gen1DoorsTest, DoorStateBySlotAndPosition) {
    cpo.rightFrontDoor = true;
    EXPECT_TRUE(cpo.IsDoorOpen());
    // Slots count from the left front: slot 1 is the right-front door.
    EXPECT_THAT((std::vector<bool>{cpo.IsDoorOpen(0), cpo.IsDoorOpen(1), cpo.IsDoorOpen(2),
                                   cpo.IsDoorOpen(3), cpo.IsDoorOpen(4)}),
                ElementsAre(false, true, false, false, false));
    EXPECT_FALSE(cpo.GetDoorPosition());
    doors[2]->setLocalEulerAngles({0, 0, 1});
    EXPECT_TRUE(cpo.GetDoorPosition());
}

TEST_F(Gen1DoorsTest, AMissingDoorStopsTheToggleAfterItsFlag) {
    cpo.carDoors[2] = nullptr;
    cpo.leftRearDoor = true;
    EXPECT_FALSE(engine().guard("toggle", [&] { cpo.OnClickOpenOrCloseCarDoor(3); }));
    EXPECT_FALSE(cpo.leftRearDoor);
}

}  // namespace
