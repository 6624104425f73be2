/*
 * Runs coroutines on a component and checks in which frame each starts, resumes and ends. The
 * coroutines append notes such as "tick@2", a word and the frame count, to a list the test passes
 * in. StartRoutine runs one up to its first wait at once, and later steps resume it. Tests end
 * them by a stop, deactivation, destruction or a throw, then compare the exact notes and the
 * logged errors.
 */
#include "platform/routine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/time.h"
#include "support/core_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Notes = std::vector<std::string>;

class Owner : public vz::Component {
    VZ_COMPONENT(Owner)
  public:
    // Lets a test run code from inside the component's update; left empty, the update does
    // nothing.
    std::function<void()> onUpdate;

  protected:
    void update() override {
        if (onUpdate) onUpdate();
    }
};

VZ_REGISTER(Owner, "CoreTestRoutineOwner", )

std::string at(const vz::Component* c, const char* what) {
    // The count is 0 until the first step, so "@0" marks what ran before any frame.
    return std::string(what) + "@" + std::to_string(c->engine().time().frameCount);
}

// Loops until something outside ends it. The name is taken by value because the coroutine outlives
// the caller's temporary string.
vz::Routine everyFrame(Notes* notes, const vz::Component* c, std::string name) {
    for (;;) {
        notes->push_back(at(c, name.c_str()));
        co_await vz::NextFrame{};
    }
}

vz::Routine wait(Notes* notes, const vz::Component* c, vz::WaitForSeconds w) {
    notes->push_back(at(c, "begin"));
    co_await w;
    notes->push_back(at(c, "end"));
}

class RoutineTest : public vztest::CoreTest {
  protected:
    vz::Object& object = make("O");
    Owner& owner = object.addComponent<Owner>();
    Notes notes;
};

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWait) {
    owner.StartRoutine(everyFrame(&notes, &owner, "tick"));
    EXPECT_THAT(notes, ElementsAre("tick@0"));
    steps(2, 0.1f);
    EXPECT_THAT(notes, ElementsAre("tick@0", "tick@1", "tick@2"));
}

TEST_F(RoutineTest, WaitForSecondsResumesInTheFirstFrameItsTimeHasPassed) {
    struct Case {
        float seconds;
        bool unscaled;
        float dt, timeScale;
        int frame;  // in which it resumes; 0: never
    };
    // Counting starts in frame 2. With 0.5 s frames, 1 s is reached in frame 3, and 0.9 s also
    // waits for frame 3, as frame 2 only gives 0.5. A time scale of 0.5 adds 0.25 per frame, which
    // takes until frame 5, while an unscaled wait ignores the scale. A wait of 0 still lasts until
    // the next frame.
    const Case cases[] = {
        {1.0f, false, 0.5f, 1, 3}, {1.0f, false, 0.25f, 1, 5},  {0.9f, false, 0.5f, 1, 3},
        {0, false, 0.5f, 1, 2},    {1.0f, false, 0.5f, 2, 2},   {1.0f, false, 0.5f, 0, 0},
        {1.0f, true, 0.5f, 0, 3},  {1.0f, true, 0.5f, 0.5f, 3}, {1.0f, false, 0.5f, 0.5f, 5}};
    for (const Case& c : cases) {
        // A new engine per case starts the frame count at 0 and keeps one case's time scale from
        // the next.
        vz::Engine e;
        auto& o = e.createScene("S").createObject("O").addComponent<Owner>();
        e.time().timeScale = c.timeScale;
        e.step(c.dt);  // the wait begins in frame 1 and counts from frame 2
        Notes got;
        o.StartRoutine(wait(&got, &o, {c.seconds, c.unscaled}));
        // Far beyond frame 5, the latest expected, so the case with a time scale of 0 shows that
        // it does not resume.
        for (int i = 0; i < 40; ++i) e.step(c.dt);
        Notes expected{"begin@1"};
        if (c.frame) expected.push_back("end@" + std::to_string(c.frame));
        EXPECT_EQ(got, expected) << c.seconds << "s unscaled " << c.unscaled << " dt " << c.dt
                                 << " scale " << c.timeScale;
    }
}

TEST_F(RoutineTest, WaitStartedDuringAnUpdateCountsFromTheNextFrame) {
    // The flag lives in the lambda and is true for the first update only; later updates would
    // otherwise start further waits.
    owner.onUpdate = [&, once = true]() mutable {
        if (std::exchange(once, false)) owner.StartRoutine(wait(&notes, &owner, {0.5f}));
    };
    steps(3, 0.5f);
    // The 0.5 s of frame 1, in which the wait began, do not count; those of frame 2 complete it.
    EXPECT_THAT(notes, ElementsAre("begin@1", "end@2"));
}

TEST_F(RoutineTest, StopAllRoutinesEndsThemAll) {
    owner.StartRoutine(everyFrame(&notes, &owner, "a"));
    owner.StartRoutine(everyFrame(&notes, &owner, "b"));
    viewer.step(0.1f);
    owner.StopAllRoutines();
    steps(2, 0.1f);
    EXPECT_THAT(notes, ElementsAre("a@0", "b@0", "a@1", "b@1"));
}

vz::Routine stopsItself(Notes* notes, vz::Component* c) {
    notes->push_back("before");
    // A stop cannot cut off the code that is running: "after" is still noted, and the routine ends
    // at the wait below.
    c->StopAllRoutines();
    notes->push_back("after");
    co_await vz::NextFrame{};
    notes->push_back("never");
}

TEST_F(RoutineTest, StoppingFromInsideEndsAtTheNextWait) {
    owner.StartRoutine(stopsItself(&notes, &owner));
    steps(2, 0.1f);
    EXPECT_THAT(notes, ElementsAre("before", "after"));
}

// However earlier routines of the owner ended (done, stopped from inside, stopped and started
// again), a stop still reaches the one running now.
TEST_F(RoutineTest, StopReachesTheRunningOneWhateverEndedBefore) {
    owner.StartRoutine(wait(&notes, &owner, {0.05f}));
    viewer.step(0.1f);
    owner.StartRoutine(stopsItself(&notes, &owner));
    owner.StartRoutine(everyFrame(&notes, &owner, "a"));
    owner.StopAllRoutines();
    owner.StartRoutine(everyFrame(&notes, &owner, "b"));
    viewer.step(0.1f);
    // Deactivation is the stop under test here; activating again must not bring "b" back, so its
    // last note is from frame 2.
    object.setActive(false);
    object.setActive(true);
    steps(2, 0.1f);
    EXPECT_THAT(notes, ElementsAre("begin@0", "end@1", "before", "after", "a@1", "b@1", "b@2"));
    // Finished and stopped routines alike have left the engine's count.
    EXPECT_EQ(engine().liveRoutines(), 0u);
}

TEST_F(RoutineTest, DeactivationStopsRoutinesAndDisablingDoesNot) {
    Notes kept;
    auto& other = make("Other").addComponent<Owner>();
    other.StartRoutine(everyFrame(&kept, &other, "kept"));
    // Disabling the component is not enough to stop its routine; only deactivating the object is,
    // as done to the other owner below.
    other.setEnabled(false);
    owner.StartRoutine(everyFrame(&notes, &owner, "tick"));
    object.setActive(false);
    object.setActive(true);
    steps(2, 0.1f);
    EXPECT_THAT(notes, ElementsAre("tick@0"));
    EXPECT_THAT(kept, ElementsAre("kept@0", "kept@1", "kept@2"));
}

// The wait of 0.1 s would be over in frame 1, at whose end the object goes. The missing "end@1"
// shows that the request itself stops the routine.
TEST_F(RoutineTest, DestroyStopsRoutinesFromTheRequestOn) {
    owner.StartRoutine(wait(&notes, &owner, {0.1f}));
    engine().destroy(object);
    steps(3, 0.1f);
    EXPECT_THAT(notes, ElementsAre("begin@0"));
}

vz::Routine failsOnSecondStep(Notes* notes) {
    notes->push_back("first");
    co_await vz::NextFrame{};
    // Thrown after a wait, so it surfaces in a frame's step and not in the StartRoutine call.
    throw vz::MissingReference("door is unset");
    notes->push_back("never");
}

TEST_F(RoutineTest, AbortIsLoggedAndEndsOnlyThatRoutine) {
    owner.StartRoutine(failsOnSecondStep(&notes));
    owner.StartRoutine(everyFrame(&notes, &owner, "tick"));
    steps(2, 0.1f);
    // The failing routine was started first, yet the other one still gets its turn in the same
    // frame.
    EXPECT_THAT(notes, ElementsAre("first", "tick@0", "tick@1", "tick@2"));
    EXPECT_THAT(errors(), ElementsAre("CoreTestRoutineOwner routine: door is unset"));
}

TEST_F(RoutineTest, AbortBeforeTheFirstWaitIsLoggedInsideTheStart) {
    // The co_return is never reached but makes the lambda a coroutine; without it the exception
    // would leave the call itself, before StartRoutine is entered.
    owner.StartRoutine([]() -> vz::Routine {
        throw vz::ParseError("bad");
        co_return;
    }());
    EXPECT_THAT(errors(), ElementsAre("CoreTestRoutineOwner routine: bad"));
    viewer.step(0.1f);
    // The step adds no second error, so the failed routine is not resumed.
    EXPECT_EQ(errors().size(), 1u);
}

// Takes the engine and not the component, which no longer exists when the exception is thrown.
vz::Routine reloadsThenFails(vz::Engine* engine) {
    co_await vz::NextFrame{};
    engine->closeAllScenes();  // its own component goes with the scene
    throw vz::MissingReference("gone");
}

TEST_F(RoutineTest, RoutineMayOutliveItsOwnerWithinAStep) {
    owner.StartRoutine(reloadsThenFails(&engine()));
    viewer.step(0.1f);
    // The message still names the component's type although the component is gone by then.
    EXPECT_THAT(errors(), ElementsAre("CoreTestRoutineOwner routine: gone"));
    viewer.step(0.1f);
}

// The refused start logs one error and does not even run up to the first wait; activating the
// object later does not make up for it.
TEST_F(RoutineTest, InactiveObjectCannotStartOne) {
    object.setActive(false);
    owner.StartRoutine(everyFrame(&notes, &owner, "tick"));
    object.setActive(true);
    viewer.step(0.1f);
    EXPECT_THAT(notes, IsEmpty());
    EXPECT_EQ(errors().size(), 1u);
}

vz::Routine startsAnother(Notes* notes, vz::Component* c) {
    co_await vz::NextFrame{};
    notes->push_back(at(c, "outer"));
    c->StartRoutine(everyFrame(notes, c, "inner"));
    co_await vz::NextFrame{};
    notes->push_back(at(c, "outer"));
}

TEST_F(RoutineTest, RoutineStartedByARoutineRunsAtOnceThenNextFrame) {
    owner.StartRoutine(startsAnother(&notes, &owner));
    steps(3, 0.1f);
    // The inner routine runs inside the outer one's step in frame 1 and is not resumed again in
    // that frame. From frame 2 on they run in the order they were started; the outer one ends
    // there, leaving "inner@3" alone.
    EXPECT_THAT(notes, ElementsAre("outer@1", "inner@1", "outer@2", "inner@2", "inner@3"));
}

}  // namespace
