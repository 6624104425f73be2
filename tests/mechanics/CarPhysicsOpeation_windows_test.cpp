/*
 * Exercises the car's windows by two routes: direct slot calls that tilt and scale a window, and
 * text messages that place the panes along z from a list of four percentages. A test issues a
 * command, steps the viewer until the move is done, then compares transforms with the expected end
 * state. The host's activity calls and the new log lines are checked too, because one message
 * reports back and malformed lists must log instead of moving panes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "mechanics/Gen1CarFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using vztest::expectEuler;
using vztest::expectNear;

class Gen1WindowsTest : public vztest::Gen1CarTest {
  protected:
    // Filters the viewer's whole call history, so the result is cumulative: calls from earlier in
    // a test still count.
    std::vector<vz::HostCall> activityCalls() const {
        std::vector<vz::HostCall> out;
        for (const vz::HostCall& c : viewer.hostCalls())
            if (c.kind == vz::HostCall::Kind::Activity) out.push_back(c);
        return out;
    }
};

TEST_F(Gen1WindowsTest, ToggleTiltsAndScalesEachSlotOpenThenBack) {
    cpo.WindowScale = {1, 0.5f, 1};
    // Slots count from 1 but this table and the windows from 0, so slot 2 pairs with WindowFR and
    // windows[1].
    bool CarPhysicsOpeation::*flags[] = {
        &CarPhysicsOpeation::WindowFL, &CarPhysicsOpeation::WindowFR, &CarPhysicsOpeation::WindowBL,
        &CarPhysicsOpeation::WindowBR};
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        vz::Object& w = *windows[size_t(i - 1)];
        cpo.OnClickWindowRotation(i);
        EXPECT_TRUE(cpo.*flags[i - 1]);
        run(1);
        expectEuler(w, {8, 0, 0});
        expectNear(w.localScale(), {1, 0.5f, 1});
        cpo.OnClickWindowRotation(i);
        EXPECT_FALSE(cpo.*flags[i - 1]);
        run(1);
        expectEuler(w, {0, 0, 0});
        expectNear(w.localScale(), {1, 1, 1});
    }
}

TEST_F(Gen1WindowsTest, AMissingWindowFlipsOnlyItsFlagAndOtherSlotsDoNothing) {
    cpo.WindowR[1] = nullptr;
    cpo.OnClickWindowRotation(2);
    EXPECT_TRUE(cpo.WindowFR);
    for (int i : {0, 5, -1}) cpo.OnClickWindowRotation(i);
    run(1);
    for (vz::Object* w : windows) expectEuler(*w, {0, 0, 0});
    EXPECT_THAT(newErrors(), IsEmpty());
}

TEST_F(Gen1WindowsTest, PaneListsPlaceThePanesAndOnlyThePositionListReportsToTheActivity) {
    viewer.send("CarPhysics", "onWindowStateChanged", "0,50,50,50");
    viewer.step(vztest::kQuarter);
    expectNear(panes[0]->localPosition(), {-0.15f, -0.098f, -0.4f});
    for (int i = 1; i < 4; ++i) expectNear(panes[size_t(i)]->localPosition(), {0, 0, -0.2f});
    EXPECT_THAT(activityCalls(), IsEmpty());

    // Depth is -0.4 * (1 - value / 100), so 25 gives -0.3. The fifth entry has no pane, yet the
    // activity receives the text unchanged.
    const std::string list = "100,0,25,75,9";
    viewer.send("CarPhysics", "onWindowPosChanged", list);
    viewer.step(vztest::kQuarter);
    const float depths[] = {0, -0.4f, -0.3f, -0.1f};
    for (int i = 0; i < 4; ++i) expectNear(panes[size_t(i)]->localPosition(), {0, 0, depths[i]});
    const auto calls = activityCalls();
    ASSERT_THAT(calls, SizeIs(1));
    EXPECT_EQ(calls[0].method, "onWindowPosChanged");
    EXPECT_EQ(calls[0].text, list);
}

TEST_F(Gen1WindowsTest, MalformedPaneListsMoveNothingAndReportNothing) {
    for (const char* op : {"onWindowStateChanged", "onWindowPosChanged"})
        for (const char* list : {"50,50,50", "50,x,50,50", "", "1.5,1,1,1"}) {
            SCOPED_TRACE(testing::Message() << op << " \"" << list << "\"");
            // A position that no list produces, so even one pane moved before the bad entry was
            // noticed would show.
            for (vz::Object* p : panes) p->setLocalPosition({1, 2, 3});
            const size_t before = newErrors().size();
            viewer.send("CarPhysics", op, list);
            viewer.step(vztest::kQuarter);
            for (vz::Object* p : panes) expectNear(p->localPosition(), {1, 2, 3});
            EXPECT_THAT(newErrors(), SizeIs(before + 1));
        }
    EXPECT_THAT(activityCalls(), IsEmpty());
}

}  // namespace
