/*
 * Sends commands for the tailgate, bonnet, mirrors, roof sunshade, fridge and rear screen to `cpo`
 * and compares the poses that follow. The fixture wires freshly made scene objects and target
 * poses into `cpo`; a test then calls a command, lets simulated time pass with `run` and reads the
 * transforms. Many run times are just a little longer than the motion they wait for, so a longer
 * duration in the component shows up as a missed pose. Flags, locks and running motions survive
 * from one command to the next, which makes the order of calls part of what is checked.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "mechanics/CarPhysicsFixture.h"
#include "platform/abort.h"
#include "platform/animator.h"

namespace {

using vztest::expectEuler;
using vztest::expectNear;

constexpr vz::Vec3 kLidOpen{-70, 0, 0};
constexpr vz::Vec3 kBarOpen{0, 0, 40};
constexpr vz::Vec3 kBarClosed{0, 0, -20};
constexpr vz::Vec3 kBarScale{1, 3, 1};

// The members below are initialised before the constructor body runs, so the references handed to
// `cpo` there already point at live objects.
class BodyTest : public vztest::CarPhysicsTest {
  protected:
    BodyTest() {
        cpo.trunkLid = &lid;
        cpo.trunkLidRoateVector3 = kLidOpen;
        cpo.Trunkbar = refs({&bar0, &bar1});
        cpo.Trunkrotation = kBarOpen;
        cpo.TrunkrotationMoto = kBarClosed;
        cpo.Trunkscale = kBarScale;
        // Slope 2: the struts reach their end at half the tailgate's travel.
        cpo.curve = vz::Curve({{0, 0, 2, 2}, {1, 2, 2, 2}});
        cpo.bonnet = &bonnet;
        cpo.bonnetRoateVector3 = {-50, 0, 0};
        cpo.left_Sidemirror = &leftMirror;
        cpo.right_Sidemirror = &rightMirror;
        cpo.mirrorRoateVector3 = {0, 0, -30};
        cpo.TopWindowFront = &front;
        cpo.TopWindowBack = &back;
        cpo.Fridge = &fridge;
        cpo.Fridges = refs(fridges);
        cpo.FridgeTarget = {0.6f, 0, 0};
        cpo.Rear_HMI = &screen;
        cpo.Rear_HMI_Pivot = &pivot;
        cpo.HMITarget = {0, 0.2f, 0};
        cpo.Pivottarget = {0, 0.1f, 0};
    }
    // Angles read back between 0 and 360, so an opening to -70 arrives as 290; the signed form can
    // be compared with the negative targets.
    float lidX() const { return vztest::signedAngle(lid.localEulerAngles().x); }
    // Packs both roll scales into one vector so that a single `expectNear` compares them; z is
    // filler.
    vz::Vec3 rolls() const { return {front.localScale().x, back.localScale().x, 0}; }

    vz::Object& lid = make("Tailgate", &car);
    vz::Object& bar0 = make("Strut0", &car);
    vz::Object& bar1 = make("Strut1", &car);
    vz::Object& bonnet = make("Bonnet", &car);
    vz::Object& leftMirror = make("MirrorL", &car);
    vz::Object& rightMirror = make("MirrorR", &car);
    vz::Object& front = make("RollFront", &car);
    vz::Object& back = make("RollBack", &car);
    vz::Object& fridge = make("Fridge", &car);
    std::vector<vz::Object*> fridges{&make("FridgeA", &car), &make("FridgeB", &car),
                                     &make("FridgeC", &car)};
    vz::Object& screen = make("RearScreen", &car);
    vz::Object& pivot = make("RearPivot", &car);
};

TEST_F(BodyTest, TailgatePercentageTakesEightSecondsBelowTwentyAndFiveFromThere) {
    struct Case {
        float percent;
        bool doneAtFive;
    };
    // 19 and 20 bracket the change of duration: their targets are close together, -13.3 and -14
    // degrees, but only the second is reached after 5.1 s.
    for (const Case c : {Case{10, false}, Case{19, false}, Case{20, true}, Case{100, true}}) {
        SCOPED_TRACE(c.percent);
        const float target = kLidOpen.x * c.percent / 100;
        cpo.OnClickTrunkLid(c.percent);
        run(5.1f);
        EXPECT_EQ(std::fabs(lidX() - target) < 0.01f, c.doneAtFive) << lidX();
        run(3);
        EXPECT_NEAR(lidX(), target, 0.01f);
        // Percentage 0 also lies below twenty, so closing takes eight seconds and the wait has to
        // cover them before the next case starts.
        cpo.OnClickTrunkLid(0);
        run(8.1f);
    }
}

TEST_F(BodyTest, NewTailgatePercentageStopsTheOldMotionWhereItIs) {
    cpo.OnClickTrunkLid(10);  // 8 s
    run(1);
    const float reached = lidX();
    cpo.OnClickTrunkLid(100);
    run(0.1f);
    // Opening turns towards negative angles, so a smaller value means further open.
    EXPECT_LT(lidX(), reached);
    EXPECT_GT(lidX(), reached - 5);  // continues from where the old motion stood
    run(5);
    // Left running, the 10 % motion would pull the tailgate back before its 8 s were up.
    run(2.5f);
    // 1 + 0.1 + 5 + 2.5 = 8.6 s have passed since the first click, so a surviving motion towards
    // -7 degrees would have shown by now.
    EXPECT_NEAR(lidX(), kLidOpen.x, 0.01f);
}

TEST_F(BodyTest, StrutsFollowTheCurveOfTheUnclampedFraction) {
    // 0.25 x 2 = 0.5 on the curve: the struts' y scale runs from 1 to 3 and stands at 2, their
    // roll runs from -20 to 40 and stands at 10. The tailgate takes the plain fraction, -17.5
    // degrees.
    cpo.OnClickTrunkLid(25);  // curve 0.5: half way
    run(5.1f);
    EXPECT_NEAR(lidX(), kLidOpen.x / 4, 0.01f);
    for (vz::Object* bar : {&bar0, &bar1}) {
        expectNear(bar->localScale(), {1, 2, 1});
        expectEuler(*bar, {0, 0, 10});
    }
    cpo.OnClickTrunkLid(150);  // tailgate clamped to fully open, curve past its end
    run(5.1f);
    EXPECT_NEAR(lidX(), kLidOpen.x, 0.01f);
    for (vz::Object* bar : {&bar0, &bar1}) {
        // A curve value of 2 would stretch y to 1 + 2 x 2 = 5 if it were applied without a bound;
        // the struts have to stop at 3.
        expectNear(bar->localScale(), kBarScale);
        expectEuler(*bar, kBarOpen);
    }
}

TEST_F(BodyTest, ToggleKeepsItsOwnStateApartFromThePercentage) {
    cpo.OnClickTrunkLid(100);
    run(5.1f);
    cpo.OnClickTrunkLid();  // the toggle still thinks closed: it opens
    run(5.1f);
    EXPECT_NEAR(lidX(), kLidOpen.x, 0.01f);
    expectNear(bar0.localScale(), kBarScale);
    cpo.OnClickTrunkLid();
    run(5.1f);
    EXPECT_NEAR(lidX(), 0, 0.01f);
    expectNear(bar1.localScale(), vz::Vec3::one());
    // Closed struts rest at -20 degrees, not at zero, so scale and rotation each have their own
    // closed pose.
    expectEuler(bar1, kBarClosed);

    cpo.OnClickTrunkLid();
    cpo.OnCloseTrunkLid();  // clears the flag: the next toggle opens again
    run(5.1f);
    EXPECT_NEAR(lidX(), 0, 0.01f);
    cpo.OnClickTrunkLid();
    run(5.1f);
    EXPECT_NEAR(lidX(), kLidOpen.x, 0.01f);
}

// The tailgate and the first strut get their motions before the second strut is looked up, so the
// exception leaves those two running to their end.
TEST_F(BodyTest, PercentageWithOneStrutAbortsAfterTheTailgateStarted) {
    cpo.Trunkbar = refs({&bar0});
    EXPECT_THROW(cpo.OnClickTrunkLid(100), vz::IndexOutOfRange);
    run(5.1f);
    EXPECT_NEAR(lidX(), kLidOpen.x, 0.01f);
    expectNear(bar0.localScale(), kBarScale);
}

TEST_F(BodyTest, BonnetOtherValuesReapplyTheCurrentState) {
    struct Case {
        int state;
        float x;
    };
    // The rows build on each other: 2 after 1 returns the bonnet to open, 2 after 0 returns it to
    // closed. Reordering them changes the expected angles.
    for (const Case c : {Case{1, -50}, Case{2, -50}, Case{0, 0}, Case{2, 0}}) {
        SCOPED_TRACE(c.state);
        bonnet.setLocalEulerAngles({-20, 0, 0});  // so that a re-applied state shows a motion
        cpo.OnClickBonnet(c.state);
        run(1.1f);
        expectEuler(bonnet, {c.x, 0, 0});
    }
}

TEST_F(BodyTest, BonnetWithAStateMachineOnlySetsItsOpenParameter) {
    vz::Animator& animator = bonnet.addComponent<vz::Animator>();
    animator.parameters = {{"open", false}};
    animator.rebind();
    cpo.OnClickBonnet(1);
    // Read without running a frame, because the parameter changes inside the call.
    EXPECT_TRUE(animator.GetBool("open"));
    cpo.OnClickBonnet(0);
    EXPECT_FALSE(animator.GetBool("open"));
    run(1.1f);
    expectEuler(bonnet, {0, 0, 0});
}

TEST_F(BodyTest, SingleMirrorFoldsAndUnfoldsOverFourSeconds) {
    // The first argument folds with 0 and unfolds with 1; the second picks the mirror, true for
    // left and false for right.
    cpo.OnMirrorFold(0, true);
    cpo.OnMirrorFold(0, false);
    run(3.5f);
    // Still more than 0.1 degrees short of -90 after 3.5 s, which rules out a shorter motion.
    EXPECT_GT(vztest::signedAngle(leftMirror.localEulerAngles().z), -90 + 0.1f);
    run(0.6f);
    // The 90 degrees belong to this command; the configured `mirrorRoateVector3` of -30 is what
    // the pair toggle uses.
    expectEuler(leftMirror, {0, 0, -90});
    expectEuler(rightMirror, {0, 0, 90});

    cpo.OnMirrorFold(2, true);  // ignored
    cpo.OnMirrorFold(1, true);
    run(4.1f);
    expectEuler(leftMirror, {0, 0, 0});
}

TEST_F(BodyTest, MirrorPairToggleTurnsTheRightMirrorTheOtherWay) {
    cpo.OnClickRearviewMirror();
    run(1.1f);
    expectEuler(leftMirror, {0, 0, -30});
    expectEuler(rightMirror, {0, 0, 30});
    cpo.OnClickRearviewMirror();
    run(1.1f);
    expectEuler(leftMirror, {0, 0, 0});
    expectEuler(rightMirror, {0, 0, 0});
}

TEST_F(BodyTest, RoofSunshadeIsLockedForFiveSeconds) {
    cpo.OnClickCarTopWindow(0.0f);
    run(1);
    cpo.OnClickCarTopWindow(50.0f);  // dropped
    cpo.OnClickCarTopWindow();       // dropped
    run(4.1f);
    expectNear(rolls(), {14, 30, 0});
    cpo.OnClickCarTopWindow(50.0f);
    run(5.1f);
    // Half way between retracted (1, 1) and drawn (14, 30): (1 + 14) / 2 = 7.5 and (1 + 30) / 2 =
    // 15.5.
    expectNear(rolls(), {7.5f, 15.5f, 0});
}

TEST_F(BodyTest, RoofToggleDrawsUnlessExactlyDrawn) {
    // A roll left half way does not count as drawn, so the toggle draws instead of retracting.
    front.setLocalScale({7.5f, 1, 1});
    cpo.OnClickCarTopWindow();
    run(5.1f);
    expectNear(rolls(), {14, 30, 0});
    cpo.OnClickCarTopWindow();
    run(5.1f);
    expectNear(rolls(), {1, 1, 0});
    cpo.OnClickCarTopWindow(200.0f);  // clamped: fully retracted
    run(5.1f);
    expectNear(rolls(), {1, 1, 0});
}

TEST_F(BodyTest, InsideStateFalseDrawsTheRoofSunshadeAtOnce) {
    cpo.SetKTATopWindowState_inside(true);
    run(0.1f);
    expectNear(rolls(), {1, 1, 0});
    cpo.SetKTATopWindowState_inside(false);
    // The wait is far below the five seconds of the click commands, so an eased motion would fail
    // here.
    run(0.1f);
    expectNear(rolls(), {14, 30, 0});
}

TEST_F(BodyTest, FridgeSlidesOutAndHomeWithALock) {
    cpo.OnClickFridge();
    run(1);
    cpo.OnClickFridge();  // dropped
    // 1 + 2.6 s covers one whole slide; had the second click been accepted, the fridge would be
    // heading home.
    run(2.6f);
    expectNear(fridge.localPosition(), {0.6f, 0, 0});
    cpo.OnClickFridge();
    run(3.6f);
    expectNear(fridge.localPosition(), {0, 0, 0});

    fridge.setLocalPosition({0.3f, 0, 0});  // neither: both motions, the later one wins
    cpo.OnClickFridge();
    run(3.6f);
    expectNear(fridge.localPosition(), {0.6f, 0, 0});
}

TEST_F(BodyTest, FridgeTypeShowsOneVariantAndOutOfRangeHidesAll) {
    struct Case {
        int type;
        std::vector<bool> shown;
    };
    // The type is a zero-based index into `Fridges`, so 3 is one past the end. The last row shows
    // that a variant can return after all were hidden.
    for (const Case& c : {Case{1, {false, true, false}}, Case{3, {false, false, false}},
                          Case{-1, {false, false, false}}, Case{0, {true, false, false}}}) {
        SCOPED_TRACE(c.type);
        cpo.SetFridgeType(c.type);
        std::vector<bool> shown;
        for (vz::Object* f : fridges) shown.push_back(f->activeSelf());
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(BodyTest, RearScreenDeploysFromItsStowedPositionAndBack) {
    EXPECT_TRUE(cpo.IsHMIinpos());
    // The return value names the new direction: true when the screen deploys, false when it stows.
    EXPECT_TRUE(cpo.OnclickRear_HMI());
    run(2.1f);
    EXPECT_FALSE(cpo.IsHMIinpos());
    expectNear(screen.localPosition(), {0, 0.2f, 0});
    expectNear(pivot.localPosition(), {0, 0.1f, 0});
    EXPECT_NEAR(vztest::signedAngle(screen.eulerAngles().z), 90, 0.01f);
    EXPECT_FALSE(cpo.OnclickRear_HMI());
    run(2.1f);
    expectNear(screen.localPosition(), {0, 0, 0});
    expectNear(pivot.localPosition(), {0, 0, 0});
    EXPECT_NEAR(vztest::signedAngle(screen.eulerAngles().z), 0, 0.01f);
}

}  // namespace
