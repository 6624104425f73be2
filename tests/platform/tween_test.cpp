/*
 * Steps an engine, mostly in frames of a quarter second, and checks where tweens have brought
 * their objects, when callbacks run and when handles go inactive. A tween is set up by chained
 * calls, takes its start value at its first advance, then writes a value each frame until it
 * completes, is killed or loses its target. Sequences lay tweens on a common time line. Several
 * tests depend on tweens being advanced in the order of their creation, and on callbacks that
 * change the set of tweens in the middle of a pass.
 */
#include "platform/tween.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace {

using ::testing::ElementsAre;
using vz::Color;
using vz::Ease;
using vz::Object;
using vz::Quat;
using vz::Tween;
using vz::Vec3;

// A quarter is exact in binary, so four frames add up to exactly 1 second and end values can be
// compared with EXPECT_EQ.
constexpr float kDt = 0.25f;

class TweenTest : public ::testing::Test {
  protected:
    void frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) engine.step(dt);
    }
    float x() const { return obj.localPosition().x; }

    vz::Engine engine;
    vz::Scene& scene = engine.createScene("tweens");
    Object& obj = scene.createObject("cube");
    vz::Tweens& tweens = engine.tweens();
    vz::LogCapture log{engine.log()};
};

TEST_F(TweenTest, DefaultEaseIsOutQuadAndTheEndValueIsExact) {
    Tween t = tweens.localMove(obj, {4, 0, 0}, 1);
    frames(1);
    EXPECT_FLOAT_EQ(x(), 4 * vz::evaluateEase(Ease::OutQuad, 0.25f));
    frames(3);
    EXPECT_EQ(x(), 4);
    EXPECT_FALSE(t.isActive());
}

// The short way from 300 to 0 ends at 360: the end is written as 0, so the rotation comes back
// exactly to rest instead of a rounding error off it.
TEST_F(TweenTest, EulerTweensEndOnTheirWrappedAngle) {
    obj.setLocalEulerAngles({0, 0, 300});
    tweens.localRotate(obj, {0, 0, 0}, 1);
    frames(4);
    EXPECT_EQ(obj.localEulerAngles(), (vz::Vec3{0, 0, 0}));
    EXPECT_EQ(obj.localEulerAngles().z, 0.0f);
}

// One row for DrivesEachProperty, which sets up a fresh object under a parent at x = 10 with scale
// 2, calls start, and asks at after two and four frames.
struct PropertyCase {
    const char* name;
    // Sets the start state, starts a one-second linear tween.
    std::function<Tween(vz::Tweens&, Object& obj, Object& parent)> start;
    // Whether obj (or what the tween drives) is at the expected state for progress 0.5 or 1.
    std::function<bool(const Object& obj, float progress)> at;
};

// Shared by the getter/setter cases: the value the tween drives.
Color heldColor;
// Global, so that the captureless lambdas of the table can reach it; the row that uses it sets its
// start value first.
float heldFloat;

const PropertyCase kProperties[] = {
    {"local position",
     [](auto& tw, Object& o, Object&) {
         return tw.localMove(o, {4, 2, 0}, 1);
     },
     [](const Object& o, float p) {
         return o.localPosition() == Vec3{4, 2, 0} * p;
     }},
    {"world position under a scaled parent",
     [](auto& tw, Object& o, Object&) {
         return tw.move(o, {14, 0, 0}, 1);
     },
     [](const Object& o, float p) {
         // A child at local zero starts at its parent's world x of 10; the target is a world
         // position, so the parent's scale does not stretch the distance.
         return o.position() == Vec3{10 + 4 * p, 0, 0};
     }},
    {"one local axis keeps the others",
     [](auto& tw, Object& o, Object&) {
         o.setLocalPosition({3, 1, 0});
         return tw.localMoveAxis(o, 1, 5, 1);
     },
     [](const Object& o, float p) {
         return o.localPosition() == Vec3{3, 1 + 4 * p, 0};
     }},
    {"one world axis", [](auto& tw, Object& o, Object&) { return tw.moveAxis(o, 2, -4, 1); },
     [](const Object& o, float p) {
         return o.position() == Vec3{10, 0, -4 * p};
     }},
    {"local Euler angles take the short way round",
     [](auto& tw, Object& o, Object&) {
         // 350 to 10 is 20 degrees forward through 360, not 340 back: halfway is 360.
         o.setLocalEulerAngles({0, 350, 0});
         return tw.localRotate(o, {0, 10, 0}, 1);
     },
     [](const Object& o, float p) {
         return o.localRotation() == Quat::euler({0, 350 + 20 * p, 0});
     }},
    {"world Euler angles under a turned parent",
     [](auto& tw, Object& o, Object& parent) {
         // Turning the parent gives the child a world angle of 90 before the tween starts, so
         // halfway to 180 is 135.
         parent.setLocalEulerAngles({0, 90, 0});
         return tw.rotate(o, {0, 180, 0}, 1);
     },
     [](const Object& o, float p) {
         return o.rotation() == Quat::euler({0, 90 + 90 * p, 0});
     }},
    {"orientation",
     [](auto& tw, Object& o, Object&) {
         return tw.localRotateQuat(o, Quat::angleAxis(120, {1, 0, 0}), 1);
     },
     [](const Object& o, float p) {
         return o.localRotation() == Quat::angleAxis(120 * p, {1, 0, 0});
     }},
    {"local scale",
     [](auto& tw, Object& o, Object&) {
         return tw.localScale(o, {3, 3, 1}, 1);
     },
     [](const Object& o, float p) {
         return o.localScale() == Vec3{1 + 2 * p, 1 + 2 * p, 1};
     }},
    {"one axis of the local scale",
     [](auto& tw, Object& o, Object&) { return tw.localScaleAxis(o, 0, 0, 1); },
     [](const Object& o, float p) {
         return o.localScale() == Vec3{1 - p, 1, 1};
     }},
    {"colour",
     [](auto& tw, Object& o, Object&) {
         heldColor = {0, 0, 0, 1};
         return tw.color(
             o, [] { return heldColor; }, [](Color c) { heldColor = c; }, {1, 0.5f, 0, 0}, 1);
     },
     [](const Object&, float p) {
         return heldColor == Color{p, p / 2, 0, 1 - p};
     }},
    {"alpha keeps the colour",
     [](auto& tw, Object& o, Object&) {
         heldColor = {0.2f, 0.4f, 0.6f, 1};
         return tw.alpha(
             o, [] { return heldColor; }, [](Color c) { heldColor = c; }, 0, 1);
     },
     [](const Object&, float p) {
         return heldColor == Color{0.2f, 0.4f, 0.6f, 1 - p};
     }},
    {"a float",
     [](auto& tw, Object& o, Object&) {
         heldFloat = 10;
         return tw.value(
             o, [] { return heldFloat; }, [](float f) { heldFloat = f; }, 20, 1);
     },
     [](const Object&, float p) { return std::abs(heldFloat - (10 + 10 * p)) < 1e-5f; }},
};

TEST_F(TweenTest, DrivesEachProperty) {
    for (const PropertyCase& c : kProperties) {
        Object& parent = scene.createObject("parent");
        parent.setLocalPosition({10, 0, 0});
        parent.setLocalScale({2, 2, 2});
        Object& o = scene.createObject("o", &parent);
        // The rows leave the easing at its default; Linear makes progress equal to time, 0.5 after
        // two frames.
        Tween t = c.start(tweens, o, parent).ease(Ease::Linear);
        frames(2);
        EXPECT_TRUE(c.at(o, 0.5f)) << c.name << " halfway";
        frames(2);
        EXPECT_TRUE(c.at(o, 1)) << c.name << " at the end";
        EXPECT_FALSE(t.isActive()) << c.name;
        engine.destroy(parent);
        frames(1);
    }
}

TEST_F(TweenTest, AxisOutOfRangeAborts) {
    EXPECT_THROW(tweens.localMoveAxis(obj, 3, 1, 1), vz::IndexOutOfRange);
    EXPECT_THROW(tweens.localScaleAxis(obj, -1, 1, 1), vz::IndexOutOfRange);
}

TEST_F(TweenTest, CurveEasesOnNormalisedTime) {
    tweens.localMove(obj, {2, 0, 0}, 2).ease(vz::Curve::easeInOut01());
    frames(2);  // t = 0.25 of the way
    EXPECT_FLOAT_EQ(x(), 2 * vz::Curve::easeInOut01().evaluate(0.25f));
}

TEST_F(TweenTest, StartValueIsTakenAtTheFirstAdvance) {
    tweens.localMove(obj, {4, 0, 0}, 1).ease(Ease::Linear);
    obj.setLocalPosition({2, 0, 0});
    frames(2);
    // Halfway from 2 to 4. A start value taken when the tween was made would give 2.
    EXPECT_FLOAT_EQ(x(), 3);
}

TEST_F(TweenTest, ZeroOrNegativeDurationCompletesOnTheFirstAdvance) {
    for (float d : {0.0f, -1.0f}) {
        int completed = 0;
        // The targets differ, -7 and -8, so the second round cannot pass on the first one's
        // result. The later frame checks that completion does not come twice.
        tweens.localMove(obj, {d - 7, 0, 0}, d).onComplete([&] { ++completed; });
        frames(1);
        EXPECT_EQ(x(), d - 7);
        frames(1);
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(TweenTest, KillStopsInPlaceWithoutCompletion) {
    bool completed = false;
    Tween t = tweens.localMove(obj, {4, 0, 0}, 1).ease(Ease::Linear).onComplete([&] {
        completed = true;
    });
    frames(2);
    t.Kill();
    EXPECT_FALSE(t.isActive());
    frames(4);
    EXPECT_FLOAT_EQ(x(), 2);
    EXPECT_FALSE(completed);
    t.Kill();  // no-op
}

TEST_F(TweenTest, StaleHandleDoesNotReachATweenInItsSlot) {
    // Zero duration ends it in the next frame and frees its slot for second. The old handle must
    // then be told apart from the new tween, so calls through it do nothing.
    Tween first = tweens.localMove(obj, {1, 0, 0}, 0);
    frames(1);
    Tween second = tweens.localMoveAxis(obj, 1, 4, 1);  // reuses the slot
    first.Kill();
    first.ease(Ease::Linear).onComplete([] { FAIL() << "stale handle reached a new tween"; });
    EXPECT_FALSE(first.isActive());
    EXPECT_TRUE(second.isActive());
    frames(4);
    EXPECT_EQ(obj.localPosition().y, 4);
    EXPECT_FALSE(Tween().isActive());
    Tween().Kill();
}

TEST_F(TweenTest, LaterTweenOnTheSamePropertyWins) {
    // In frame 1 the first writes 1 and the second starts there. In frame 2 the first writes 2,
    // then the second overwrites it with 1 - 5 x 0.5 = -1.5. Once the second is over, the first
    // shows again and runs to 8.
    tweens.localMove(obj, {8, 0, 0}, 2).ease(Ease::Linear);
    tweens.localMove(obj, {-4, 0, 0}, 1).ease(Ease::Linear);
    frames(2);
    EXPECT_FLOAT_EQ(x(), -1.5f);  // the second started from what the first wrote: 1
    frames(2);
    EXPECT_FLOAT_EQ(x(), -4);  // the first wrote 4 before the second's end value
    frames(4);
    EXPECT_FLOAT_EQ(x(), 8);
}

TEST_F(TweenTest, UnscaledTweenRunsAtTimeScaleZero) {
    Object& other = scene.createObject("other");
    Tween scaled = tweens.localMove(obj, {4, 0, 0}, 1);
    Tween unscaled = tweens.localMove(other, {4, 0, 0}, 1).unscaled();
    // Scaled time stands still from here, so the first tween makes no progress but stays active;
    // the other one goes by unscaled frame time.
    engine.time().timeScale = 0;
    frames(4);
    EXPECT_EQ(x(), 0);
    EXPECT_TRUE(scaled.isActive());
    EXPECT_EQ(other.localPosition().x, 4);
    EXPECT_FALSE(unscaled.isActive());
}

TEST_F(TweenTest, UpdateRunsEveryFrameThenCompletionOnce) {
    std::vector<std::string> calls;
    // OutQuad halfway is 1 - 0.5 x 0.5 = 0.75. The handle is captured by reference because it gets
    // its value only after the callback is made; when completion runs, it is already inactive.
    Tween t = tweens.localMove(obj, {1, 0, 0}, 0.5f)
                  .onUpdate([&] { calls.push_back("update " + std::to_string(x())); })
                  .onComplete([&] { calls.push_back(t.isActive() ? "active" : "complete"); });
    frames(3);
    EXPECT_THAT(calls, ElementsAre("update 0.750000", "update 1.000000", "complete"));
}

TEST_F(TweenTest, CompletionMayStartAnotherTween) {
    // The new tween is added in the middle of a pass and is not advanced in it: x stays 4 for that
    // frame, then goes a quarter of the way back, to 3.
    tweens.localMove(obj, {4, 0, 0}, 0.5f).onComplete([&] {
        tweens.localMove(obj, {0, 0, 0}, 1).ease(Ease::Linear);
    });
    frames(2);
    EXPECT_EQ(x(), 4);
    frames(1);  // the new tween starts from the end value in the next frame
    EXPECT_FLOAT_EQ(x(), 3);
}

TEST_F(TweenTest, UpdateMayKillItsOwnTweenAndOthers) {
    Object& other = scene.createObject("other");
    bool completed = false;
    Tween t, later;
    t = tweens.localMove(obj, {4, 0, 0}, 0.25f)
            .onUpdate([&] {
                // At 0.25 s this is also the frame in which t would complete; killing it in
                // onUpdate has to hold back onComplete. The other tween comes after it in the pass
                // and so has not moved.
                t.Kill();
                later.Kill();
            })
            .onComplete([&] { completed = true; });
    later = tweens.localMove(other, {4, 0, 0}, 1);
    frames(2);
    EXPECT_FALSE(completed);
    EXPECT_EQ(other.localPosition().x, 0);
    EXPECT_TRUE(log.texts(vz::LogLevel::Error).empty());
}

TEST_F(TweenTest, AbortInACallbackIsLoggedAndTheTweenGoesOn) {
    tweens.localMove(obj, {4, 0, 0}, 0.5f)
        .onUpdate([] { throw vz::Abort("update broke"); })
        .onComplete([] { throw vz::MissingReference("complete broke"); });
    // Two advances give two onUpdate errors, then completion adds its own; the value still arrives
    // at 4, as an exception from a callback does not end the tween.
    frames(3);
    EXPECT_EQ(x(), 4);
    EXPECT_THAT(log.texts(vz::LogLevel::Error),
                ElementsAre("Tween.onUpdate: update broke", "Tween.onUpdate: update broke",
                            "Tween.onComplete: complete broke"));
}

TEST_F(TweenTest, FailingGetterOrSetterEndsTheTween) {
    float held = 0;
    Tween getter = tweens.value(
        obj, []() -> float { throw vz::Abort("no getter"); }, [&](float f) { held = f; }, 1, 1);
    Tween setter = tweens.value(
        obj, [] { return 0.0f; }, [](float) { throw vz::ParseError("no setter"); }, 1, 1);
    // Unlike onUpdate, a failing getter or setter is final: three frames give one message each.
    // held stays 0 because the setter is not reached without a start value.
    frames(3);
    EXPECT_FALSE(getter.isActive());
    EXPECT_FALSE(setter.isActive());
    EXPECT_EQ(held, 0);
    EXPECT_THAT(log.texts(vz::LogLevel::Error),
                ElementsAre("Tween.get: no getter", "Tween.set: no setter"));
}

TEST_F(TweenTest, TweenOfADestroyedTargetEndsSilently) {
    bool called = false;
    Object& child = scene.createObject("child", &obj);
    Tween onObj = tweens.localMove(obj, {4, 0, 0}, 1).onComplete([&] { called = true; });
    Tween onChild = tweens.localScale(child, {2, 2, 2}, 1).onUpdate([&] { called = true; });
    Tween other = tweens.localMove(scene.createObject("other"), {4, 0, 0}, 1);
    // Destroying obj takes its child along, so both tweens lose their target; the third has a
    // target of its own and runs on.
    engine.destroy(obj);
    EXPECT_TRUE(onObj.isActive());  // destroy waits for the end of the frame
    frames(1);
    // Callbacks may still run in the frame that ends with the destruction; from here on none may.
    called = false;
    EXPECT_FALSE(onObj.isActive());
    EXPECT_FALSE(onChild.isActive());
    EXPECT_TRUE(other.isActive());
    frames(4);
    EXPECT_FALSE(called);
    EXPECT_FALSE(other.isActive());
}

TEST_F(TweenTest, SceneClosedByACallbackStopsItsTweensAtOnce) {
    vz::Scene& doomed = engine.createScene("doomed");
    Object& target = doomed.createObject("target");
    bool closed = false;
    tweens.localMove(obj, {1, 0, 0}, 1).onUpdate([&] {
        // The flag matters: doomed is a dangling reference after the first call.
        if (!closed) engine.closeScene(doomed);
        closed = true;
    });
    // Created after the closing tween, so it is due later in the same pass, when its target is
    // already gone.
    Tween later = tweens.localMove(target, {1, 0, 0}, 1);
    frames(2);  // the sanitizer build catches a write to the freed target
    EXPECT_FALSE(later.isActive());
}

TEST_F(TweenTest, TweensEndedMidPassKeepTheirHandlesApart) {
    // The first completes, so the second moves down over it; then the third's callback closes
    // the second's scene. Its slot must be freed once: later tweens get slots of their own.
    vz::Scene& doomed = engine.createScene("doomed");
    tweens.localMove(obj, {1, 0, 0}, 0);
    tweens.localMove(doomed.createObject("target"), {1, 0, 0}, 1);
    bool closed = false;
    tweens.localScale(obj, {2, 2, 2}, 1).onUpdate([&] {
        if (!closed) engine.closeScene(doomed);
        closed = true;
    });
    frames(1);
    Tween a = tweens.localMoveAxis(obj, 1, 1, 1);
    Tween b = tweens.localMoveAxis(obj, 2, 1, 1);
    // Had the slot been freed twice, a and b would share it and this would end b as well.
    a.Kill();
    EXPECT_TRUE(b.isActive());
}

// ---- sequences ----

class SequenceTest : public TweenTest {
  protected:
    Object& a = scene.createObject("a");
    Object& b = scene.createObject("b");
    Object& c = scene.createObject("c");
    // Moves x from 0 to 1 for a fresh object, so x reads directly as the member's progress.
    Tween linear(Object& o, float duration) {
        return tweens.localMove(o, {1, 0, 0}, duration).ease(Ease::Linear);
    }
    std::vector<float> xs() const {
        return {a.localPosition().x, b.localPosition().x, c.localPosition().x};
    }
};

TEST_F(SequenceTest, AppendInsertAndIntervalTimings) {
    int completed = 0;
    // a: 0 to 1 s; pause to 1.5 s; b: 1.5 to 2.5 s; c inserted at 0.5 s, to 1.5 s.
    vz::Sequence s = tweens.sequence()
                         .append(linear(a, 1))
                         .appendInterval(0.5f)
                         .append(linear(b, 1))
                         .insert(0.5f, linear(c, 1))
                         .onComplete([&] { ++completed; });
    std::vector<std::vector<float>> seen;
    for (int i = 0; i < 10; ++i) {
        frames(1);
        // Entry i is the state at (i + 1) x 0.25 s. The third, at 0.75 s, has c at 0.25 because c
        // began at 0.5 s; b leaves 0 in the seventh, at 1.75 s, after its start at 1.5 s.
        seen.push_back(xs());
    }
    EXPECT_THAT(
        seen, ElementsAre(ElementsAre(0.25f, 0, 0), ElementsAre(0.5f, 0, 0),
                          ElementsAre(0.75f, 0, 0.25f), ElementsAre(1, 0, 0.5f),
                          ElementsAre(1, 0, 0.75f), ElementsAre(1, 0, 1), ElementsAre(1, 0.25f, 1),
                          ElementsAre(1, 0.5f, 1), ElementsAre(1, 0.75f, 1), ElementsAre(1, 1, 1)));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(s.isActive());
}

TEST_F(SequenceTest, MemberTakesItsStartValueWhenReached) {
    tweens.sequence().append(linear(a, 1)).append(linear(b, 1));
    frames(2);
    // Moved at 0.5 s, before b's turn at 1 s. At 1.5 s b is halfway from -1 to 1, which is 0; a
    // start value taken at append time would give 0.5.
    b.setLocalPosition({-1, 0, 0});
    frames(4);
    EXPECT_FLOAT_EQ(b.localPosition().x, 0);
}

TEST_F(SequenceTest, FrameJumpingOverAMemberStillCompletesIt) {
    std::vector<std::string> done;
    tweens.sequence()
        .append(linear(a, 0.5f).onComplete([&] { done.push_back("a"); }))
        .append(linear(b, 0.5f).onComplete([&] { done.push_back("b"); }))
        .onComplete([&] { done.push_back("sequence"); });
    // One frame of 5 s passes both members whole. They still get their end values and completions,
    // in order and ahead of the sequence's own.
    frames(1, 5);
    EXPECT_THAT(xs(), ElementsAre(1, 1, 0));
    EXPECT_THAT(done, ElementsAre("a", "b", "sequence"));
}

TEST_F(SequenceTest, KillingTheSequenceKillsItsMembers) {
    bool completed = false;
    Tween first = linear(a, 1), second = linear(b, 1);
    vz::Sequence s =
        tweens.sequence().append(first).append(second).onComplete([&] { completed = true; });
    frames(2);
    s.Kill();
    EXPECT_FALSE(first.isActive());
    EXPECT_FALSE(second.isActive());
    frames(8);
    EXPECT_THAT(xs(), ElementsAre(0.5f, 0, 0));
    EXPECT_FALSE(completed);
    s.Kill();  // no-op
}

TEST_F(SequenceTest, KilledOrDestroyedMemberIsSkipped) {
    bool completed = false;
    Tween first = linear(a, 1);
    tweens.sequence().append(first).append(linear(b, 1)).append(linear(c, 1)).onComplete([&] {
        completed = true;
    });
    first.Kill();
    engine.destroy(b);
    // Twelve frames are 3 s, the full length of the three members, so c is done whether or not the
    // skipped ones keep their time.
    frames(12);
    EXPECT_EQ(a.localPosition().x, 0);
    EXPECT_EQ(c.localPosition().x, 1);
    EXPECT_TRUE(completed);
}

TEST_F(SequenceTest, StartedTweenDoesNotJoin) {
    Tween running = linear(a, 1);
    frames(1);
    // A tween that has already advanced is not taken in by append and stays on its own clock. As a
    // member it would wait out the 2 s pause, and a would not reach 1 in these frames.
    vz::Sequence s = tweens.sequence().appendInterval(2).append(running);
    frames(3);
    EXPECT_EQ(a.localPosition().x, 1);  // went on by itself
    EXPECT_TRUE(s.isActive());
}

TEST_F(SequenceTest, EmptySequenceCompletesOnItsFirstAdvance) {
    bool completed = false;
    // With no members the length is 0, so one frame is enough, as for a tween of zero duration.
    vz::Sequence s = tweens.sequence().onComplete([&] { completed = true; });
    frames(1);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(s.isActive());
}

}  // namespace
