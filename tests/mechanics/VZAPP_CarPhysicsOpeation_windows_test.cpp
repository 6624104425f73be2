/*
 * Drives the car's windows, glass panes and sunshades through direct calls and viewer messages,
 * then compares poses part-way through and after each move. Windows have two separate controls: a
 * toggle that tilts and scales, and a progress move that slides between an up and a down position
 * and remembers the last percentage asked for. Because of that memory, the order of calls within a
 * test matters. Pane lists arrive as text and place the panes within a frame, while sunshades
 * travel at a set speed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "mechanics/CarPhysicsFixture.h"
#include "platform/abort.h"

namespace {

using ::testing::IsEmpty;
using ::testing::SizeIs;
using vztest::expectEuler;
using vztest::expectNear;

// An out-quad ease is 1 - (1 - t)^2, so at t = 0.5 it has covered 0.75 of the way.
constexpr float kOutQuadHalf = 0.75f;  // the default ease at half time

class WindowsTest : public vztest::CarPhysicsTest {
  protected:
    // Maps 0 to the up position and 1 to the down position. It does not clamp, so callers pass the
    // fraction they expect after clamping.
    vz::Vec3 along(float fraction) const {
        return kWindowUp + (kWindowDown - kWindowUp) * fraction;
    }
    // Copies out the host calls aimed at the activity, in the order they were made, so other kinds
    // of call cannot disturb a count.
    std::vector<vz::HostCall> activityCalls() const {
        std::vector<vz::HostCall> out;
        for (const vz::HostCall& c : viewer.hostCalls())
            if (c.kind == vz::HostCall::Kind::Activity) out.push_back(c);
        return out;
    }
};

TEST_F(WindowsTest, ToggleTiltsAndScalesAWindowOpenThenBack) {
    // WindowScale with a capital W is the toggle's open scale. The progress move uses a different
    // field, windowScale, and the two differ only in the case of the first letter.
    cpo.WindowScale = {1, 0.9f, 1};
    for (int slot = 1; slot <= 4; ++slot) {
        SCOPED_TRACE(slot);
        vz::Object& w = *windows[slot - 1];
        cpo.OnClickWindowRotation(slot);
        run(0.5f);
        // Half of the one-second tilt has passed: 8 x 0.75 is 6 degrees. The next 0.6 s carries it
        // past the end.
        expectEuler(w, {8 * kOutQuadHalf, 0, 0});
        run(0.6f);
        expectEuler(w, {8, 0, 0});
        expectNear(w.localScale(), {1, 0.9f, 1});

        cpo.OnClickWindowRotation(slot);
        run(1.1f);
        expectEuler(w, {0, 0, 0});
        expectNear(w.localScale(), {1, 1, 1});
    }
}

TEST_F(WindowsTest, ToggleOfAnUnknownSlotDoesNothing) {
    const vztest::StateSnapshot state = snapshot();
    // The one-argument toggle knows slots 1 to 4, so 5 and 6 are ignored here although the
    // progress overload accepts them.
    for (int slot : {0, 5, 6, -1}) cpo.OnClickWindowRotation(slot);
    EXPECT_TRUE(state.unchanged());
    EXPECT_TRUE(unchangedOver(state, 1.1f));
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(WindowsTest, ToggleWithoutItsWindowStillFlipsTheFlag) {
    cpo.WindowR[1] = nullptr;
    cpo.OnClickWindowRotation(2);
    cpo.WindowR[1] = windows[1];
    // Starting at 5 degrees tells the two outcomes apart: closing ends at 0, while opening would
    // end at 8.
    windows[1]->setLocalEulerAngles({5, 0, 0});
    cpo.OnClickWindowRotation(2);  // the window counts as open: this closes it
    run(1.1f);
    expectEuler(*windows[1], {0, 0, 0});
}

// Above 75 percent the window shrinks and its travel is cut by 0.2, then clamped to 0..1: 80 gives
// 0.6, and 150 gives 1.5 - 0.2 = 1.3, held at 1. At 75 and below the travel is the plain
// percentage and the scale keeps its proportions.
TEST_F(WindowsTest, ProgressMovesShrinkBeyondThreeQuartersAndStopShortByTheOpenAllowance) {
    struct Case {
        float percent;
        vz::Vec3 scale;
        float fraction;
    };
    const vz::Vec3 shrunk{0.01f, 0.007f, 0.01f}, kept{0.01f, 0.01f, 0.01f};
    // Each percentage differs from the one before it, because a repeat of the stored progress
    // would be skipped and the window would stay where the loop put it.
    const Case cases[] = {
        {80, shrunk, 0.6f}, {100, shrunk, 0.8f}, {150, shrunk, 1},
        {75, kept, 0.75f},  {40, kept, 0.4f},    {-20, kept, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        vz::Object& w = *windows[1];
        w.setLocalPosition({0, 0.5f, 0});
        w.setLocalScale({1, 1, 1});
        cpo.OnClickWindowRotation(2, c.percent);
        // The move lasts 3 s, so this is its middle and the window has covered 0.75 of the way
        // from y = 0.5.
        run(1.5f);
        expectNear(
            w.localPosition(),
            vz::Vec3{0, 0.5f, 0} + (along(c.fraction) - vz::Vec3{0, 0.5f, 0}) * kOutQuadHalf);
        run(1.6f);
        expectNear(w.localPosition(), along(c.fraction));
        expectNear(w.localScale(), c.scale);
    }
}

// A zero windowScale turns off both the shrinking and the 0.2 allowance, so 100 percent reaches
// the full down position.
TEST_F(WindowsTest, ProgressMoveWithAZeroShrinkScaleTravelsTheFullWayAndKeepsTheScale) {
    cpo.windowScale = {0, 0, 0};
    windows[0]->setLocalScale({1, 1, 1});
    for (float percent : {100.0f, 50.0f}) {
        cpo.OnClickWindowRotation(1, percent);
        run(3.1f);
        expectNear(windows[0]->localPosition(), along(percent / 100));
        expectNear(windows[0]->localScale(), {1, 1, 1});
    }
}

TEST_F(WindowsTest, ProgressAlreadyAppliedIsNotMovedAgain) {
    struct Case {
        int slot;
        float percent;  // the slot's progress before any move
    };
    // Slots 1 and 4 begin at progress 0, but 5 and 6 begin at 100 percent, so asking for those
    // values first time is already a repeat.
    for (const Case& c : {Case{1, 0}, Case{4, 0}, Case{5, 100}, Case{6, 100}}) {
        SCOPED_TRACE(c.slot);
        // The fixture supplies four windows, so the lists are extended to give slots 5 and 6 valid
        // entries.
        cpo.WindowR.resize(6);
        cpo.OldWindowMove.resize(6, kWindowUp);
        cpo.WindowMove.resize(6, kWindowDown);
        vz::Object& w = make("Slot" + std::to_string(c.slot));
        cpo.WindowR[c.slot - 1] = &w;
        w.setLocalPosition({9, 9, 9});
        cpo.OnClickWindowRotation(c.slot, c.percent);
        run(3.1f);
        expectNear(w.localPosition(), {9, 9, 9});
    }

    cpo.OnClickWindowRotation(3, 100);
    run(3.1f);
    // The comparison is with the stored progress and not the real position, so a window displaced
    // by something else is not brought back.
    windows[2]->setLocalPosition({9, 9, 9});
    cpo.OnClickWindowRotation(3, 100);
    run(3.1f);
    expectNear(windows[2]->localPosition(), {9, 9, 9});
}

TEST_F(WindowsTest, ProgressIsRememberedUnclamped) {
    cpo.OnClickWindowRotation(1, 150);
    run(3.1f);
    expectNear(windows[0]->localPosition(), along(1));
    cpo.OnClickWindowRotation(1, 100);  // 1.5 was stored, so 1.0 is a new progress
    run(3.1f);
    expectNear(windows[0]->localPosition(), along(0.8f));
}

TEST_F(WindowsTest, ANewProgressMoveStopsTheRunningOne) {
    cpo.windowScale = {0, 0, 0};
    cpo.OnClickWindowRotation(1, 100);
    run(1.0f);
    // The second move ends after 0.2 s, while the first would still have 2 s to go. Had it kept
    // running, it would have pulled the window down again by the final check.
    cpo.Windowtime = 0.2f;  // the new move ends long before the first one would
    cpo.OnClickWindowRotation(1, 0);
    run(3.1f);
    expectNear(windows[0]->localPosition(), along(0));
}

TEST_F(WindowsTest, ProgressOnAMissingWindowIsStoredWithoutMotion) {
    cpo.WindowR[0] = nullptr;
    cpo.OnClickWindowRotation(1, 100);
    cpo.WindowR[0] = windows[0];
    windows[0]->setLocalPosition({9, 9, 9});
    const vztest::StateSnapshot state = snapshot();
    // The same percentage is now a repeat, which shows that the first call stored it even with no
    // window to move.
    cpo.OnClickWindowRotation(1, 100);
    EXPECT_TRUE(unchangedOver(state, 3.1f));
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(WindowsTest, ProgressSlotsOutsideOneToSixOrBeyondTheArraysAreRejected) {
    // Numbers outside 1 to 6 are ignored quietly. A number inside that range with no matching list
    // entry throws instead.
    for (int slot : {0, 7}) cpo.OnClickWindowRotation(slot, 50);
    run(3.1f);
    for (vz::Object* w : windows) expectNear(w->localPosition(), {0, 0, 0});
    EXPECT_THROW(cpo.OnClickWindowRotation(5, 50), vz::IndexOutOfRange);  // WindowR has 4
    // Two entries remain, so slot 3, which reads index 2, is out of range even though its window
    // exists.
    cpo.OldWindowMove.resize(2);
    EXPECT_THROW(cpo.OnClickWindowRotation(3, 50), vz::IndexOutOfRange);
}

// The values are percentages closed: 100 leaves a pane at its origin and 0 moves it the full
// distance. At 50 the first pane goes half of (-0.15, -0.098, -0.4), while the others move in
// depth alone. Spaces around a number are accepted and a fifth entry is ignored, even when it is
// not a number.
TEST_F(WindowsTest, PaneStateListPlacesTheFirstPaneOnAllThreeAxes) {
    struct Case {
        std::string list;
        vz::Vec3 first, others;
    };
    const Case cases[] = {
        {"100,100,100,100", {0, 0, 0}, {0, 0, 0}},
        {"0,50,50,50", {-0.15f, -0.098f, -0.4f}, {0, 0, -0.2f}},
        {" 50,50 ,50,50,junk", {-0.075f, -0.049f, -0.2f}, {0, 0, -0.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        viewer.send("CarPhysics", "onWindowStateChanged", c.list);
        viewer.step(vztest::kFrame);
        expectNear(panes[0]->localPosition(), c.first);
        for (int i = 1; i < 4; ++i) expectNear(panes[i]->localPosition(), c.others);
    }
    EXPECT_THAT(activityCalls(), IsEmpty());
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(WindowsTest, PanePositionListPlacesDepthsAndReportsTheTextToTheActivity) {
    // The offset in x and y must be gone afterwards: the list sets the whole position and not just
    // the depth.
    panes[2]->setLocalPosition({0.3f, 0.2f, 0});
    const std::string list = "0,50,100,25,7";
    viewer.send("CarPhysics", "onWindowPosChanged", list);
    viewer.step(vztest::kFrame);
    // Depth is -0.4 x (100 - value) / 100, so 25 gives -0.3. The fifth value moves nothing but
    // stays in the reported text.
    const float depths[] = {-0.4f, -0.2f, 0, -0.3f};
    for (int i = 0; i < 4; ++i) expectNear(panes[i]->localPosition(), {0, 0, depths[i]});
    const auto calls = activityCalls();
    ASSERT_THAT(calls, SizeIs(1));
    EXPECT_EQ(calls[0].method, "onWindowPosChanged");
    EXPECT_EQ(calls[0].text, list);
}

TEST_F(WindowsTest, MalformedPaneListsMoveNothingAndSendNothing) {
    // Covers too few entries, a non-number, empty text, an empty entry, a fraction and the wrong
    // separator. Four whole numbers split by commas are required.
    const char* lists[] = {"50,50,50", "50,x,50,50", "", "50,,50,50", "1.5,1,1,1", "50;50;50;50"};
    for (const char* op : {"onWindowStateChanged", "onWindowPosChanged"})
        for (const char* list : lists) {
            SCOPED_TRACE(testing::Message() << op << " \"" << list << "\"");
            for (vz::Object* p : panes) p->setLocalPosition({1, 2, 3});
            const vztest::StateSnapshot state = snapshot();
            // Errors pile up across the loop, so each message is checked to add exactly one.
            const size_t errorsBefore = errors().size();
            viewer.send("CarPhysics", op, std::string(list));
            EXPECT_TRUE(unchangedOver(state, 1.1f));
            EXPECT_EQ(errors().size(), errorsBefore + 1);
        }
}

TEST_F(WindowsTest, GetStateAcceptsAnyTextAndChangesNothing) {
    const vztest::StateSnapshot state = snapshot();
    for (const char* text : {"", "1", "anything at all"})
        viewer.send("CarPhysics", "GetState", text);
    viewer.send("CarPhysics", "GetState");
    EXPECT_TRUE(unchangedOver(state, 1.1f));
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(WindowsTest, SunshadeMovesAtItsSpeedBetweenItsPoses) {
    // Sunshade slots count from 0, unlike window slots, which count from 1. The trip takes 100 /
    // 50 = 2 s, so one second in is half time.
    cpo.SetMoveAnim(100, 1, 1000);  // the passed speed is not used: 100 at 50 per second
    run(1.0f);
    expectNear(shades[1]->localPosition(), {0, 2 * kOutQuadHalf, 0});
    expectEuler(*shades[1], {0, 0, 80 * kOutQuadHalf});
    EXPECT_FLOAT_EQ(cpo.MoveOpenValue[1], 75);
    run(1.1f);
    expectNear(shades[1]->localPosition(), {0, 2, 0});
    expectEuler(*shades[1], {0, 0, 80});
    EXPECT_GE(cpo.MoveOpenValue[1], 99);
    expectNear(shades[0]->localPosition(), {0, 0, 0});
}

TEST_F(WindowsTest, AnInterruptedSunshadeStartsAgainFromItsLastWholeOpening) {
    cpo.SetMoveAnim(100, 0, 0);
    run(1.0f);
    ASSERT_FLOAT_EQ(cpo.MoveOpenValue[0], 75);
    cpo.SetMoveAnim(0, 0, 0);  // 75 at 50 per second: 1.5 s
    run(0.7f);
    EXPECT_GT(cpo.MoveOpenValue[0], 0);
    // 1.6 s have now passed, enough for the 1.5 s trip from 75. A trip restarted from 100 would
    // take 2 s and still be about 4 open.
    run(0.9f);
    EXPECT_FLOAT_EQ(cpo.MoveOpenValue[0], 0);
    expectNear(shades[0]->localPosition(), {0, 0, 0});
}

TEST_F(WindowsTest, SunshadeSlotBeyondTheArraysAborts) {
    // There are two sunshades, so index 2 is the first one past the end.
    for (int slot : {2, -1}) EXPECT_THROW(cpo.SetMoveAnim(50, slot, 0), vz::IndexOutOfRange);
}

}  // namespace
