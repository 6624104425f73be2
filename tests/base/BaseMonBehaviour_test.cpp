/*
 * Checks the delayed action that components inherit: when it runs, on scaled or unscaled time, and
 * when it is dropped. A small component exposes the protected call, and its actions note the frame
 * number in a list owned by the test. The tests schedule actions, step frames of fixed length and
 * compare that list, including after a failing action, a bad command argument or the destruction
 * of the object.
 */
#include "base/BaseMonBehaviour.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/abort.h"
#include "platform/engine.h"
#include "platform/parse.h"
#include "platform/registry.h"
#include "platform/time.h"
#include "support/core_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Opens the protected delayed action to the tests; each action notes the frame it ran in, in a
// list that outlives the component.
class Delayer : public BaseMonBehaviour {
    VZ_COMPONENT(Delayer)
  public:
    std::vector<int>* fired = nullptr;

    // The action captures the list pointer and the clock, not the component, so an action that
    // wrongly ran after destruction would still write to a live list and be seen. The pointer is
    // copied at scheduling, so fired must be set before this call.
    void after(float seconds, bool unscaled = false) {
        DelyCall(
            seconds, [out = fired, &time = engine().time()] { out->push_back(time.frameCount); },
            unscaled);
    }
    void afterEmpty(float seconds) { DelyCall(seconds, nullptr, false); }
    void afterFailing(float seconds) {
        DelyCall(
            seconds, [] { throw vz::MissingReference("cover is unset"); }, false);
    }
    void Delay(const std::string& text) { after(vz::parseFloat(text)); }
    void Kill() { engine().destroy(object()); }
};

VZ_REGISTER(Delayer, "CoreTestDelayer", VZ_OPS(t, Delay); VZ_OPS(t, Kill))

class DelyCallTest : public vztest::CoreTest {
  protected:
    DelyCallTest() { delayer.fired = &fired; }

    vz::Object& object = make("O");
    Delayer& delayer = object.addComponent<Delayer>();
    std::vector<int> fired;
};

TEST_F(DelyCallTest, RunsOnceWhenTheTimeHasPassed) {
    // The frame follows from summing scaled deltas, starting with frame 1's own. For 3 s at 0.25
    // the sum reaches 3 in frame 12; 1 s at 0.5 with scale 0.5 gains 0.25 a frame and ends in
    // frame 4. Delays of zero or less never run.
    struct Case {
        float seconds;
        bool unscaled;
        float dt, timeScale;
        int frame;  // in which the action runs; 0: never
    };
    // Scheduled after frame 1; its delta is taken inside the call.
    const Case cases[] = {
        {3, false, 0.25f, 1, 12},  {3, false, 0.5f, 1, 6},     {0.75f, false, 0.5f, 1, 2},
        {0.5f, false, 0.5f, 1, 1}, {0.25f, false, 0.5f, 1, 1}, {1, false, 0.5f, 0.5f, 4},
        {0, false, 0.5f, 1, 0},    {-1, false, 0.5f, 1, 0},    {3, false, 0.5f, 0, 0},
        {3, true, 0.5f, 0, 6},     {3, true, 0.5f, 4, 6},
    };
    for (const Case& c : cases) {
        vz::Engine e;
        auto& d = e.createScene("S").createObject("O").addComponent<Delayer>();
        std::vector<int> got;
        d.fired = &got;
        e.time().timeScale = c.timeScale;
        e.step(c.dt);
        d.after(c.seconds, c.unscaled);
        std::vector<int> inCall = got;
        for (int i = 0; i < 40; ++i) e.step(c.dt);
        std::vector<int> expected;
        if (c.frame) expected.push_back(c.frame);
        EXPECT_EQ(got, expected) << c.seconds << "s unscaled " << c.unscaled << " dt " << c.dt
                                 << " scale " << c.timeScale;
        EXPECT_EQ(inCall.size(), c.frame == 1 ? 1u : 0u) << c.seconds;
    }
}

TEST_F(DelyCallTest, ScaledTimeCountsOnlyWhileTheClockRuns) {
    viewer.step(0.5f);
    delayer.after(3);
    // Frame 1 has counted 0.5 s. Frames 2 to 21 add nothing, frames 22 to 25 bring the sum to 2.5,
    // and frame 26 completes the 3 s.
    engine().time().timeScale = 0;
    steps(20, 0.5f);
    EXPECT_THAT(fired, IsEmpty());
    engine().time().timeScale = 1;
    steps(4, 0.5f);
    EXPECT_THAT(fired, IsEmpty());
    viewer.step(0.5f);
    EXPECT_THAT(fired, ElementsAre(26));
}

TEST_F(DelyCallTest, SequencesRunIndependently) {
    viewer.step(0.5f);
    delayer.after(2);
    delayer.afterEmpty(1);
    delayer.after(1);
    // Placed between two actions due in the same frame: its exception must end only its own
    // sequence and leave one error line.
    delayer.afterFailing(1);
    delayer.after(1);
    steps(4, 0.5f);
    EXPECT_THAT(fired, ElementsAre(2, 2, 4));
    EXPECT_THAT(errors(), ElementsAre("CoreTestDelayer routine: cover is unset"));
}

TEST_F(DelyCallTest, DroppedWhenTheObjectIsDestroyed) {
    viewer.step(0.5f);
    delayer.after(1);  // due in frame 2
    delayer.after(3);  // due in frame 6
    engine().destroy(object);
    steps(8, 0.5f);
    EXPECT_THAT(fired, IsEmpty());
}

TEST_F(DelyCallTest, DroppedWhenDestroyedInTheFrameItIsDue) {
    viewer.step(0.5f);
    delayer.after(1);  // due in frame 2
    // Commands run before the delayed actions of their frame.
    viewer.send("O", "Kill");
    steps(3, 0.5f);
    EXPECT_THAT(fired, IsEmpty());
}

TEST_F(DelyCallTest, CommandWithABadDelayStopsBeforeScheduling) {
    // Parsing throws before anything is scheduled, and the next command must still run.
    viewer.send("O", "Delay", "soon");
    viewer.send("O", "Delay", "0.5");
    steps(3, 0.5f);
    EXPECT_THAT(fired, ElementsAre(1));  // the command ran before frame 1 advanced time
    EXPECT_EQ(errors().size(), 1u);
}

}  // namespace
