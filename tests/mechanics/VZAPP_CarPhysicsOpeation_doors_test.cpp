/*
 * Commands the four doors and checks how they swing, slide and close, along with the seat, the
 * covers and the open flags tied to them. Commands take door indices 1 to 4, whereas the arrays
 * and `IsDoorOpen` use slots 0 to 3. Open flags change inside the call, transforms follow as `run`
 * advances time, and covers change twice: at once and again three seconds later. Poses sampled in
 * mid-motion pin down the easing as well as the duration.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "mechanics/CarPhysicsFixture.h"
#include "platform/abort.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using vztest::expectEuler;
using vztest::expectNear;

// Progress of the out-exponential ease at half time.
constexpr float kOutExpoHalf = 0.96875f;

class DoorsTest : public vztest::CarPhysicsTest {
  protected:
    float seatX() const { return seat.localPosition().x; }
};

// The index is a command index, counted from one. Left doors (1 and 3) open to positive z, right
// doors (2 and 4) to negative.
struct DoorCase {
    int index;
    float openZ;
};
constexpr DoorCase kDoors[] = {{1, 60}, {2, -60}, {3, 60}, {4, -60}};

TEST_F(DoorsTest, ToggleOpensOutExponentiallyAndClosesAlongTheSceneCurve) {
    for (const DoorCase& c : kDoors) {
        SCOPED_TRACE(c.index);
        vz::Object& door = *doors[c.index - 1];
        cpo.OnClickOpenOrCloseCarDoor(c.index);
        EXPECT_TRUE(cpo.IsDoorOpen(c.index - 1));
        run(1.5f);
        // Half of the three seconds: 1 - 2^-5 = 0.96875, so x stands at about 43.6 of 45 degrees.
        // A linear opening would be at 22.5.
        expectEuler(door, vz::Vec3{45, 0, c.openZ} * kOutExpoHalf);
        run(1.6f);
        expectEuler(door, {45, 0, c.openZ});

        cpo.OnClickOpenOrCloseCarDoor(c.index);
        EXPECT_FALSE(cpo.IsDoorOpen(c.index - 1));
        run(1.5f);
        expectEuler(door, vz::Vec3{45, 0, c.openZ} * 0.5f);  // the fixture's curve is linear
        run(1.6f);
        expectEuler(door, {0, 0, 0});
    }
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(DoorsTest, SwingCommandsRestoreTheStartRotationButTheFrontSlideDoesNot) {
    // Start-up copied the rotation; a later change is undone by every swing command.
    cpo.carDoorsRoateVector3 = {10, 0, 99};
    // Expected angles come from the start-up copy, so x is 45 and not 10. The command also writes
    // the copy back into the field, which is why the field is changed again before the slide
    // below.
    cpo.OnClickOpenOrCloseCarDoor(2);
    cpo.OnClickOpenOrCloseCarDoor(3, 1);
    run(3.1f);
    expectEuler(*doors[1], {45, 0, -60});
    expectEuler(*doors[2], {45, 0, 60});

    cpo.carDoorsRoateVector3 = {10, 0, 99};
    // For a front door the slide command swings it instead. It takes x from the field as it
    // stands, 10, while z is 60 and not the field's 99.
    cpo.OnClickOpenOrCloseCarDoorTranslation(1, 1);
    run(3.1f);
    expectEuler(*doors[0], {10, 0, 60});
}

TEST_F(DoorsTest, SwingToStateOpensInTheCloseTimeAndClosesInAFractionOfIt) {
    vz::Object& door = *doors[0];
    cpo.OnClickOpenOrCloseCarDoor(1, 1);
    run(1.5f);
    expectEuler(door, vz::Vec3{45, 0, 60} * kOutExpoHalf);
    run(1.6f);
    expectEuler(door, {45, 0, 60});

    cpo.OnClickOpenOrCloseCarDoor(1, 0);  // 3 / 2.5 = 1.2 s
    run(0.6f);
    // Half of 1.2 s leaves 1 - 0.96875 = 0.03125 of the opening, about 1.4 degrees in x and 1.9 in
    // z.
    expectEuler(door, vz::Vec3{45, 0, 60} * (1 - kOutExpoHalf));
    run(0.7f);
    expectEuler(door, {0, 0, 0});
    EXPECT_FALSE(cpo.IsDoorOpen());
}

TEST_F(DoorsTest, SwingToStateStopsTheDoorsRunningMotion) {
    vz::Object& door = *doors[3];
    cpo.OnClickOpenOrCloseCarDoor(4, 1);
    run(0.5f);
    cpo.OnClickOpenOrCloseCarDoor(4, 0);
    // The closing ends at 0.5 + 1.2 = 1.7 s and the opening would have ended at 3 s, so the sample
    // at 3 s tells a stopped opening from a merely overridden one.
    run(2.5f);  // past the end of both motions: the opening must not resume
    expectEuler(door, {0, 0, 0});
}

TEST_F(DoorsTest, StateOtherThanOpenOrCloseMovesNoDoorButDoorOneStillStepsTheSeat) {
    cpo.OnClickOpenOrCloseCarDoor(1, 1);
    run(3.1f);
    ASSERT_NEAR(seatX(), 0.25f, vztest::kTolerance);
    const vz::Vec3 before = doors[0]->localEulerAngles();

    // The three calls fall in the same frame with the seat still at 0.25, away from home, so each
    // of them sends it home instead of toggling it back and forth.
    for (int state : {5, -1, 2}) cpo.OnClickOpenOrCloseCarDoor(1, state);
    cpo.OnClickOpenOrCloseCarDoorTranslation(4, 7);
    run(1.1f);
    EXPECT_TRUE(cpo.IsDoorOpen(0));
    EXPECT_FALSE(cpo.IsDoorOpen(3));
    expectNear(doors[0]->localEulerAngles(), before);
    expectNear(seat.localPosition(), kSeatHome);  // not at home: the step sends it back
}

TEST_F(DoorsTest, DoorIndexOutsideOneToFourDoesNothing) {
    // A stray seat step would send the displaced seat home and so break the snapshot.
    seat.setLocalPosition({0.5f, 0, 0});
    const vztest::StateSnapshot state = snapshot();
    for (int index : {0, 5, -1}) {
        cpo.OnClickOpenOrCloseCarDoor(index);
        cpo.OnClickOpenOrCloseCarDoor(index, 1);
        cpo.OnClickOpenOrCloseCarDoorTranslation(index, 1);
    }
    EXPECT_TRUE(state.unchanged());
    // The first check catches changes made inside the calls, this one motions that were started
    // and would show later.
    EXPECT_TRUE(unchangedOver(state, 3.1f));
}

TEST_F(DoorsTest, SeatSlidesBackOnlyFromHomeWhileTheLeftFrontDoorOpens) {
    cpo.OnClickOpenOrCloseCarDoor(1);
    run(0.5f);
    // The seat's ease overshoots: half way through it is already beyond 0.25, and it settles back
    // by the end of its one second.
    EXPECT_GT(seatX(), 0.25f);
    run(0.6f);
    expectNear(seat.localPosition(), {0.25f, kSeatHome.y, kSeatHome.z});

    cpo.OnClickOpenOrCloseCarDoor(1);
    run(1.1f);
    expectNear(seat.localPosition(), kSeatHome);

    // Other doors leave the seat alone.
    cpo.OnClickOpenOrCloseCarDoor(2);
    cpo.OnClickOpenOrCloseCarDoor(3, 1);
    run(1.1f);
    expectNear(seat.localPosition(), kSeatHome);
}

TEST_F(DoorsTest, RearDoorsSlideOutThenAlongTheBody) {
    struct Case {
        int index;
        float outZ;
    };
    // The outward direction is mirrored between the sides, while the travel along the body has the
    // same sign for both.
    for (const Case& c : {Case{3, kMove.z}, Case{4, -kMove.z}}) {
        SCOPED_TRACE(c.index);
        vz::Object& door = *doors[c.index - 1];
        cpo.OnClickOpenOrCloseCarDoorTranslation(c.index, 1);
        EXPECT_TRUE(cpo.IsDoorOpen(c.index - 1));
        run(0.3f);  // outward phase: 3 x 0.3 s, linear
        // 0.3 of 0.9 s at constant speed is a third of the way out.
        expectNear(door.localPosition(), {0, 0, c.outZ / 3});
        run(0.7f);
        // Only z is compared, because the second phase began at 0.9 s and has already moved x a
        // little.
        EXPECT_NEAR(door.localPosition().z, c.outZ, vztest::kTolerance);
        run(2.1f);  // along the body: 3 x 0.7 s
        expectNear(door.localPosition(), {kMove.x, 0, c.outZ});
        expectEuler(door, {0, 0, 0});

        cpo.OnClickOpenOrCloseCarDoorTranslation(c.index, 0);
        EXPECT_FALSE(cpo.IsDoorOpen(c.index - 1));
        run(1.0f);  // back along the body in 3 x 0.3 s, then inward in 3 x 0.2 s, linear
        // The inward phase started at 0.9 s, so 0.1 of its 0.6 s is done and five sixths of the
        // offset remain.
        expectNear(door.localPosition(), {0, 0, c.outZ * 5 / 6});
        run(0.6f);
        expectNear(door.localPosition(), {0, 0, 0});
    }
}

TEST_F(DoorsTest, ClosingASlideStopsBothPhasesOfTheOpening) {
    // Both phases have to be stopped: the second has not begun after 0.5 s and would otherwise
    // carry the closed door along the body.
    vz::Object& door = *doors[2];
    cpo.OnClickOpenOrCloseCarDoorTranslation(3, 1);
    run(0.5f);
    cpo.OnClickOpenOrCloseCarDoorTranslation(3, 0);
    run(3.0f);  // the opening's second phase would have run until 3 s
    expectNear(door.localPosition(), {0, 0, 0});
}

TEST_F(DoorsTest, LeftSlidingDoorGoesHalfWayWhileAFlapIsOpen) {
    cpo.OnClickLeftCharge(1);
    cpo.OnClickOpenOrCloseCarDoorTranslation(3, 1);
    cpo.OnClickOpenOrCloseCarDoorTranslation(4, 1);
    run(0.2f);  // outward in 3 x 0.1 s
    expectNear(doors[2]->localPosition(), {0, 0, kMove.z * 2 / 3});
    run(0.8f);  // then half the travel in 3 x 0.2 s
    // The short travel ends after 0.3 + 0.6 = 0.9 s, just inside the 1.0 s run so far.
    expectNear(doors[2]->localPosition(), {kMove.x / 2, 0, kMove.z});
    run(2.2f);  // the right door is never short
    expectNear(doors[3]->localPosition(), {kMove.x, 0, -kMove.z});

    // Closing either flap ends the half travel.
    cpo.OnClickRightCharge(0);
    cpo.OnClickOpenOrCloseCarDoorTranslation(3, 1);
    run(3.1f);
    expectNear(doors[2]->localPosition(), {kMove.x, 0, kMove.z});
}

TEST_F(DoorsTest, OpeningAFlapBacksAnOpenLeftSlidingDoorOffOnSvaOnly) {
    struct Case {
        Vz::vzapp::CARTYPE type;
        float endX;
    };
    for (const Case& c :
         {Case{Vz::vzapp::CARTYPE::SVA, kMove.x / 2}, Case{Vz::vzapp::CARTYPE::KTA, kMove.x}}) {
        SCOPED_TRACE(int(c.type));
        cpo.cartype = c.type;
        cpo.OnClickOpenOrCloseCarDoorTranslation(3, 1);
        run(3.1f);
        cpo.OnClickRightCharge(1);
        run(1.0f);
        expectNear(doors[2]->localPosition(), {c.endX, 0, kMove.z});
        // Both have to be undone before the next row: with a flap still marked open, the KTA door
        // would travel only half way and miss its expected end.
        cpo.OnClickRightCharge(0);
        cpo.OnClickOpenOrCloseCarDoorTranslation(3, 0);
        run(3.1f);
    }
}

TEST_F(DoorsTest, CoversOfOpenDoorsHideAtOnceAndAllAreReevaluatedThreeSecondsLater) {
    covers[1]->setActive(false);  // out of step with its closed door until the re-check
    cpo.OnClickOpenOrCloseCarDoor(1, 1);
    // Opening door 1 hides the covers in slots 0 and 2. Slot 1 is hidden because of the line
    // above, not because of the door.
    EXPECT_THAT(coversShown(), ElementsAre(false, false, false, true));
    run(2.5f);
    EXPECT_THAT(coversShown(), ElementsAre(false, false, false, true));
    // 3.5 s after the command the re-check has run: it shows slot 1, whose door is shut, and keeps
    // slots 0 and 2 hidden while door 1 is turned.
    run(1.0f);
    EXPECT_THAT(coversShown(), ElementsAre(false, true, false, true));

    cpo.OnClickOpenOrCloseCarDoor(1, 0);  // closing hides nothing
    EXPECT_THAT(coversShown(), ElementsAre(false, true, false, true));
    run(3.5f);
    EXPECT_THAT(coversShown(), ElementsAre(true, true, true, true));
}

TEST_F(DoorsTest, ASlidDoorCountsAsAtRestWhenCoversAreReevaluated) {
    cpo.OnClickOpenOrCloseCarDoorTranslation(4, 1);
    EXPECT_THAT(coversShown(), ElementsAre(true, true, true, false));
    // The re-check goes by rotation, not by position or flag. A slid door has not turned, so its
    // cover returns while the door is still out.
    run(3.5f);
    EXPECT_THAT(coversShown(), ElementsAre(true, true, true, true));
}

// A right door opens to -60 (read back as 300) and closes by the shortest path towards 360: it
// must come to rest at exactly (0, 0, 0), or its covers stay hidden.
TEST_F(DoorsTest, AClosedRightDoorCountsAsAtRest) {
    cpo.OnClickOpenOrCloseCarDoor(2, 1);
    run(3.5f);
    cpo.OnClickOpenOrCloseCarDoor(2, 0);
    run(3.5f);
    EXPECT_THAT(coversShown(), ElementsAre(true, true, true, true));
    EXPECT_FALSE(cpo.GetDoorPosition());
}

TEST_F(DoorsTest, WithoutCoversNoReevaluationRuns) {
    cpo.DoorCover.clear();
    cpo.carDoors[1] = nullptr;  // a re-check would trip over the missing door
    // Door 1 needs slot 0 alone, so the missing slot 1 can cause an error only if the re-check
    // runs.
    cpo.OnClickOpenOrCloseCarDoor(1);
    run(3.5f);
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(DoorsTest, IsDoorOpenTakesSlotsNotCommandIndices) {
    cpo.OnClickOpenOrCloseCarDoor(2);  // command index 2: right front, slot 1
    EXPECT_TRUE(cpo.IsDoorOpen(1));
    EXPECT_FALSE(cpo.IsDoorOpen(0));
    EXPECT_FALSE(cpo.IsDoorOpen(2));
    EXPECT_TRUE(cpo.IsDoorOpen());
    // Slots outside 0 to 3 answer false instead of throwing, unlike the door commands on a missing
    // slot.
    for (int i : {-1, 4, 100}) EXPECT_FALSE(cpo.IsDoorOpen(i)) << i;
    cpo.OnClickOpenOrCloseCarDoor(2);
    EXPECT_FALSE(cpo.IsDoorOpen());
}

TEST_F(DoorsTest, GetDoorPositionTellsWhetherAnyDoorIsTurned) {
    EXPECT_FALSE(cpo.GetDoorPosition());
    // Turned by hand, without a command: the answer comes from the transforms, not from the open
    // flags, and a turn about y counts as well.
    doors[2]->setLocalEulerAngles({0, 5, 0});
    EXPECT_TRUE(cpo.GetDoorPosition());
}

TEST_F(DoorsTest, GetDoorPositionTestsSlotOneFirst) {
    struct Case {
        int missing;
        int turned;
        bool aborts;
    };
    // Order 1, 0, 3, 2: a turned door found before the missing one answers.
    for (const Case& c : {Case{1, 0, true}, Case{0, 1, false}, Case{2, 3, false}, Case{3, 0, false},
                          Case{3, 2, true}}) {
        SCOPED_TRACE(testing::Message() << c.missing << " " << c.turned);
        // Each row starts from four present, unturned doors; otherwise a door turned in an earlier
        // row could answer first.
        cpo.carDoors = refs(doors);
        for (vz::Object* d : doors) d->setLocalEulerAngles({0, 0, 0});
        cpo.carDoors[c.missing] = nullptr;
        doors[c.turned]->setLocalEulerAngles({0, 0, 30});
        if (c.aborts)
            EXPECT_THROW(cpo.GetDoorPosition(), vz::MissingReference);
        else
            EXPECT_TRUE(cpo.GetDoorPosition());
    }
}

TEST_F(DoorsTest, CloseAllTurnsEveryDoorShutAlongTheCurve) {
    cpo.OnClickOpenOrCloseCarDoor(1);
    cpo.OnClickOpenOrCloseCarDoor(3, 1);
    cpo.OnClickOpenOrCloseCarDoorTranslation(4, 1);
    run(3.1f);
    cpo.OnCloseAllDoors();
    // The flag of the slid door is cleared as well, although that door does not move back.
    EXPECT_FALSE(cpo.IsDoorOpen());
    run(1.5f);
    expectEuler(*doors[0], vz::Vec3{45, 0, 60} * 0.5f);
    run(1.6f);
    for (int slot : {0, 2}) expectEuler(*doors[slot], {0, 0, 0});
    expectNear(doors[3]->localPosition(), {kMove.x, 0, -kMove.z});        // a slid door stays out
    expectNear(seat.localPosition(), {0.25f, kSeatHome.y, kSeatHome.z});  // no seat step
}

TEST_F(DoorsTest, HostReachesCloseAllAndTheSeatStepOnTheMechanicsObject) {
    cpo.OnClickOpenOrCloseCarDoor(1);
    cpo.OnClickOpenOrCloseCarDoor(4);
    viewer.send("CarPhysics", "OnCloseAllDoors", "ignored");
    // Opening door 1 set the seat moving, and closing all doors takes no seat step, so the seat
    // ends at home because of this message.
    viewer.send("CarPhysics", "BackSeat");
    run(3.1f);
    EXPECT_FALSE(cpo.IsDoorOpen());
    expectNear(seat.localPosition(), kSeatHome);
    EXPECT_THAT(errors(), IsEmpty());
}

// With slot 0 null or the array empty, the command returns without throwing and without clearing
// flags, so door 2 still counts as open.
TEST_F(DoorsTest, CloseAllNeedsTheFirstDoor) {
    cpo.OnClickOpenOrCloseCarDoor(2);
    cpo.carDoors[0] = nullptr;
    cpo.OnCloseAllDoors();
    EXPECT_TRUE(cpo.IsDoorOpen(1));
    cpo.carDoors.clear();
    cpo.OnCloseAllDoors();
    EXPECT_TRUE(cpo.IsDoorOpen(1));
}

// The flag is set before the door is looked up, so it stays true after either exception: an index
// past the array or an empty slot.
TEST_F(DoorsTest, MissingDoorAbortsAfterTheFlagChanged) {
    cpo.carDoors.resize(1);
    EXPECT_THROW(cpo.OnClickOpenOrCloseCarDoor(2), vz::IndexOutOfRange);
    EXPECT_TRUE(cpo.IsDoorOpen(1));
    cpo.carDoors = {nullptr, nullptr, nullptr, nullptr};
    EXPECT_THROW(cpo.OnClickOpenOrCloseCarDoorTranslation(4, 1), vz::MissingReference);
    EXPECT_TRUE(cpo.IsDoorOpen(3));
}

}  // namespace
