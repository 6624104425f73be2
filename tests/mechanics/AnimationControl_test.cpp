/*
 * Drives the toggles and state setters of ac directly, steps the clock with run(), and reads back
 * flags, machine states and the second row's position. The window, cover and table toggles hold a
 * timed lock and are dropped while it lasts. Window, cover and leg rest affect one another, so a
 * command to one can move another or turn its next direction. The foot step takes its state from
 * the door flags of cpo.
 */
#include "mechanics/AnimationControl.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "mechanics/Gen1CarFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using vztest::expectNear;

class Gen1AnimatorTest : public vztest::Gen1CarTest {};

TEST_F(Gen1AnimatorTest, TakesTheTaggedSurfaceAndRecordsTheSecondRowsHome) {
    EXPECT_EQ(ac.API.get(), &api);
    EXPECT_EQ(ac.row2motopos, (vz::Vec3{0, 0, -1}));
}

// ---- Roof window and top cover, with the cover overlay following the window

TEST_F(Gen1AnimatorTest, RoofWindowFollowsAtOnceWithTheCoverClosedAndLocksForSixSeconds) {
    ac.OnClickTopwindow();
    EXPECT_TRUE(isOn(*roofWindow));
    EXPECT_FALSE(coverUI->activeSelf());
    // The frame before the call counts as 0.25 s, so 0.25 + 5.5 = 5.75 is still inside the lock;
    // the later 0.25 reaches 6.
    run(5.5f);  // the delay counts the frame before the call
    // Opening hid the overlay. Shown again by hand, it would vanish if a dropped call still wrote
    // it from the open window's flag.
    coverUI->setActive(true);
    ac.OnClickTopwindow();  // dropped: neither the window nor the overlay change
    EXPECT_TRUE(ac.TopWindowOpen);
    EXPECT_TRUE(coverUI->activeSelf());
    run(0.25f);
    ac.OnClickTopwindow();
    EXPECT_FALSE(isOn(*roofWindow));
    EXPECT_TRUE(coverUI->activeSelf());
}

TEST_F(Gen1AnimatorTest, OpeningWithTheCoverOpenClosesTheCoverFirst) {
    ac.OnclickTopCover();
    ASSERT_TRUE(isOn(*topCover));
    run(10);
    ac.OnClickTopwindow();
    EXPECT_FALSE(isOn(*topCover));
    EXPECT_FALSE(isOn(*roofWindow));
    EXPECT_FALSE(coverUI->activeSelf());  // the overlay follows the flag at once
    // The window waits for the cover: 0.25 + 9.5 = 9.75 s is one frame short of ten.
    run(9.5f);
    EXPECT_FALSE(isOn(*roofWindow));
    run(0.25f);
    EXPECT_TRUE(isOn(*roofWindow));
}

TEST_F(Gen1AnimatorTest, TopCoverLocksForTenSeconds) {
    ac.OnclickTopCover();
    run(9.5f);
    ac.OnclickTopCover();
    EXPECT_TRUE(ac.TopcoverOpen);
    run(0.25f);
    ac.OnclickTopCover();
    EXPECT_FALSE(isOn(*topCover));
}

// The setter writes SeatOpen as well and takes no window lock. OnClickSeat then flips true to
// false, so the row stays at home although the leg rest never came out.
TEST_F(Gen1AnimatorTest, RoofWindowToAStateAlsoSetsTheLegRestsNextDirection) {
    ac.OnClickTopwindow(true);
    EXPECT_TRUE(isOn(*roofWindow));
    EXPECT_TRUE(ac.SeatOpen);
    EXPECT_FALSE(ac.TopWindowismoving);
    EXPECT_TRUE(coverUI->activeSelf());  // only the toggle moves the overlay
    ac.OnClickSeat();                    // so the leg rest goes in
    EXPECT_FALSE(isOn(*legRestMachine));
    run(3.5f);
    expectNear(row2->localPosition(), {0, 0, -1});
}

// ---- Table and leg rest, each locked for 3.5 seconds

TEST_F(Gen1AnimatorTest, TableTogglesWithALockAndItsStateSetterSkipsTheLock) {
    ac.OnClickDesk();
    EXPECT_TRUE(isOn(*desk));
    run(3);
    ac.OnClickDesk();
    EXPECT_TRUE(ac.DeskOpen);
    ac.OnClickDesk(false);
    EXPECT_FALSE(isOn(*desk));
    EXPECT_TRUE(ac.Deskismoving);
    // The setter left the toggle's lock running, and it ends on its own time: 0.25 + 3 + 0.25 =
    // 3.5.
    run(0.25f);
    ac.OnClickDesk();
    EXPECT_TRUE(isOn(*desk));
}

TEST_F(Gen1AnimatorTest, LegRestSlidesTheSecondRowOutAndHome) {
    ac.OnClickSeat();
    EXPECT_TRUE(isOn(*legRestMachine));
    run(1.75f);
    EXPECT_LT(row2->localPosition().z, -0.4f);
    EXPECT_GT(row2->localPosition().z, -1);
    run(1.75f);
    expectNear(row2->localPosition(), ac.target);
    run(0.5f);
    ac.OnClickSeat();
    EXPECT_FALSE(ac.SeatOpen);
    run(3.5f);
    expectNear(row2->localPosition(), {0, 0, -1});
}

// The setter switches the machine without starting the row's slide.
TEST_F(Gen1AnimatorTest, LegRestStateSetterLeavesTheSecondRowWhereItIs) {
    ac.OnclickSeat(true);
    EXPECT_TRUE(isOn(*legRestMachine));
    run(3.5f);
    expectNear(row2->localPosition(), {0, 0, -1});
    ac.OnClickSeat();  // from out, it goes in: Row2 heads home from where it is
    EXPECT_FALSE(isOn(*legRestMachine));
}

// ---- Foot step and handles

TEST_F(Gen1AnimatorTest, FootStepFollowsTheDoorsWhateverItIsGiven) {
    cpo.leftRearDoor = true;
    ac.OnClickFootStep(false);
    // The flag keeps the argument while the machine follows the doors, so the two may disagree.
    EXPECT_FALSE(ac.FootStepOpen);
    EXPECT_TRUE(isOn(*footStep));
    cpo.leftRearDoor = false;
    ac.OnClickFootStep();
    EXPECT_FALSE(isOn(*footStep));
    ac.AC_KTAFootSetp.reset();
    ac.OnClickFootStep(true);  // an absent step is skipped by the setter
    EXPECT_TRUE(ac.FootStepOpen);
    EXPECT_THAT(newErrors(), IsEmpty());
}

TEST_F(Gen1AnimatorTest, WithoutTheSurfacesMechanicsTheFootStepIsAbandonedWithALogLine) {
    api.CPO = nullptr;
    ac.OnClickFootStep(true);
    EXPECT_TRUE(ac.FootStepOpen);
    EXPECT_THAT(
        newErrors(),
        ElementsAre(HasSubstr("AnimationControl.OnClickFootStep: APIControl.CPO is unset")));
}

// Lock, flag and delayed release all come before the machine is touched, so the failure leaves
// DeskOpen flipped but the lock still clears.
TEST_F(Gen1AnimatorTest, AMissingMachineAbortsItsToggleWithTheLockTaken) {
    ac.AC_KTADesk.reset();
    EXPECT_FALSE(engine().guard("desk", [&] { ac.OnClickDesk(); }));
    EXPECT_TRUE(ac.Deskismoving);
    EXPECT_TRUE(ac.DeskOpen);
    run(3.5f);
    EXPECT_FALSE(ac.Deskismoving);
}

}  // namespace
