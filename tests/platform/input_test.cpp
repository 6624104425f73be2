/*
 * Feeds key, touch, mouse and wheel events to vz::Input and checks what it reports frame by frame.
 * Events are fed between frames, frame() then steps the viewer by 0.1 seconds, and the queries
 * read the state that this step published. That order matters, because a fed event is not visible
 * until the next step, and edges such as a key press last for one frame. The fixture's tests share
 * the engine and viewer that come with CoreTest, while the mouse button table builds its own
 * viewer for each case.
 */
#include "platform/input.h"

#include <gtest/gtest.h>

#include "platform/abort.h"
#include "support/core_fixture.h"

namespace {

using vz::TouchPhase;
using vztest::CoreTest;

class InputTest : public CoreTest {
  protected:
    vz::Input& input() { return engine().input(); }
    void frame() { viewer.step(0.1f); }
    // Lists the phases in touch index order. Comparing the result with a one-element vector
    // therefore checks the touch count and the phase at once.
    std::vector<TouchPhase> phases() {
        std::vector<TouchPhase> out;
        for (int i = 0; i < input().touchCount(); ++i) out.push_back(input().getTouch(i).phase);
        return out;
    }
};

TEST_F(InputTest, KeyIsDownForTheFrameAfterThePressOnly) {
    input().pressKey("p");
    EXPECT_FALSE(input().getKeyDown("p"));  // not before the frame starts
    frame();
    EXPECT_TRUE(input().getKeyDown("p"));
    EXPECT_FALSE(input().getKeyDown("m"));
    frame();
    EXPECT_FALSE(input().getKeyDown("p"));
}

TEST_F(InputTest, TouchPhasesFollowTheFramesTheyWereFedIn) {
    input().touch(3, TouchPhase::Began, {10, 20});
    EXPECT_EQ(input().touchCount(), 0);  // not before the frame starts
    frame();
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().getTouch(0).fingerId, 3);
    EXPECT_EQ(phases(), std::vector{TouchPhase::Began});
    EXPECT_EQ(input().getTouch(0).deltaPosition, (vz::Vec2{0, 0}));

    frame();  // nothing fed: still down, not moving
    EXPECT_EQ(phases(), std::vector{TouchPhase::Stationary});

    // Both moves fall into one frame and merge. The last position wins, and the delta is measured
    // from where the previous frame left the finger: (18, 16) minus (10, 20) is (8, -4).
    input().touch(3, TouchPhase::Moved, {15, 20});
    input().touch(3, TouchPhase::Moved, {18, 16});
    frame();
    EXPECT_EQ(phases(), std::vector{TouchPhase::Moved});
    EXPECT_EQ(input().getTouch(0).position, (vz::Vec2{18, 16}));
    EXPECT_EQ(input().getTouch(0).deltaPosition, (vz::Vec2{8, -4}));  // the frame's moves add up

    // A cancelled touch stays readable for one frame so that callers can see how it ended, and is
    // gone in the next.
    input().touch(3, TouchPhase::Cancelled, {18, 16});
    frame();
    EXPECT_EQ(phases(), std::vector{TouchPhase::Cancelled});
    frame();
    EXPECT_EQ(input().touchCount(), 0);
}

// A finger has one phase per frame, so a press and release fed together are spread over
// consecutive frames instead of being lost. The move folds into the Began frame, which is why that
// frame already reports (7, 5). The second press waits until the Ended frame has been shown.
TEST_F(InputTest, ATapBetweenTwoFramesShowsBeganThenEnded) {
    input().touch(0, TouchPhase::Began, {5, 5});
    input().touch(0, TouchPhase::Moved, {7, 5});
    input().touch(0, TouchPhase::Ended, {7, 5});
    input().touch(0, TouchPhase::Began, {50, 50});  // the same finger again
    frame();
    EXPECT_EQ(phases(), std::vector{TouchPhase::Began});
    EXPECT_EQ(input().getTouch(0).position, (vz::Vec2{7, 5}));
    EXPECT_TRUE(input().getMouseButtonDown(0));
    frame();
    EXPECT_EQ(phases(), std::vector{TouchPhase::Ended});
    EXPECT_TRUE(input().getMouseButtonUp(0));
    frame();
    EXPECT_EQ(phases(), std::vector{TouchPhase::Began});
    EXPECT_EQ(input().getTouch(0).position, (vz::Vec2{50, 50}));
}

TEST_F(InputTest, EventsForNoTouchDownChangeNothing) {
    input().touch(9, TouchPhase::Moved, {1, 1});
    input().touch(9, TouchPhase::Ended, {1, 1});
    frame();
    EXPECT_EQ(input().touchCount(), 0);
    EXPECT_FALSE(input().getMouseButton(0));
    // With no touches even index 0 is out of range. The negative index has to be refused as well,
    // not only those past the end.
    EXPECT_THROW(input().getTouch(0), vz::IndexOutOfRange);
    EXPECT_THROW(input().getTouch(-1), vz::IndexOutOfRange);
}

TEST_F(InputTest, TheFirstTouchIsThePrimaryButtonAndThePointer) {
    input().touch(1, TouchPhase::Began, {100, 100});
    frame();
    // Finger 1 travels from (100, 100) to (110, 95), which gives the axis deltas 10 and -5. Finger
    // 2 starts in the same frame and must not affect them.
    input().touch(2, TouchPhase::Began, {300, 100});
    input().touch(1, TouchPhase::Moved, {110, 95});
    frame();
    EXPECT_EQ(input().touchCount(), 2);
    EXPECT_TRUE(input().getMouseButton(0));
    EXPECT_EQ(input().mousePosition(), (vz::Vec2{110, 95}));
    EXPECT_FLOAT_EQ(input().getAxis("Mouse X"), 10 * vz::Input::kPointerAxisScale);
    EXPECT_FLOAT_EQ(input().getAxis("Mouse Y"), -5 * vz::Input::kPointerAxisScale);

    // The second finger never takes the pointer over, even once the first has gone.
    input().touch(1, TouchPhase::Ended, {110, 95});
    // Finger 2 moves 20 units in the frame in which finger 1 lifts. Mouse X has to stay 0, or the
    // pointer would have jumped to the other finger.
    input().touch(2, TouchPhase::Moved, {320, 100});
    frame();
    EXPECT_TRUE(input().getMouseButtonUp(0));
    EXPECT_FLOAT_EQ(input().getAxis("Mouse X"), 0);
    input().touch(2, TouchPhase::Moved, {340, 100});
    frame();
    EXPECT_FALSE(input().getMouseButton(0));
    EXPECT_EQ(input().mousePosition(), (vz::Vec2{110, 95}));
}

TEST_F(InputTest, MouseButtonsShowEveryChangeForAFrame) {
    struct Case {
        const char* name;
        std::vector<bool> fed;                    // button 0 changes fed before the first frame
        std::vector<std::array<bool, 3>> frames;  // held, down, up in each frame
    };
    const Case cases[] = {
        {"press", {true}, {{true, true, false}, {true, false, false}}},
        {"click",
         {true, false},
         {{true, true, false}, {false, false, true}, {false, false, false}}},
        {"double",
         {true, false, true},
         {{true, true, false}, {false, false, true}, {true, true, false}}},
        {"repeated up", {false, false}, {{false, false, false}}},
    };
    // A new viewer per case keeps a button left held by one case, as in "press", from leaking into
    // the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vz::Viewer fresh;
        vz::Input& in = fresh.engine().input();
        // All changes are queued before the first step, and each frame then takes one of them.
        // "double" feeds down, up, down and so needs three frames, with the button held again in
        // the third.
        for (bool down : c.fed) in.mouseButton(0, down);
        for (const auto& expected : c.frames) {
            fresh.step(0.1f);
            EXPECT_EQ(in.getMouseButton(0), expected[0]);
            EXPECT_EQ(in.getMouseButtonDown(0), expected[1]);
            EXPECT_EQ(in.getMouseButtonUp(0), expected[2]);
        }
    }
}

TEST_F(InputTest, AxesAreTheFramesPointerAndWheelTravel) {
    input().mouseMove({200, 200});  // the first position gives no delta
    frame();
    EXPECT_FLOAT_EQ(input().getAxis("Mouse X"), 0);
    // Travel sums over the frame: 200 to 230 to 250 is 50 in x, 200 to 190 to 180 is -20 in y, and
    // the two wheel steps make 0.3.
    input().mouseMove({230, 190});
    input().mouseMove({250, 180});
    input().scroll(0.1f);
    input().scroll(0.2f);
    frame();
    EXPECT_FLOAT_EQ(input().getAxis("Mouse X"), 50 * vz::Input::kPointerAxisScale);
    EXPECT_FLOAT_EQ(input().getAxis("Mouse Y"), -20 * vz::Input::kPointerAxisScale);
    EXPECT_FLOAT_EQ(input().getAxis("Mouse ScrollWheel"), 0.3f);
    EXPECT_FLOAT_EQ(input().getAxis("Horizontal"), 0);
    EXPECT_EQ(input().mousePosition(), (vz::Vec2{250, 180}));
    frame();
    EXPECT_FLOAT_EQ(input().getAxis("Mouse X"), 0);
    EXPECT_FLOAT_EQ(input().getAxis("Mouse ScrollWheel"), 0);
}

// Neither read back nor taken for a button in range.
TEST_F(InputTest, OutOfRangeButtonsAreIgnored) {
    // Valid buttons run from 0 to kMouseButtons - 1, so kMouseButtons itself is the first one out
    // of range.
    for (int button : {vz::Input::kMouseButtons, 7, -1}) input().mouseButton(button, true);
    frame();
    // The loop covers both invalid neighbours and the whole valid range, so an event written to a
    // wrong slot would show up here.
    for (int button = -1; button <= vz::Input::kMouseButtons; ++button) {
        EXPECT_FALSE(input().getMouseButton(button)) << button;
        EXPECT_FALSE(input().getMouseButtonDown(button)) << button;
    }
    for (int button : {vz::Input::kMouseButtons, 7, -1}) input().mouseButton(button, false);
    frame();
    for (int button = -1; button <= vz::Input::kMouseButtons; ++button)
        EXPECT_FALSE(input().getMouseButtonUp(button)) << button;
}

}  // namespace
