/*
 * Exercises the path of a named command from the host to component operations. Test components
 * append a line to the shared list calls when an operation runs, so the list shows which targets
 * were reached and in what order, while errors() holds what was logged. Some tests use run, which
 * dispatches at once; others use viewer.send, which queues the command until viewer.step drains
 * the queue on the test's thread. The last tests cover the queue itself: arrival order, many
 * sending threads, and its limits in commands and bytes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine.h"
#include "platform/parse.h"
#include "platform/registry.h"
#include "support/core_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Written without a lock: senders on other threads only queue, and operations append while the
// test's own thread steps or dispatches.
std::vector<std::string> calls;

class Panel : public vz::Component {
    VZ_COMPONENT(Panel)
  public:
    std::string label;

    void Ping() { note("Ping"); }
    void Say(const std::string& text) { note("Say(" + text + ")"); }
    // Two steps with a parse between them.
    void Steps(const std::string& text) {
        note("first");
        int n = vz::parseInt(text);
        note("second " + std::to_string(n));
    }
    void Boom() { throw std::out_of_range("not an abort"); }
    void Chain() { engine().post({object().name(), "Ping", std::nullopt}); }
    // Removes the other objects of its name: "destroy" or "hide".
    void Cull(const std::string& how) {
        note("Cull");
        for (vz::Object* o : engine().findAll(object().name())) {
            // Spares the caller, so that the first target survives and it is the later ones that
            // vanish midway through the command.
            if (o == &object()) continue;
            if (how == "destroy") engine().destroy(*o);
            if (how == "hide") o->setActive(false);
        }
    }
    // Like a scene reload: every object goes at once, the command's other targets with them.
    void Reload() {
        note("Reload");
        engine().closeAllScenes();
    }

  private:
    void note(const std::string& what) { calls.push_back(label + ":" + what); }
};

VZ_REGISTER(Panel, "CoreTestPanel", VZ_OPS(t, Ping); VZ_OPS(t, Say); VZ_OPS(t, Steps);
            VZ_OPS(t, Boom); VZ_OPS(t, Chain); VZ_OPS(t, Reload); VZ_OPS(t, Cull))

// Another type answering one of the same operations.
class Echo : public vz::Component {
    VZ_COMPONENT(Echo)
  public:
    void Ping() { calls.push_back("echo:Ping"); }
};

VZ_REGISTER(Echo, "CoreTestEcho", VZ_OPS(t, Ping))

class DispatchTest : public vztest::CoreTest {
  protected:
    // The list outlives each fixture, so leftovers from the test before must go.
    DispatchTest() { calls.clear(); }

    Panel& panel(vz::Object& o, std::string label) {
        auto& p = o.addComponent<Panel>();
        p.label = std::move(label);
        return p;
    }
    // Skips the queue: by the time it returns, the targets have run or the error is logged.
    void run(std::string object, std::string op, std::optional<std::string> text = {}) {
        engine().dispatch({std::move(object), std::move(op), std::move(text)});
    }
};

TEST_F(DispatchTest, ReachesEveryComponentOnEveryActiveObjectOfThatName) {
    vz::Object& a = make("Panel");
    panel(a, "a");
    a.addComponent<Echo>();
    panel(make("Panel"), "b");
    vz::Object& hidden = make("Panel");
    panel(hidden, "hidden");
    hidden.setActive(false);
    panel(make("Elsewhere"), "other");

    run("Panel", "Ping");
    EXPECT_THAT(calls, ElementsAre("a:Ping", "echo:Ping", "b:Ping"));
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(DispatchTest, TextIsPassedOrEmpty) {
    panel(make("P"), "p");
    run("P", "Say", "x y");
    run("P", "Say");
    // The length is given because a plain literal would end at its zero byte. The 10 bytes
    // expected below are 6 for "p:Say(", 3 for the text and 1 for the bracket.
    run("P", "Say", std::string("a\0b", 3));
    run("P", "Ping", "ignored");
    EXPECT_THAT(calls,
                ElementsAre("p:Say(x y)", "p:Say()", std::string("p:Say(a\0b)", 10), "p:Ping"));
}

TEST_F(DispatchTest, AbortStopsTheCommandWhereItFails) {
    panel(make("P"), "p");
    // parseInt rejects 1.5 after the first note was made: what ran before the failure stays, only
    // the rest is skipped, and the next command runs normally.
    run("P", "Steps", "1.5");
    run("P", "Steps", "2");
    EXPECT_THAT(calls, ElementsAre("p:first", "p:first", "p:second 2"));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_THAT(errors()[0], HasSubstr("CoreTestPanel.Steps: "));
    EXPECT_THAT(errors()[0], HasSubstr("1.5"));
}

TEST_F(DispatchTest, OneFailingTargetDoesNotStopTheOthers) {
    panel(make("P"), "a");
    panel(make("P"), "b");
    // Boom throws a standard exception, Steps fails in the parse; either way each of the two
    // targets logs its own line.
    run("P", "Boom");
    run("P", "Steps", "x");
    EXPECT_THAT(calls, ElementsAre("a:first", "b:first"));
    EXPECT_THAT(errors(),
                ElementsAre("CoreTestPanel.Boom: not an abort", "CoreTestPanel.Boom: not an abort",
                            HasSubstr("Steps"), HasSubstr("Steps")));
}

TEST_F(DispatchTest, UnknownObjectOrOperationWritesOneErrorLine) {
    panel(make("P"), "p");
    make("Bare");
    // Three different misses: no object of that name, an object whose component lacks the
    // operation, and an object with nothing added to it.
    run("Nobody", "Ping");
    run("P", "Nothing");
    run("Bare", "Ping");
    EXPECT_THAT(calls, IsEmpty());
    EXPECT_THAT(errors(),
                ElementsAre(HasSubstr("Nobody"), HasSubstr("Nothing"), HasSubstr("Bare")));
}

TEST_F(DispatchTest, HugeNamesAreShortenedInTheLog) {
    panel(make("P"), "p");
    const std::string huge(1 << 20, 'n');
    run(huge, "Ping");
    run("P", huge);
    ASSERT_EQ(errors().size(), 2u);
    for (const std::string& line : errors()) EXPECT_LT(line.size(), 400u);
}

TEST_F(DispatchTest, DestroyedObjectGetsNoCommand) {
    vz::Object& o = make("P");
    panel(o, "p");
    engine().destroy(o);
    // No step lies between, so the object must stop being a target when destroy is called, not
    // when it is finally removed.
    run("P", "Ping");
    EXPECT_THAT(calls, IsEmpty());
    EXPECT_EQ(errors().size(), 1u);
}

TEST_F(DispatchTest, TargetRemovedByAnEarlierOneIsSkipped) {
    for (std::string how : {"destroy", "hide"}) {
        calls.clear();
        // The object name doubles as the mode, which keeps the survivor of the first round from
        // being a target in the second.
        panel(make(how), "a");
        panel(make(how), "b");
        run(how, "Cull", how);
        EXPECT_THAT(calls, ElementsAre("a:Cull")) << how;
    }
    EXPECT_THAT(errors(), IsEmpty());
}

// Commands find their targets through an index of names kept beside the hierarchy: every
// change of a name, a place, the activity or the life of an object must reach it, and the
// targets stay in scene order (depth first, roots in order, then the next scene's).
TEST_F(DispatchTest, TargetsFollowRenamesMovesActivityAndDestruction) {
    vz::Object& holder = make("Holder");
    vz::Object& a = make("P");
    panel(a, "a");
    vz::Object& b = make("Q");
    panel(b, "b");
    vz::Object* late = nullptr;
    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> expected;
    };
    // Rows build on each other, each starting from the state the last one left. Holder was made
    // first, so moving b under it puts b ahead of a in scene order.
    const std::vector<Step> table{
        {"as made", [] {}, {"a:Ping"}},
        {"renamed to the name", [&] { b.setName("P"); }, {"a:Ping", "b:Ping"}},
        {"moved under the first root", [&] { b.setParent(&holder); }, {"b:Ping", "a:Ping"}},
        {"its parent hidden", [&] { holder.setActive(false); }, {"a:Ping"}},
        {"its parent shown", [&] { holder.setActive(true); }, {"b:Ping", "a:Ping"}},
        {"renamed away", [&] { a.setName("R"); }, {"b:Ping"}},
        {"renamed back", [&] { a.setName("P"); }, {"b:Ping", "a:Ping"}},
        {"destroyed", [&] { engine().destroy(b); }, {"a:Ping"}},
        {"gone, a new one made first",
         [&] {
             // Lets the pending destruction of b finish before another object of the same name is
             // made.
             viewer.step(0.1f);
             late = &make("P", &holder);
             panel(*late, "late");
         },
         {"late:Ping", "a:Ping"}},
        {"one in a later scene",
         [&] { panel(engine().createScene("Later").createObject("P"), "later"); },
         {"late:Ping", "a:Ping", "later:Ping"}},
        {"the first scene closed", [&] { engine().closeScene(scene); }, {"later:Ping"}},
    };
    for (const Step& step : table) {
        step.change();
        calls.clear();
        run("P", "Ping");
        EXPECT_EQ(calls, step.expected) << step.what;
    }
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(DispatchTest, OperationThatClosesTheSceneEndsTheCommand) {
    vz::Object& first = make("P");
    panel(first, "a");
    panel(first, "b");
    panel(make("P"), "c");
    // Reload takes away the second component of its own object, and the other object, while the
    // command is still going through its targets. The Ping queued behind it then finds nothing and
    // logs the only error.
    viewer.send("P", "Reload");
    viewer.send("P", "Ping");
    viewer.step(0.1f);
    EXPECT_THAT(calls, ElementsAre("a:Reload"));
    EXPECT_THAT(errors(), ElementsAre(HasSubstr("no active object named \"P\"")));
}

TEST_F(DispatchTest, QueuedCommandsRunAtTheNextStepInArrivalOrder) {
    panel(make("P"), "p");
    viewer.send("P", "Say", "1");
    viewer.send("P", "Chain");
    viewer.send("P", "Say", "2");
    EXPECT_THAT(calls, IsEmpty());
    viewer.step(0.1f);
    EXPECT_THAT(calls, ElementsAre("p:Say(1)", "p:Say(2)"));
    viewer.step(0.1f);  // posted while the queue drained: the next frame
    EXPECT_THAT(calls, ElementsAre("p:Say(1)", "p:Say(2)", "p:Ping"));
}

TEST_F(DispatchTest, SendFromManyThreadsWhileStepping) {
    panel(make("P"), "p");
    constexpr int kThreads = 8, kEach = 2000;
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t)
        senders.emplace_back([this, t] {
            for (int i = 0; i < kEach; ++i)
                viewer.send("P", "Say", std::to_string(t) + "," + std::to_string(i));
        });
    // Steps while the senders may still be at work; 16000 commands in all stay below the queue's
    // bound, so none may be lost.
    for (int i = 0; i < 50; ++i) viewer.step(0.01f);
    for (auto& s : senders) s.join();
    // Picks up what arrived after the last step in the loop; joining first makes sure nothing is
    // still on its way.
    viewer.step(0.01f);

    ASSERT_EQ(calls.size(), size_t{kThreads * kEach});
    std::vector<int> next(kThreads, 0);
    for (const std::string& c : calls) {
        // Cuts 6 characters in front and the closing bracket: "p:Say(3,12)" has 11, so 4 remain,
        // "3,12".
        auto parts = vz::split(c.substr(6, c.size() - 7), ",");  // "p:Say(t,i)"
        int t = vz::parseInt(parts.at(0)), i = vz::parseInt(parts.at(1));
        // Threads may interleave in any manner, but the numbers of each one must arrive as 0, 1, 2
        // and so on.
        EXPECT_EQ(i, next[t]++) << "thread " << t;
    }
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(DispatchTest, CommandsPastTheQueueBoundAreDroppedWithOneLineAFrame) {
    panel(make("P"), "p");
    constexpr size_t kThreads = 4, kExtra = 25;
    // 65536 / 4 + 25 = 16409 per thread, 65636 in all, hence 100 over the bound.
    constexpr size_t kEach = vz::Engine::kMaxQueuedCommands / kThreads + kExtra;
    std::vector<std::thread> senders;
    for (size_t t = 0; t < kThreads; ++t)
        senders.emplace_back([this] {
            for (size_t i = 0; i < kEach; ++i) viewer.send("P", "Ping");
        });
    // Joined before the first step, since a drain in between would make room and change the count.
    for (auto& s : senders) s.join();
    viewer.step(0.1f);
    EXPECT_EQ(calls.size(), vz::Engine::kMaxQueuedCommands);
    EXPECT_THAT(errors(), ElementsAre("host command queue full: 100 dropped (it holds at most "
                                      "65536 commands or 64 MiB)"));

    // The next frame drained the queue: room again, and no further line.
    calls.clear();
    viewer.send("P", "Say", "after");
    viewer.step(0.1f);
    EXPECT_THAT(calls, ElementsAre("p:Say(after)"));
    EXPECT_EQ(errors().size(), 1u);

    // The bytes count too: a second text of half the bound does not fit beside the first.
    calls.clear();
    const std::string half(vz::Engine::kMaxQueuedBytes / 2, 'x');
    viewer.send("P", "Say", half);
    viewer.send("P", "Say", half);
    // Still accepted after the drop: a full queue refuses the command that does not fit, not those
    // after it.
    viewer.send("P", "Ping");
    viewer.step(0.1f);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls.back(), "p:Ping");
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_THAT(errors()[1], HasSubstr(": 1 dropped"));
}

}  // namespace
