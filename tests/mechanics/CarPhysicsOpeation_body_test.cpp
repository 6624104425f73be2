/*
 * Checks the body mechanics of cpo, from tailgate and mirrors to roof rolls, fridge, rear screen
 * and exterior line. A test issues a command, steps the clock with run() and compares the parts'
 * transforms with the expected pose, part way as well where the pace matters. Some commands take
 * their direction from a flag, others from the scene itself, such as a roll's scale or the
 * screen's turn, so several tests pose parts by hand first. Locks run on the same clock as the
 * movements.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/SingleButton.h"
#include "mechanics/Gen1CarFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using vztest::expectEuler;
using vztest::expectNear;
using vztest::signedAngle;

class Gen1BodyTest : public vztest::Gen1CarTest {
  protected:
    float frontX() const { return rollFront->localScale().x; }
    float backX() const { return rollBack->localScale().x; }
    // All struts must share one pose. At rest they stand at 5 degrees and scale 1, not at zero,
    // and with the lid at -70 they reach 20 degrees and 1.6.
    void expectTailgate(vz::Vec3 lidEuler, vz::Vec3 barScale, vz::Vec3 barEuler) {
        expectEuler(*lid, lidEuler);
        for (vz::Object* bar : bars) {
            expectNear(bar->localScale(), barScale);
            expectEuler(*bar, barEuler);
        }
    }
};

// ---- Tailgate, bonnet, mirrors: as in the second generation

TEST_F(Gen1BodyTest, TailgateToggleOpensAndClosesWithItsStrutsOverFiveSeconds) {
    cpo.OnClickTrunkLid();
    EXPECT_TRUE(cpo.onTrunkLid);
    run(5);
    expectTailgate({-70, 0, 0}, {1, 1.6f, 1}, {20, 0, 0});
    cpo.OnClickTrunkLid();
    EXPECT_FALSE(cpo.onTrunkLid);
    run(2.5f);
    // Euler angles read back in [0, 360), so -70 would come back as 290; the signed form lets the
    // comparison show that the lid has left its open pose.
    EXPECT_GT(signedAngle(lid->localEulerAngles().x), -70);
    run(2.5f);
    expectTailgate({0, 0, 0}, {1, 1, 1}, {5, 0, 0});
}

// The lid is posed open while the flag still says closed, so a close that trusted the flag would
// leave it up.
TEST_F(Gen1BodyTest, CloseTrunkLidClosesWhateverTheFlagSays) {
    lid->setLocalEulerAngles({-70, 0, 0});
    cpo.OnCloseTrunkLid();
    EXPECT_FALSE(cpo.onTrunkLid);
    run(5);
    expectTailgate({0, 0, 0}, {1, 1, 1}, {5, 0, 0});
}

TEST_F(Gen1BodyTest, BonnetAndMirrorsToggleOverOneSecond) {
    cpo.OnClickBonnet();
    cpo.OnClickRearviewMirror();
    EXPECT_TRUE(cpo.onBonnet);
    EXPECT_TRUE(cpo.onRearviewMirror);
    run(1);
    expectEuler(*bonnet, {30, 0, 0});
    expectEuler(*mirrorL, {0, 10, -80});
    expectEuler(*mirrorR, {0, -10, 80});
    cpo.OnClickBonnet();
    cpo.OnClickRearviewMirror();
    run(1);
    for (vz::Object* o : {bonnet, mirrorL, mirrorR}) expectEuler(*o, {0, 0, 0});
    EXPECT_FALSE(cpo.onBonnet || cpo.onRearviewMirror);
}

// ---- Roof sunshade: the front roll in 4.5 s, the rear in 13, locked for 13

TEST_F(Gen1BodyTest, RoofToggleDrawsBothRollsLinearlyAtTheirOwnPace) {
    cpo.OnClickCarTopWindow();
    run(2.25f);
    // Halfway through 4.5 s: 1 + 13 / 2 = 7.5.
    EXPECT_NEAR(frontX(), 7.5f, 1e-3f);
    run(2.25f);
    EXPECT_NEAR(frontX(), 14, 1e-3f);
    run(2);
    // 2.25 + 2.25 + 2 = 6.5 s is half of the rear roll's 13: 1 + 29 / 2 = 15.5.
    EXPECT_NEAR(backX(), 15.5f, 1e-3f);
    run(6.5f);
    EXPECT_NEAR(backX(), 30, 1e-3f);
}

TEST_F(Gen1BodyTest, RoofToggleIsDroppedForThirteenSecondsThenRetracts) {
    cpo.OnClickCarTopWindow();
    EXPECT_TRUE(cpo.Topwindowismoving);
    run(12.5f);  // the delay counts the frame before the call
    cpo.OnClickCarTopWindow();
    run(0.25f);
    EXPECT_FALSE(cpo.Topwindowismoving);
    // The lock counted the frame before the call, the drawing did not, so the lock ends with one
    // 0.25 s frame of drawing left. The next run finishes it, which brings the front roll's test
    // for drawn into play on settled rolls.
    EXPECT_NEAR(backX(), 30 - 29 * 0.25f / 13, 1e-3f);  // still drawing: the toggle was dropped
    run(0.25f);
    cpo.OnClickCarTopWindow();  // the front roll stands at 14: retract
    run(13);
    EXPECT_NEAR(frontX(), 1, 1e-3f);
    EXPECT_NEAR(backX(), 1, 1e-3f);
}

TEST_F(Gen1BodyTest, TheFrontRollCountsAsDrawnOnlyAtTheTargetScale) {
    struct Case {
        float targetWindowScale, frontX, expectFront, expectBack;
    };
    // Only a front scale equal to targetWindowScale retracts. In the last row the roll stands at
    // 14 but the target is 10, so it draws again, to 12.
    const Case cases[] = {
        {14, 14, 1, 1},      // drawn: retract
        {10, 10, 1, 1},      // drawn by the scene's own measure
        {14, 7.5f, 12, 25},  // part way: draw to the scene's scales
        {10, 14, 12, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frontX);
        cpo.Topwindowismoving = false;
        cpo.targetWindowScale = c.targetWindowScale;
        // 12 and 25 differ from the 14 and 30 of the other tests, so the results show that drawing
        // ends at these fields and not at the target used for the decision.
        cpo.frontWindowscale = {12, 1, 1};
        cpo.backWindowscale = {25, 1, 1};
        rollFront->setLocalScale({c.frontX, 1, 1});
        rollBack->setLocalScale({3, 1, 1});
        cpo.OnClickCarTopWindow();
        run(13);
        EXPECT_NEAR(frontX(), c.expectFront, 1e-3f);
        EXPECT_NEAR(backX(), c.expectBack, 1e-3f);
    }
}

TEST_F(Gen1BodyTest, InsideStateFalseDrawsTheRollsAtOnceWithoutTheLock) {
    // Neither of these two calls draws the rolls; the inside setter with false does, within a
    // single frame.
    cpo.SetKTATopWindowState_inside(true);
    cpo.SetKTATopWindowState_outside(false);
    run(vztest::kQuarter);
    EXPECT_EQ(frontX(), 1);
    cpo.SetKTATopWindowState_inside(false);
    run(vztest::kQuarter);
    EXPECT_EQ(frontX(), 14);
    EXPECT_EQ(backX(), 30);
    EXPECT_FALSE(cpo.Topwindowismoving);
}

// ---- Fridge: home recorded at start-up

TEST_F(Gen1BodyTest, FridgeSlidesOutFromItsRecordedHomeAndBackWithALock) {
    EXPECT_EQ(cpo.Fidgmoto, kFridgeHome);
    cpo.OnClickFridge();
    run(3);
    cpo.OnClickFridge();  // locked: dropped
    // Had the locked call been taken, the fridge would now be on its way home instead of standing
    // fully out.
    run(0.5f);
    expectNear(fridge->localPosition(), {0.9f, 0.1f, 0});
    EXPECT_FALSE(cpo.Fridgmoving);
    cpo.OnClickFridge();
    run(3.5f);
    expectNear(fridge->localPosition(), kFridgeHome);
}

// ---- Rear screen: deployed is told by its turn

TEST_F(Gen1BodyTest, RearScreenDeploysByLocalTurnAndStowsByWorldTurnLinearly) {
    hmi->setParent(&part("ScreenMount"), false);
    // A mount turned by 30 degrees makes local and world turns differ. Deploying ends at local 90,
    // but stowing ends at world 0, which is local -30.
    hmi->parent()->setLocalEulerAngles({0, 0, 30});
    EXPECT_TRUE(cpo.IsHMIinpos());
    EXPECT_TRUE(cpo.OnclickRear_HMI());
    run(1);
    expectNear(hmi->localPosition(), {0, 0.7f, -0.2f});
    expectEuler(*hmi, {0, 0, 45});
    expectNear(pivot->localPosition(), {0, 0.5f, 0});
    run(1);
    expectNear(hmi->localPosition(), cpo.HMITarget);
    expectEuler(*hmi, {0, 0, 90});
    expectNear(pivot->localPosition(), cpo.Pivottarget);
    EXPECT_FALSE(cpo.IsHMIinpos());

    EXPECT_FALSE(cpo.OnclickRear_HMI());
    run(2);
    expectNear(hmi->localPosition(), kScreenHome);
    const vz::Vec3 world = hmi->eulerAngles();  // level in the world, not in its mount
    expectNear({signedAngle(world.x), signedAngle(world.y), signedAngle(world.z)}, {0, 0, 0});
    expectEuler(*hmi, {0, 0, -30});
    expectNear(pivot->localPosition(), kPivotHome);
    // Still in position despite the local turn of -30, since only the place is compared.
    EXPECT_TRUE(cpo.IsHMIinpos());
}

TEST_F(Gen1BodyTest, TheScreensTurnNotItsPlaceDecidesTheDirection) {
    // At home but turned to the deployed angle: it counts as deployed and stows.
    hmi->setLocalEulerAngles({0, 0, 90});
    EXPECT_FALSE(cpo.OnclickRear_HMI());
    // Away from home and not turned: it deploys.
    run(2);
    // The stow has ended and undone the turn, so this leaves an unturned screen off its place, the
    // reverse of the first case.
    hmi->setLocalPosition({0, 0.2f, 0});
    EXPECT_TRUE(cpo.OnclickRear_HMI());
    EXPECT_FALSE(cpo.IsHMIinpos());
}

// No tolerance applies: a millionth off the recorded home already reads as out of position.
TEST_F(Gen1BodyTest, IsHMIinposNeedsTheExactStowedPosition) {
    hmi->setLocalPosition(kScreenHome + vz::Vec3{0, 1e-6f, 0});
    EXPECT_FALSE(cpo.IsHMIinpos());
}

// ---- Exterior line

// The line's hotspot button, asleep on an inactive object: only its remembered sprite is read.
TEST_F(Gen1BodyTest, LineToggleShowsTheLineSetsItsButtonsSpriteReportsAndTakesTheTailgate) {
    vz::Object& holder = make("LineBtnHolder");
    holder.setActive(false);
    SingleButton& button = make("LineBtn", &holder).addComponent<SingleButton>();
    cpo.LineBtn = &button;
    // Starting from true tells a reset from a plain flip: a flip alone would end at false, while
    // reset then toggle ends at true.
    cpo.onTrunkLid = true;  // the tailgate's flag, whatever it was, follows the line
    // Counting first keeps earlier messages out of the comparison, so exactly one message must
    // come from the command.
    const size_t messages = viewer.messages().size();
    cpo.SetLine("top");
    EXPECT_TRUE(cpo.linestate);
    EXPECT_TRUE(line->activeSelf());
    EXPECT_EQ(lineIcon->sprite.get(), lineOn.get());
    EXPECT_EQ(button.Stemp.get(), lineOn.get());
    // The label runs opposite to the icon: labelOff while the line shows, labelOn once it is
    // hidden.
    EXPECT_EQ(lineLabel->sprite.get(), labelOff.get());
    const auto all = viewer.messages();
    EXPECT_THAT(std::vector<std::string>(all.begin() + long(messages), all.end()),
                ElementsAre("VR:ButtonClicked:top_ex_top_Line_open"));
    EXPECT_TRUE(cpo.onTrunkLid);  // set to closed, then toggled open
    run(5);
    expectEuler(*lid, {-70, 0, 0});

    cpo.SetLine("top");
    EXPECT_FALSE(cpo.linestate);
    EXPECT_FALSE(line->activeSelf());
    EXPECT_EQ(lineIcon->sprite.get(), lineNormal.get());
    EXPECT_EQ(button.Stemp.get(), lineNormal.get());
    EXPECT_EQ(lineLabel->sprite.get(), labelOn.get());
    EXPECT_EQ(viewer.messages().back(), "VR:ButtonClicked:top_ex_top_Line_close");
    EXPECT_FALSE(cpo.onTrunkLid);
    EXPECT_THAT(newErrors(), IsEmpty());
}

// LineBtn is not set here, so the command fails on reaching it and guard() returns false. Nothing
// is rolled back: the line stays shown and the icon switched, while the label, which comes after
// the button, keeps no sprite.
TEST_F(Gen1BodyTest, WithoutItsButtonTheLineToggleStopsAfterTheIcon) {
    EXPECT_FALSE(engine().guard("line", [&] { cpo.SetLine("top"); }));
    EXPECT_TRUE(line->activeSelf());
    EXPECT_EQ(lineIcon->sprite.get(), lineOn.get());
    EXPECT_EQ(lineLabel->sprite.get(), nullptr);  // not reached
}

}  // namespace
