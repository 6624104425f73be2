/*
 * Checks when and in what order the engine calls components, from creation to destruction.
 * Recorder writes its callbacks into the shared list events, and a test steps the viewer, then
 * compares what take() hands back and empties. Creation callbacks on an active object run at once,
 * or at the end of the outermost build; start normally waits for the next step, along with update,
 * routines and afterUpdate. Destroyed objects get their last callbacks at the end of a step,
 * whereas closing a scene ends its objects immediately. The remaining tests cover time scaling,
 * failing callbacks and builtin scenes.
 */
#include "platform/engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/registry.h"
#include "platform/time.h"
#include "support/core_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using vz::Object;

std::vector<std::string> events;

// Writes every callback it gets as "<label>.<callback>".
class Recorder : public vz::Component {
    VZ_COMPONENT(Recorder)
  public:
    std::string label = "r";
    // Read in start, so it must be set before the component's first step.
    bool withRoutine = false;
    std::function<void()> onUpdate;

    // Writes the frame count because that tells whether commands run before or after time
    // advances.
    void Ping() { note("command@" + std::to_string(engine().time().frameCount)); }

  protected:
    void onCreate() override { note("onCreate"); }
    void onEnable() override { note("onEnable"); }
    void start() override {
        note("start");
        if (withRoutine) StartRoutine(everyFrame());
    }
    void update() override {
        note("update");
        if (onUpdate) onUpdate();
    }
    void afterUpdate() override { note("afterUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

  private:
    void note(const std::string& what) { events.push_back(label + "." + what); }
    // Has no exit of its own, so it must be stopped from outside: the tests expect no routine line
    // once the object is destroyed.
    vz::Routine everyFrame() {
        for (;;) {
            co_await vz::NextFrame{};
            note("routine");
        }
    }
};

VZ_REGISTER(Recorder, "CoreTestRecorder", VZ_OPS(t, Ping))

// Takes part in the late pass only; the types below inherit that or declare nothing.
class LateOnly : public vz::Component {
    VZ_COMPONENT(LateOnly)
  protected:
    void afterUpdate() override { events.push_back(object().name() + ".afterUpdate"); }
};
class InheritsLate : public LateOnly {
    VZ_COMPONENT(InheritsLate)
};
class NoPasses : public vz::Component {
    VZ_COMPONENT(NoPasses)
};

VZ_REGISTER(LateOnly, "CoreTestLateOnly")
VZ_REGISTER(InheritsLate, "CoreTestInheritsLate")
VZ_REGISTER(NoPasses, "CoreTestNoPasses")

class EngineTest : public vztest::CoreTest {
  protected:
    EngineTest() { events.clear(); }

    // Held back by a build, so that the label is set before the first callback.
    Recorder& record(Object& o, std::string label) {
        Recorder* r = nullptr;
        engine().build([&] {
            r = &o.addComponent<Recorder>();
            r->label = std::move(label);
        });
        // Points at a live component, but inside an outer build its callbacks are still held back
        // when this returns.
        return *r;
    }
    std::vector<std::string> take() { return std::exchange(events, {}); }
};

TEST_F(EngineTest, LifecycleFromCreationToDestroy) {
    Object& o = make("O");
    o.addComponent<Recorder>();
    EXPECT_THAT(take(), ElementsAre("r.onCreate", "r.onEnable"));
    viewer.step(0.1f);
    EXPECT_THAT(take(), ElementsAre("r.start", "r.update", "r.afterUpdate"));
    viewer.step(0.1f);
    EXPECT_THAT(take(), ElementsAre("r.update", "r.afterUpdate"));
    // Only marks the object: the list stays empty until the next step, which leaves out update and
    // ends with disable and destroy.
    engine().destroy(o);
    EXPECT_THAT(take(), IsEmpty());
    viewer.step(0.1f);
    EXPECT_THAT(take(), ElementsAre("r.onDisable", "r.onDestroy"));
}

TEST_F(EngineTest, BuildHoldsCreationCallbacksUntilItEnds) {
    engine().build([&] {
        Object& o = make("O");
        // The inner build ends here, yet nothing may wake, because the outer one is still open.
        // Waking then follows the order of adding, so the child comes first.
        engine().build([&] { record(make("Inner", &o), "inner"); });
        EXPECT_THAT(events, IsEmpty());
        record(o, "outer").withRoutine = true;
        EXPECT_THAT(events, IsEmpty());
    });
    EXPECT_THAT(take(), ElementsAre("inner.onCreate", "inner.onEnable", "outer.onCreate",
                                    "outer.onEnable"));
}

TEST_F(EngineTest, FailedBuildStillWakesWhatItMade) {
    EXPECT_THROW(engine().build([&] {
        // The exception passes through build, but what was made before it stays in the scene and
        // must not be left half alive, without its creation callbacks.
        record(make("Made"), "made");
        throw vz::Abort("malformed");
    }),
                 vz::Abort);
    EXPECT_THAT(take(), ElementsAre("made.onCreate", "made.onEnable"));
    viewer.step(0.1f);
    EXPECT_THAT(take(), ElementsAre("made.start", "made.update", "made.afterUpdate"));
}

TEST_F(EngineTest, InactiveObjectWakesOnActivation) {
    Object& parent = make("P");
    Object& o = make("O", &parent);
    parent.setActive(false);
    // Added beneath a hidden parent, so even onCreate waits until the parent is shown.
    record(o, "r");
    viewer.step(0.1f);
    EXPECT_THAT(take(), IsEmpty());
    parent.setActive(true);
    EXPECT_THAT(take(), ElementsAre("r.onCreate", "r.onEnable"));
    // Toggled before the new component's first active step: onCreate does not repeat, and start
    // still comes only once.
    o.setActive(false);
    o.setActive(true);
    EXPECT_THAT(take(), ElementsAre("r.onDisable", "r.onEnable"));
    viewer.step(0.1f);
    viewer.step(0.1f);
    EXPECT_THAT(take(),
                ElementsAre("r.start", "r.update", "r.afterUpdate", "r.update", "r.afterUpdate"));
}

TEST_F(EngineTest, DisabledComponentGetsNoUpdates) {
    Object& o = make("O");
    Recorder& r = record(o, "r");
    // Disabled after waking but before its first step, so start is put off too until it is enabled
    // again.
    r.setEnabled(false);
    viewer.step(0.1f);
    EXPECT_THAT(take(), ElementsAre("r.onCreate", "r.onEnable", "r.onDisable"));
    r.setEnabled(true);
    viewer.step(0.1f);
    EXPECT_THAT(take(), ElementsAre("r.onEnable", "r.start", "r.update", "r.afterUpdate"));
}

// The passes skip types that declare no update: one that inherits its pass from a base type
// must still get it.
TEST_F(EngineTest, ComponentsGetThePassesTheirTypeDeclaresOrInherits) {
    struct Case {
        const vz::TypeInfo& type;
        bool updates, afterUpdates;
    };
    for (const Case& c :
         {Case{Recorder::staticType(), true, true}, Case{LateOnly::staticType(), false, true},
          Case{InheritsLate::staticType(), false, true},
          Case{NoPasses::staticType(), false, false}}) {
        // The flags describe the type: InheritsLate declares no pass itself and still has to read
        // true for afterUpdate.
        EXPECT_EQ(c.type.updates, c.updates) << c.type.name;
        EXPECT_EQ(c.type.afterUpdates, c.afterUpdates) << c.type.name;
    }
    make("Late").addComponent<LateOnly>();
    make("Inherited").addComponent<InheritsLate>();
    make("Neither").addComponent<NoPasses>();
    viewer.step(0.1f);
    viewer.step(0.1f);
    EXPECT_THAT(take(), ElementsAre("Late.afterUpdate", "Inherited.afterUpdate", "Late.afterUpdate",
                                    "Inherited.afterUpdate"));
}

// Whether a component is updated is kept beside the update list, not read from it in the pass:
// each way an earlier update can take a later component out of the pass must reach that list at
// once, and the way back in must too.
TEST_F(EngineTest, ComponentTakenOutByAnEarlierUpdateMissesTheRestOfTheFrame) {
    struct Case {
        const char* what;
        std::function<void(Object& parent, Recorder& later)> out;
        std::function<void(Object& parent, Recorder& later)> back;  // none: it is gone
    };
    const std::vector<Case> table{
        {"disabled", [](Object&, Recorder& r) { r.setEnabled(false); },
         [](Object&, Recorder& r) { r.setEnabled(true); }},
        {"its parent hidden", [](Object& p, Recorder&) { p.setActive(false); },
         [](Object& p, Recorder&) { p.setActive(true); }},
        {"destroyed", [](Object&, Recorder& r) { r.object().destroyComponent(r); }, nullptr},
        {"its object destroyed", [&](Object& p, Recorder&) { engine().destroy(p); }, nullptr},
    };
    for (const Case& c : table) {
        Object& first = make("First");
        Recorder& a = record(first, "a");
        Object& parent = make("Parent");
        Recorder& later = record(make("Later", &parent), "later");
        viewer.step(0.1f);
        take();
        // Runs in the middle of the update pass. First was made before Later, so a is updated
        // earlier and later's turn is still to come.
        a.onUpdate = [&] { c.out(parent, later); };
        viewer.step(0.1f);
        auto seen = take();
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "later.update"), 0) << c.what;
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "later.afterUpdate"), 0) << c.what;
        // Cleared because the lambda refers to this round's locals, and would otherwise undo the
        // way back on the next step.
        a.onUpdate = nullptr;
        if (c.back) {
            c.back(parent, later);
            viewer.step(0.1f);
            seen = take();
            EXPECT_EQ(std::count(seen.begin(), seen.end(), "later.update"), 1) << c.what;
        }
        engine().destroy(first);
        // Without a way back the parent may be gone already, so its reference is not used again.
        // The closing events of First then fall into the next round's first step, where take()
        // discards them.
        if (!c.back) continue;
        engine().destroy(parent);
        viewer.step(0.1f);
        take();
    }
}

TEST_F(EngineTest, FrameRunsInItsDocumentedOrder) {
    Object& o = make("O");
    Recorder& a = record(o, "a");
    a.withRoutine = true;
    Object& doomed = make("Doomed");
    record(doomed, "d");
    viewer.step(0.1f);
    take();

    // By now d has had one full frame, so missing its update here is due to the destroy alone.
    a.onUpdate = [&] { engine().destroy(doomed); };
    viewer.send("O", "Ping");
    viewer.step(0.1f);
    // The command runs before time advances; a destroyed object gets no further callbacks
    // in the frame except its disable and destroy at the end.
    EXPECT_THAT(take(), ElementsAre("a.command@1", "a.update", "a.routine", "a.afterUpdate",
                                    "d.onDisable", "d.onDestroy"));
    EXPECT_EQ(engine().time().frameCount, 2);
}

TEST_F(EngineTest, ObjectDestroyedByACommandIsNotUpdated) {
    Object& o = make("O");
    // With a routine running, the test also shows that it is not resumed once its object is
    // marked.
    record(o, "r").withRoutine = true;
    viewer.step(0.1f);
    take();
    engine().destroy(o);
    viewer.step(0.1f);
    EXPECT_THAT(take(), ElementsAre("r.onDisable", "r.onDestroy"));
}

TEST_F(EngineTest, ComponentAddedDuringUpdateStartsNextFrame) {
    Object& o = make("O");
    Recorder& a = record(o, "a");
    viewer.step(0.1f);
    take();
    // update calls this every frame, so the flag kept inside the lambda limits it to one new
    // component.
    a.onUpdate = [&, once = true]() mutable {
        if (std::exchange(once, false)) record(make("Late"), "late");
    };
    viewer.step(0.1f);
    EXPECT_THAT(take(), ElementsAre("a.update", "late.onCreate", "late.onEnable", "a.afterUpdate"));
    viewer.step(0.1f);
    // late.start precedes a.update: pending starts run before the first update of the frame.
    EXPECT_THAT(take(), ElementsAre("late.start", "a.update", "late.update", "a.afterUpdate",
                                    "late.afterUpdate"));
}

TEST_F(EngineTest, FailingCallbackIsLoggedAndOthersRun) {
    Object& o = make("O");
    Recorder& a = record(o, "a");
    record(o, "b");
    a.onUpdate = [] { throw vz::ParseError("bad text"); };
    // Two frames, two error lines: a component that throws is not switched off.
    viewer.step(0.1f);
    viewer.step(0.1f);
    EXPECT_THAT(errors(), ElementsAre("CoreTestRecorder.update: bad text",
                                      "CoreTestRecorder.update: bad text"));
    EXPECT_EQ(std::count(events.begin(), events.end(), "b.update"), 2);
}

TEST_F(EngineTest, TimeAdvancesScaledAndUnscaled) {
    engine().time().timeScale = 0.5f;
    // Scaled, the steps are 0.25 and 0.125, 0.375 in all; unscaled they add up to 0.75. These are
    // exact in binary, so plain equality holds.
    viewer.step(0.5f);
    viewer.step(0.25f);
    const vz::Time& t = engine().time();
    EXPECT_EQ(t.frameCount, 2);
    EXPECT_EQ(t.deltaTime, 0.125f);
    EXPECT_EQ(t.unscaledDeltaTime, 0.25f);
    EXPECT_EQ(t.time, 0.375);
    EXPECT_EQ(t.unscaledTime, 0.75);
}

TEST_F(EngineTest, ClosingASceneDestroysAtOnce) {
    record(make("O"), "r");
    take();
    engine().closeAllScenes();
    EXPECT_THAT(take(), ElementsAre("r.onDisable", "r.onDestroy"));
    EXPECT_TRUE(engine().scenes().empty());
    viewer.step(0.1f);
    EXPECT_THAT(take(), IsEmpty());
}

TEST_F(EngineTest, BuiltinSceneReplacesTheOpenOnes) {
    vz::Engine::registerBuiltinScene("CoreTestBuiltin", [](vz::Scene& s) {
        // The label is set after addComponent and still shows in onCreate, because callbacks are
        // held until the scene function returns.
        s.createObject("Built").addComponent<Recorder>().label = "built";
        EXPECT_THAT(events, ElementsAre("old.onDisable", "old.onDestroy"));
    });
    record(make("Old"), "old");
    take();
    EXPECT_TRUE(engine().openBuiltinScene("CoreTestBuiltin"));
    // The new scene wakes and starts before the call returns.
    EXPECT_THAT(take(), ElementsAre("old.onDisable", "old.onDestroy", "built.onCreate",
                                    "built.onEnable", "built.start"));
    ASSERT_EQ(engine().scenes().size(), 1u);
    EXPECT_NE(engine().find("Built"), nullptr);
    // An unknown name must be noticed before the open scenes are closed; Built is still there
    // afterwards.
    EXPECT_FALSE(engine().openBuiltinScene("CoreTestNoSuchScene"));
    EXPECT_NE(engine().find("Built"), nullptr);
}

}  // namespace
