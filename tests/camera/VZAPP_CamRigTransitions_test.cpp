/*
 * Checks how a transition turns the live outside view to the aim of another camera, and which
 * requests are turned away. A request gives the index of the view to turn, the index of the view
 * whose aim it takes, and a duration. The turn then advances with the frames, with horizontal
 * input off and isChanging set until it ends. OnChargSateChange throws on bad indexes, while
 * Request looks the component up in the engine and logs the failure instead.
 */
#include "camera/VZAPP_CamRigTransitions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "view_rig_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Vz::vzapp::VZAPP_CamRigTransitions;

constexpr float kDt = 0.1f;

class CamRigTransitionsTest : public vztest::ViewRigTest {
  protected:
    CamRigTransitionsTest() {
        view1.priority = 12;  // the outside view is live
        // The indexes in the requests refer to this list: 0 is the view that turns, 1 and 2 lend
        // their aims.
        transitions.virtualCameras = {&view1, &side1, &side2};
        frames(1);
    }
    // Past the end of a one-second transition.
    void finishTurn() { frames(11, kDt); }

    VZAPP_CamRigTransitions& transitions =
        make("Transitions", &rig).addComponent<VZAPP_CamRigTransitions>();
};

TEST_F(CamRigTransitionsTest, TurnsTheOutsideAimToTheTargetAimAndGivesBackHorizontalInput) {
    view1.pan.inputAxis = "Mouse Y";  // whatever it was, "Mouse X" comes back
    // Counted before the request, so that only the two lines it logs, the starting and the target
    // pan, are compared.
    const size_t logged = viewer.logLines().size();
    transitions.OnChargSateChange(0, 1, 1);
    EXPECT_TRUE(transitions.isChanging);
    EXPECT_EQ(view1.pan.inputAxis, "");
    EXPECT_EQ(view1.tilt.inputAxis, "Mouse Y");
    finishTurn();
    EXPECT_FLOAT_EQ(view1.pan.value, 110);
    EXPECT_FLOAT_EQ(view1.tilt.value, 8);
    EXPECT_FALSE(transitions.isChanging);
    EXPECT_EQ(view1.pan.inputAxis, "Mouse X");
    EXPECT_FLOAT_EQ(side1.pan.value, 110);  // the target only lends its aim
    EXPECT_THAT(lines(vz::LogLevel::Info, logged), ElementsAre("20", "110"));
}

TEST_F(CamRigTransitionsTest, TheHorizontalTurnRunsStraightNotTheShortWay) {
    struct Case {
        float from, to;
    };
    // From 170 to -170 the turn runs 340 degrees back through 0 instead of 20 across 180, so half
    // way it stands at 170 - 0.75 * 340 = -85.
    for (Case c : {Case{170, -170}, Case{-170, 170}, Case{20, 110}}) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        view1.pan.value = c.from;
        side1.pan.value = c.to;
        transitions.OnChargSateChange(0, 1, 1);
        frames(5, kDt);  // half way; the default ease has covered three quarters
        EXPECT_NEAR(view1.pan.value, c.from + 0.75f * (c.to - c.from), 0.5f);
        finishTurn();
        EXPECT_FLOAT_EQ(view1.pan.value, c.to);
    }
}

TEST_F(CamRigTransitionsTest, DuringTheTurnAHorizontalDragIsIgnoredAndAVerticalOneActs) {
    transitions.OnChargSateChange(0, 1, 1);
    dragX = 5;
    dragY = 5;
    frames(3, kDt);
    EXPECT_EQ(view1.pan.inputValue(), 0);
    EXPECT_NE(view1.tilt.inputValue(), 0);
    dragX = dragY = 0;
    finishTurn();
    EXPECT_FLOAT_EQ(view1.pan.value, 110);
}

TEST_F(CamRigTransitionsTest, ARequestWhileTurningIsDroppedAndOneAfterItRuns) {
    transitions.OnChargSateChange(0, 1, 1);
    frames(5, kDt);
    // Made half a second into the turn. Had it been queued, its own turn would be under way when
    // finishTurn() returns and the pan would have left 110.
    transitions.OnChargSateChange(0, 2, 1);
    finishTurn();
    EXPECT_FLOAT_EQ(view1.pan.value, 110);
    EXPECT_FLOAT_EQ(view1.tilt.value, 8);

    transitions.OnChargSateChange(0, 2, 1);
    finishTurn();
    EXPECT_FLOAT_EQ(view1.pan.value, -110);
    EXPECT_FLOAT_EQ(view1.tilt.value, 4);
}

TEST_F(CamRigTransitionsTest, ARequestWhileTheUserDragsHorizontallyIsDropped) {
    dragX = 2;
    // The drag has to reach the pan axis before the request is made, since that input is what
    // turns it away.
    frames(1);
    const float dragged = view1.pan.value;
    transitions.OnChargSateChange(0, 1, 1);
    EXPECT_FALSE(transitions.isChanging);
    EXPECT_EQ(view1.pan.inputAxis, "Mouse X");
    dragX = 0;
    finishTurn();
    EXPECT_FLOAT_EQ(view1.pan.value, dragged);
    EXPECT_FLOAT_EQ(view1.tilt.value, 12);
}

TEST_F(CamRigTransitionsTest, BadIndexesAbortBeforeAnyChange) {
    // With three cameras, 3 is one past the end. A failure after the turn had been marked as begun
    // would leave the drag off and get later requests dropped.
    EXPECT_THROW(transitions.OnChargSateChange(0, 3, 1), vz::IndexOutOfRange);
    EXPECT_THROW(transitions.OnChargSateChange(-1, 1, 1), vz::IndexOutOfRange);
    transitions.virtualCameras[2] = nullptr;
    EXPECT_THROW(transitions.OnChargSateChange(0, 2, 1), vz::MissingReference);
    EXPECT_FALSE(transitions.isChanging);
    EXPECT_EQ(view1.pan.inputAxis, "Mouse X");
}

TEST_F(CamRigTransitionsTest, RequestFindsTheSceneComponentAndFollowsItsReplacement) {
    EXPECT_EQ(VZAPP_CamRigTransitions::Instance(engine()), &transitions);
    VZAPP_CamRigTransitions::Request(engine(), 0, 1, 1);
    EXPECT_TRUE(transitions.isChanging);
    finishTurn();

    // A pointer kept from the first Request would now lead to a destroyed component, so the lookup
    // has to find the new one.
    engine().destroy(transitions.object());
    auto& replacement = make("Other").addComponent<VZAPP_CamRigTransitions>();
    replacement.virtualCameras = {&view1, &side1, &side2};
    frames(1);
    EXPECT_EQ(VZAPP_CamRigTransitions::Instance(engine()), &replacement);
    VZAPP_CamRigTransitions::Request(engine(), 0, 2, 1);
    EXPECT_TRUE(replacement.isChanging);
}

TEST(CamRigTransitionsRequest, WithoutTheComponentOrWithBadIndexesTheCallerGoesOn) {
    vz::Viewer viewer;
    vz::Scene& scene = viewer.engine().createScene("Empty");
    EXPECT_EQ(VZAPP_CamRigTransitions::Instance(viewer.engine()), nullptr);
    VZAPP_CamRigTransitions::Request(viewer.engine(), 0, 1, 1);

    auto& transitions = scene.createObject("Transitions").addComponent<VZAPP_CamRigTransitions>();
    // The camera list is still empty, so even index 0 is out of range. The same call made directly
    // would throw; here it ends as a logged line.
    VZAPP_CamRigTransitions::Request(viewer.engine(), 0, 1, 1);
    EXPECT_FALSE(transitions.isChanging);
    EXPECT_THAT(vztest::errorLines(viewer),
                ElementsAre(HasSubstr("no VZAPP_CamRigTransitions"), HasSubstr("out of range")));
}

}  // namespace
