/*
 * Drives CameraZoom on a small camera rig with simulated wheel and touch input, then checks the
 * distance it wants and where the cameras end up. Input is set first and acts in the frame stepped
 * after it, so the helpers pair the two. A step changes desiredDistance outside or desiredDisIn
 * inside at once, while the cameras follow over later frames, which is why several tests run for
 * seconds before looking.
 */
#include "camera/CameraZoom.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camera/OrbitRig.h"
#include "platform/input.h"

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using vz::TouchPhase;

class CameraZoomTest : public vztest::OrbitRig<> {
  protected:
    // The base constructor has already run the frame that makes View1 live, so the zoom can be
    // started on it here.
    CameraZoomTest() { goOutside(); }

    float wanted(bool inside) const { return inside ? zoom->desiredDisIn : zoom->desiredDistance; }
    void scroll(float amount) {
        input().scroll(amount);
        frame();
    }
    // Two fingers go down `from` pixels apart, then the second moves to `to` pixels apart.
    void pinch(float from, float to) {
        // Placed evenly about x = 500: a spread of 400 puts the fingers at 300 and 700.
        input().touch(0, TouchPhase::Began, {500 - from / 2, 250});
        input().touch(1, TouchPhase::Began, {500 + from / 2, 250});
        frame();
        moveSecond(to);
    }
    // The second finger moves to `spread` pixels from the first.
    void moveSecond(float spread) {
        // Measured from where the first finger is now, so the spread stays right after that finger
        // has moved.
        input().touch(1, TouchPhase::Moved, {input().getTouch(0).position.x + spread, 250});
        frame();
    }
    // Both touches end where they are, so lifting adds no movement. The second frame keeps the
    // ended touches out of the next case.
    void lift() {
        input().touch(0, TouchPhase::Ended, input().getTouch(0).position);
        input().touch(1, TouchPhase::Ended, input().getTouch(1).position);
        frame();
        frame();
    }
    float offsetFromSeat() const {
        return (view2->object().localPosition() - vz::Vec3{0, 1, 0}).magnitude();
    }
};

TEST_F(CameraZoomTest, ScrollStepsTheWantedDistanceOutsideAndTheOffsetInside) {
    struct Case {
        bool inside;
        float scroll;
        float expected;
    };
    // Outside, one wheel unit takes 20 percent of the current distance: 0.5 gives 40 - 0.5 * 8 =
    // 36, and five units hit the limits of 20 and 60. Inside, a unit adds 0.15, held between 0.01
    // and 0.75. The ignored 0.05 leaves 0 as it is, so the clamp comes only with a step. Inside
    // rows stand last because the loop never goes back outside.
    const Case cases[] = {
        {false, 0.05f, 40}, {false, -0.05f, 40}, {false, 1, 32},    {false, -1, 48},
        {false, 0.5f, 36},  {false, 5, 20},      {false, -5, 60},   {true, 0.05f, 0},
        {true, 1, 0.15f},   {true, -1, 0.01f},   {true, 10, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.inside ? "inside " : "outside ") << c.scroll);
        if (c.inside) goInside();
        zoom->desiredDistance = 40;
        zoom->desiredDisIn = 0;
        scroll(c.scroll);
        EXPECT_FLOAT_EQ(wanted(c.inside), c.expected);
    }
}

TEST_F(CameraZoomTest, PinchStepsOnceTheSpreadHasChangedByMoreThan180Pixels) {
    struct Case {
        bool inside;
        float from, to;
        float expected;
    };
    // The change has to exceed 180: 400 to 580 does nothing, while 590 (190 more) acts like one
    // wheel unit inwards and 210 (190 less) like one outwards.
    const Case cases[] = {
        {false, 400, 550, 40},   {false, 400, 580, 40},   {false, 400, 590, 32},
        {false, 400, 250, 40},   {false, 400, 210, 48},   {true, 400, 550, 0},
        {true, 400, 590, 0.15f}, {true, 400, 210, 0.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.inside ? "inside " : "outside ") << c.from << " to " << c.to);
        if (c.inside) goInside();
        zoom->desiredDistance = 40;
        zoom->desiredDisIn = 0;
        pinch(c.from, c.to);
        EXPECT_FLOAT_EQ(wanted(c.inside), c.expected);
        lift();
    }
}

TEST_F(CameraZoomTest, EveryFrameWithAFingerMovingPastTheThresholdIsOneStep) {
    pinch(300, 500);
    EXPECT_FLOAT_EQ(zoom->desiredDistance, 32);
    frame();  // fingers still: no step
    EXPECT_FLOAT_EQ(zoom->desiredDistance, 32);
    // 510 against the 300 at touch-down is 210, past the threshold; against the last 500 it would
    // be only 10.
    moveSecond(510);  // measured from where the fingers went down, not from the last step
    EXPECT_FLOAT_EQ(zoom->desiredDistance, 25.6f);
    input().touch(0, TouchPhase::Moved, {340, 250});  // the first finger counts as well
    frame();
    EXPECT_FLOAT_EQ(zoom->desiredDistance, 20.48f);
    // Another fifth off 20.48 would give 16.38, so the clamp decides.
    moveSecond(530);
    EXPECT_FLOAT_EQ(zoom->desiredDistance, 20);  // the lower limit
}

TEST_F(CameraZoomTest, TheFramingDistanceFollowsAndSurvivesAVisitInside) {
    scroll(1);
    seconds(6);
    EXPECT_NEAR(view1->distance, 32, 0.05f);

    goInside();
    // This step belongs to the inside offset and must leave the outside distance alone.
    scroll(1);
    view2->priority = 0;  // back outside: the controller re-initialises the zoom
    frame();
    goOutside();
    EXPECT_NEAR(zoom->desiredDistance, 32, 0.05f);
    seconds(2);
    EXPECT_NEAR(view1->distance, 32, 0.05f);
}

enum class Gate { ZoomDisabled, RigBlending };

class CameraZoomGateTest : public CameraZoomTest, public ::testing::WithParamInterface<Gate> {
  protected:
    void close(Gate gate) {
        if (gate == Gate::ZoomDisabled) {
            zoom->SetZoomState(false);
            return;
        }
        // Two seconds of blending outlast the three frames the test steps afterwards. The zoom is
        // not started on View2, so desiredDistance is still the value a step would change.
        brain->blendTime = 2;
        view2->priority = 20;
        frame();  // the blend starts
    }
};

TEST_P(CameraZoomGateTest, NeitherWheelNorPinchZooms) {
    close(GetParam());
    scroll(1);
    EXPECT_FLOAT_EQ(zoom->desiredDistance, 40);
    pinch(300, 500);
    EXPECT_FLOAT_EQ(zoom->desiredDistance, 40);
    EXPECT_FLOAT_EQ(view1->distance, 40);
}

INSTANTIATE_TEST_SUITE_P(Closed, CameraZoomGateTest,
                         ::testing::Values(Gate::ZoomDisabled, Gate::RigBlending),
                         [](const auto& info) {
                             return std::string(info.param == Gate::ZoomDisabled ? "ZoomDisabled"
                                                                                 : "RigBlending");
                         });

TEST_F(CameraZoomTest, SpeedFactorsScaleByPercentOfTheirCurrentValue) {
    struct Case {
        bool inside;
        std::vector<int> percents;
        float factor;
        float afterScroll;
    };
    // Percentages multiply: two of 50 give 0.25, so a scroll of 1 takes 0.25 * 8 from 40 and
    // leaves 38. Inside it adds 0.25 * 0.15 = 0.0375.
    const Case cases[] = {
        {false, {}, 1, 32},           {false, {100}, 1, 32}, {false, {50}, 0.5f, 36},
        {false, {50, 50}, 0.25f, 38}, {false, {200}, 2, 24}, {true, {50, 50}, 0.25f, 0.0375f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.inside ? "inside, " : "outside, ")
                                        << testing::PrintToString(c.percents));
        // Each call scales what it finds, so factors left by the previous row would carry over.
        zoom->zoomSpeedAPI = zoom->zoomSpeedinAPI = 1;
        if (c.inside) goInside();
        zoom->desiredDistance = 40;
        zoom->desiredDisIn = 0;
        for (int p : c.percents) c.inside ? zoom->SetAPIZoominside(p) : zoom->SetAPIzoom(p);
        EXPECT_FLOAT_EQ(c.inside ? zoom->zoomSpeedinAPI : zoom->zoomSpeedAPI, c.factor);
        scroll(1);
        EXPECT_FLOAT_EQ(wanted(c.inside), c.afterScroll);
    }
}

TEST_F(CameraZoomTest, InsideTheCameraMovesForwardUnlessTheViewTurnsLeftOrSteeplyDown) {
    struct Case {
        float pan, tilt;
        bool back;
    };
    // Panned to the right, a tilt of -20 still lets the camera forward and -30 does not. The rows
    // run on from each other: the third must bring the camera back from 0.15, the fourth must keep
    // it at the seat.
    const Case cases[] = {{0, 0, false}, {30, -20, false}, {-10, 0, true}, {10, -30, true}};
    goInside();
    scroll(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pan " << c.pan << ", tilt " << c.tilt);
        view2->pan.value = c.pan;
        view2->tilt.value = c.tilt;
        seconds(4);
        EXPECT_NEAR(offsetFromSeat(), c.back ? 0 : 0.15f, 1e-3f);
        EXPECT_NEAR(zoom->rotatetime, c.back ? 1 : 0.1f, c.back ? 0 : 0.01f);
    }
}

TEST_F(CameraZoomTest, TurningBackFromTheSeatShortensTheMovesAgain) {
    goInside();
    scroll(1);
    view2->pan.value = -10;
    seconds(2);
    ASSERT_FLOAT_EQ(zoom->rotatetime, 1);
    view2->pan.value = 10;
    float last = zoom->rotatetime;
    // The time has to fall in every frame of this half second, not drop in one jump.
    for (int i = 0; i < 30; ++i) {
        frame();
        EXPECT_LT(zoom->rotatetime, last);
        last = zoom->rotatetime;
    }
    EXPECT_GT(offsetFromSeat(), 0);
}

TEST_F(CameraZoomTest, TheInsideCameraStaysWhileTheOutsideViewIsLive) {
    // goInside() would raise View2's priority and make it live. Calling Init alone puts the zoom
    // in inside mode while the controller still reports outside.
    zoom->Init(*view2, true, view2->object().localPosition());  // view 1 still live
    scroll(1);
    seconds(2);
    EXPECT_FLOAT_EQ(zoom->desiredDisIn, 0.15f);
    EXPECT_FLOAT_EQ(offsetFromSeat(), 0);
}

TEST_F(CameraZoomTest, WithoutAViewControllerTheInsideMoveAbortsAfterTheWheelStep) {
    // The wheel step does not need the controller but the move does, so the wanted offset is
    // already 0.15 when the update fails.
    rig.destroyComponent(*controller);
    goInside();
    scroll(1);
    EXPECT_FLOAT_EQ(zoom->desiredDisIn, 0.15f);
    EXPECT_FLOAT_EQ(offsetFromSeat(), 0);
    EXPECT_THAT(errors(), Contains(HasSubstr("CameraZoom.update")));
}

TEST_F(CameraZoomTest, AnAdoptedDistanceStaysWhereTheHostSetIt) {
    struct Case {
        bool adopt;
        float settled;
    };
    for (const Case c : {Case{false, 40}, Case{true, 10}}) {
        SCOPED_TRACE(c.adopt ? "adopted" : "not adopted");
        goOutside();
        // Set behind the zoom's back: unless told, it still wants 40 and pulls the view out again.
        view1->distance = 10;
        if (c.adopt) zoom->AdoptDistance(10);
        seconds(6);
        EXPECT_NEAR(view1->distance, c.settled, 0.05f);
        goOutside();  // made live again
        EXPECT_NEAR(zoom->desiredDistance, c.settled, 0.05f);
    }
}

}  // namespace
