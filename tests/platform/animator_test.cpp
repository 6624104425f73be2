/*
 * Tests the state machine that plays animation clips on a small car with a bonnet and a door.
 * Small helpers build clips and the nested values that a package would hold, and the fixture sets
 * those fields on an Animator inside an engine build. Tests then set parameters, step time by
 * known amounts and compare the current state, its normalized time and the parts' poses. The
 * shared clips are one second long or a single pose, so seconds played and normalized time are the
 * same number for a moving clip.
 */
#include "platform/animator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/time.h"
#include "support/core_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using vz::AnimationClip;
using vz::Quat;
using vz::Value;
using vz::Vec3;
using Array = Value::Array;
using Members = Value::Members;

// Resolves nodes by path and {"clip": <name>} to the clips a test registers.
class ClipContext : public vztest::PathContext {
  public:
    using PathContext::PathContext;
    // Returns null for another asset kind, a reference without a text "clip" member, or an
    // unregistered name. The map holds plain pointers, so registered clips stay owned by the test.
    vz::Lifetime* resolveAsset(std::string_view kind, const Value& reference) override {
        const Value* name = reference.member("clip");
        if (kind != "clip" || !name || !name->asString()) return nullptr;
        auto it = clips.find(*name->asString());
        return it == clips.end() ? nullptr : it->second;
    }
    std::map<std::string, AnimationClip*, std::less<>> clips;
};

// Values are laid out flat, one group per time: four numbers for a rotation key and three for a
// translation key.
AnimationClip::Channel key(std::string target, AnimationClip::Path path, std::vector<float> times,
                           std::vector<float> values) {
    return {std::move(target), path, AnimationClip::Interpolation::Linear, std::move(times),
            std::move(values)};
}
// Turns each angle into a quaternion about the right axis, written as x, y, z, w. Two angles
// therefore give eight values for two times.
AnimationClip::Channel pitch(std::string target, std::vector<float> times,
                             std::vector<float> degrees) {
    std::vector<float> values;
    for (float d : degrees) {
        Quat q = Quat::angleAxis(d, Vec3::right());
        values.insert(values.end(), {q.x, q.y, q.z, q.w});
    }
    return key(std::move(target), AnimationClip::Path::Rotation, std::move(times),
               std::move(values));
}
// A single key at time 0 makes the position a constant pose instead of a movement.
AnimationClip::Channel move(std::string target, Vec3 p) {
    return key(std::move(target), AnimationClip::Path::Translation, {0}, {p.x, p.y, p.z});
}
// Builds the expected rotation the same way as the keys in pitch, so the tests can compare the two
// directly.
Quat pitched(float degrees) {
    return Quat::angleAxis(degrees, Vec3::right());
}

Value clipRef(const char* name) {
    return Members{{"clip", name}};
}
Value parameter(const char* name, bool value = false) {
    return Members{{"name", name}, {"default", value}};
}
Value state(const char* name, Value clip, float speed = 1, bool loop = false) {
    return Members{{"name", name}, {"clip", std::move(clip)}, {"speed", speed}, {"loop", loop}};
}
// Makes a transition with one condition, met when the parameter equals the given value. A duration
// of 0 switches state at once; a longer one cross-fades for that many seconds.
Value transition(const char* from, const char* to, const char* param, bool value,
                 float duration = 0) {
    return Members{{"from", from},
                   {"to", to},
                   {"conditions", Array{Members{{"parameter", param}, {"value", value}}}},
                   {"duration", duration}};
}

// The shape of a door-like part: "IsOn" opens it, clearing it closes it again.
Members doorMachine(float fade, Value openClip = clipRef("Opening")) {
    // Tests edit this list by position: 0 is parameters, 1 is states and 3 is transitions.
    // Reordering the entries would make them overwrite the wrong field.
    return {{"parameters", Array{parameter("IsOn")}},
            {"states", Array{state("Closed", clipRef("Closed")), state("Open", openClip)}},
            {"defaultState", "Closed"},
            {"transitions", Array{transition("Closed", "Open", "IsOn", true, fade),
                                  transition("Open", "Closed", "IsOn", false, fade)}}};
}

class AnimatorTest : public vztest::CoreTest {
  protected:
    AnimatorTest() {
        // The closed clip sets the bonnet's rotation and position, the opening clip turns the
        // bonnet alone, and the open pose also moves the door. These differences let the fade
        // tests see what happens to a part that one of the two clips leaves out.
        closed.channels = {pitch("Car/Bonnet", {0}, {0}), move("Car/Bonnet", {0, 0, 0})};
        opening.channels = {pitch("Car/Bonnet", {0, 1}, {0, 90})};
        openPose.channels = {pitch("Car/Bonnet", {0}, {90}), move("Car/Bonnet", {0, 2, 0}),
                             move("Car/Door", {3, 0, 0})};
        clips.clips = {{"Closed", &closed}, {"Opening", &opening}, {"OpenPose", &openPose}};
    }

    // Sets a field through its binding, the route package data takes. It returns nothing because a
    // fatal assertion needs a void function; on an unknown name it leaves here before the null
    // binding is used.
    void field(vz::Animator& a, std::string_view name, const Value& value) {
        const vz::FieldBinding* binding = a.typeInfo().field(name);
        ASSERT_NE(binding, nullptr) << "no field " << name;
        binding->set(a, value, clips);
    }
    // As a package declares it: every field set before the Animator wakes.
    vz::Animator& declare(const Members& fields) {
        vz::Animator* a = nullptr;
        engine().build([&] {
            a = &car.addComponent<vz::Animator>();
            for (const auto& [name, value] : fields) field(*a, name, value);
        });
        return *a;
    }

    // Members are initialised in this order, so the car must come before the parts that take it as
    // parent. The constructor body runs after all of them, which is why it can already fill the
    // clip map.
    vz::Object& car = make("Car");
    vz::Object& bonnet = make("Bonnet", &car);
    vz::Object& door = make("Door", &car);
    AnimationClip closed, opening, openPose;
    ClipContext clips{scene};
};

TEST_F(AnimatorTest, IsOnPlaysTheOpenStateToItsEndAndClearingItReturns) {
    vz::Animator& a = declare(doorMachine(0));
    viewer.step(0.1f);
    EXPECT_EQ(a.currentState(), "Closed");

    a.SetBool("IsOn", true);
    EXPECT_TRUE(a.GetBool("IsOn"));
    viewer.step(0.5f);
    EXPECT_EQ(a.currentState(), "Open");
    // With no fade the whole 0.5 s step counts towards the new state, which puts a one-second clip
    // halfway, at 45 degrees.
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0.5f);
    EXPECT_EQ(bonnet.localRotation(), pitched(45));

    // Another second takes the total to 1.5 s. A state that does not loop stops at 1 instead of
    // running on.
    steps(10, 0.1f);
    EXPECT_FLOAT_EQ(a.normalizedTime(), 1);
    EXPECT_EQ(bonnet.localRotation(), pitched(90));
    // Holding, it leaves the part alone: something else may move it.
    bonnet.setLocalRotation(pitched(10));
    viewer.step(0.1f);
    EXPECT_EQ(bonnet.localRotation(), pitched(10));

    a.SetBool("IsOn", false);
    viewer.step(0.1f);
    EXPECT_EQ(a.currentState(), "Closed");
    EXPECT_EQ(bonnet.localRotation(), pitched(0));
    EXPECT_THAT(errors(), ElementsAre());
}

TEST_F(AnimatorTest, CrossFadeBlendsTheOutgoingAndIncomingPoses) {
    door.setLocalPosition({1, 0, 0});
    vz::Animator& a = declare(doorMachine(0.5f, clipRef("OpenPose")));
    viewer.step(0.1f);
    a.SetBool("IsOn", true);

    // Half of the 0.5 s fade has passed. The bonnet is midway between 0 and 90 degrees and between
    // heights 0 and 2, and the incoming state is already reported as current.
    viewer.step(0.25f);
    EXPECT_TRUE(a.isInTransition());
    EXPECT_EQ(a.currentState(), "Open");
    EXPECT_EQ(bonnet.localRotation(), pitched(45));
    EXPECT_EQ(bonnet.localPosition(), (Vec3{0, 1, 0}));
    // Only the incoming clip moves the door: it blends from where it stood.
    EXPECT_EQ(door.localPosition(), (Vec3{2, 0, 0}));

    viewer.step(0.25f);
    EXPECT_FALSE(a.isInTransition());
    EXPECT_EQ(bonnet.localRotation(), pitched(90));
    EXPECT_EQ(door.localPosition(), (Vec3{3, 0, 0}));
}

TEST_F(AnimatorTest, StateWithoutClipHoldsAndFadesOutFromThatPose) {
    bonnet.setLocalRotation(pitched(30));
    vz::Animator& a =
        declare({{"parameters", Array{parameter("IsOn")}},
                 {"states", Array{state("Idle", nullptr), state("Open", clipRef("OpenPose"))}},
                 {"transitions", Array{transition("Idle", "Open", "IsOn", true, 1)}}});
    steps(3, 0.1f);
    EXPECT_EQ(a.currentState(), "Idle");
    // Without a clip there is nothing to play, so the state counts as finished.
    EXPECT_FLOAT_EQ(a.normalizedTime(), 1);
    EXPECT_EQ(bonnet.localRotation(), pitched(30));

    a.SetBool("IsOn", true);
    viewer.step(0.5f);
    // Halfway through the one-second fade from the held 30 degrees to 90 gives 60.
    EXPECT_EQ(bonnet.localRotation(), pitched(60));
}

TEST_F(AnimatorTest, AnyTransitionsLeaveEveryOtherStateInDeclarationOrder) {
    Members machine = doorMachine(0);
    machine[0].second = Array{parameter("IsOn"), parameter("Fault")};
    // "Open" borrows the closed clip here, since this test looks at which state is chosen and not
    // at the pose.
    machine[1].second = Array{state("Closed", clipRef("Closed")), state("Open", clipRef("Closed")),
                              state("Fault", clipRef("Opening"))};
    Array ts = *machine[3].second.asArray();
    ts.push_back(transition("any", "Fault", "Fault", true));
    machine[3].second = ts;
    vz::Animator& a = declare(machine);
    viewer.step(0.1f);

    a.SetBool("IsOn", true);
    // Both conditions now hold, but a step takes one transition. The first in the list wins, and
    // the "any" transition follows on the next step.
    a.SetBool("Fault", true);
    viewer.step(0.1f);
    EXPECT_EQ(a.currentState(), "Open");  // declared first
    viewer.step(0.25f);
    EXPECT_EQ(a.currentState(), "Fault");
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0.25f);
    viewer.step(0.25f);
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0.5f);  // not restarted while the condition holds
}

TEST_F(AnimatorTest, UnknownNamesWriteAnErrorLineAndChangeNothing) {
    vz::Animator& a = declare(doorMachine(0));
    EXPECT_TRUE(a.hasParameter("IsOn"));
    // "Open" is a state and not a parameter; the two kinds of name are looked up separately.
    EXPECT_FALSE(a.hasParameter("Open"));  // the quiet test, for parts that may lack one
    a.SetBool("Open", true);
    EXPECT_FALSE(a.GetBool("Missing"));
    a.Play("Ajar");
    viewer.step(0.1f);
    EXPECT_FALSE(a.GetBool("IsOn"));
    EXPECT_EQ(a.currentState(), "Closed");
    EXPECT_THAT(errors(), ElementsAre("Animator.SetBool: no parameter \"Open\" on \"Car\"",
                                      "Animator.GetBool: no parameter \"Missing\" on \"Car\"",
                                      "Animator.Play: no state \"Ajar\" on \"Car\""));
}

TEST_F(AnimatorTest, TransitionsNamingUnknownStatesOrParametersAreDropped) {
    Members machine = doorMachine(0);
    machine[3].second = Array{
        transition("Closed", "Gone", "IsOn", true), transition("Nowhere", "Open", "IsOn", true),
        transition("Closed", "Open", "Lever", true), transition("Closed", "Open", "IsOn", true)};
    vz::Animator& a = declare(machine);
    // The bad entries are reported while the fields are set up, before any step. The fourth
    // transition is valid and must survive its dropped neighbours.
    EXPECT_EQ(errors().size(), 3u);
    a.SetBool("IsOn", true);
    viewer.step(0.1f);
    EXPECT_EQ(a.currentState(), "Open");
}

TEST_F(AnimatorTest, MissingAndDestroyedTargetsAreSkipped) {
    AnimationClip wide;
    // The bonnet's channel comes last on purpose of the check: it must still play after one target
    // that was never found and one that is destroyed.
    wide.channels = {pitch("Car/Nowhere", {0, 1}, {0, 90}), move("Car/Door", {5, 0, 0}),
                     pitch("Car/Bonnet", {0, 1}, {0, 90})};
    clips.clips["Wide"] = &wide;
    vz::Animator& a = declare(doorMachine(0.2f, clipRef("Wide")));
    engine().destroy(door);
    viewer.step(0.1f);
    a.SetBool("IsOn", true);
    steps(20, 0.1f);
    EXPECT_EQ(bonnet.localRotation(), pitched(90));
    EXPECT_THAT(errors(), ElementsAre());
}

TEST_F(AnimatorTest, DisabledOrInactiveAnimatorsDoNotEvaluate) {
    for (bool deactivateObject : {false, true}) {
        SCOPED_TRACE(deactivateObject ? "inactive object" : "disabled component");
        vz::Animator& a = declare(doorMachine(0));
        viewer.step(0.1f);
        // The parameter is accepted while the animator is off. It has no effect until evaluation
        // resumes, and then the first step takes the transition.
        a.SetBool("IsOn", true);
        if (deactivateObject) {
            car.setActive(false);
        } else {
            a.setEnabled(false);
        }
        viewer.step(0.5f);
        EXPECT_EQ(a.currentState(), "Closed");
        EXPECT_EQ(bonnet.localRotation(), pitched(0));

        // Undoes both ways of switching off, so the same lines serve either case.
        car.setActive(true);
        a.setEnabled(true);
        viewer.step(0.5f);
        EXPECT_EQ(a.currentState(), "Open");
        // Removing the animator leaves the car free for the next round, which declares a new one
        // on it.
        car.destroyComponent(a);
        viewer.step(0.1f);
    }
}

TEST_F(AnimatorTest, TimeScaleAnimatorSpeedAndStateSpeedMultiply) {
    Members machine = doorMachine(0);
    machine[1].second =
        Array{state("Closed", clipRef("Closed")), state("Open", clipRef("Opening"), 0.5f)};
    machine.push_back({"speed", 3});
    vz::Animator& a = declare(machine);
    engine().time().timeScale = 0.5f;
    a.SetBool("IsOn", true);
    viewer.step(0.4f);
    // 0.4 s x 0.5 time scale x 3 animator speed x 0.5 state speed is 0.6 x 0.5 = 0.3 s of a
    // one-second clip.
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0.3f);
}

TEST_F(AnimatorTest, BuiltInCodeALoopingStateWrapsItsClip) {
    vz::Animator& a = car.addComponent<vz::Animator>();
    a.states = {{"Spin", &opening, 1, true}};
    // The states were assigned after the component was added, so it has to be told to take them up
    // before the first step.
    a.rebind();
    steps(5, 0.25f);
    // Normalized time keeps counting through loops, while the pose uses the part after the last
    // full turn: 1.25 samples the clip at 0.25, which is 22.5 degrees.
    EXPECT_FLOAT_EQ(a.normalizedTime(), 1.25f);
    EXPECT_EQ(bonnet.localRotation(), pitched(22.5f));
    // Playing the current state starts it over. Without that, the next half second would reach
    // 1.75 and sample 67.5 degrees instead of 45.
    a.Play("Spin");
    viewer.step(0.5f);
    EXPECT_EQ(bonnet.localRotation(), pitched(45));
}

TEST_F(AnimatorTest, MalformedDeclarationsAreFieldErrors) {
    struct Case {
        const char* field;
        Value value;
        const char* message;
    };
    // Each message must name the place of the fault, down to the index inside a nested list. The
    // misspelt "defualt" is the input under test, and correcting it would make that entry valid.
    const Case cases[] = {
        {"states", Members{}, "expected an array"},
        {"states", Array{Members{{"clip", nullptr}}}, "[0]: missing \"name\""},
        {"states", Array{Members{{"name", "A"}, {"loop", 1}}}, "[0]: \"loop\": expected a boolean"},
        {"parameters", Array{Members{{"name", "IsOn"}, {"defualt", true}}},
         "[0]: unknown member \"defualt\""},
        {"parameters", Array{"IsOn"}, "[0]: expected an object, got text"},
        {"transitions", Array{Members{{"from", "A"}, {"to", "B"}, {"duration", -1}}},
         "[0]: \"duration\": expected 0 or more seconds"},
        {"transitions",
         Array{
             Members{{"from", "A"}, {"to", "B"}, {"conditions", Array{Members{{"value", true}}}}}},
         "[0]: \"conditions\": [0]: missing \"parameter\""},
    };
    vz::Animator& a = declare({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const vz::FieldBinding* binding = a.typeInfo().field(c.field);
        ASSERT_NE(binding, nullptr);
        try {
            binding->set(a, c.value, clips);
            // Reached when the bad value was taken without an exception. The failure is not fatal,
            // so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const vz::FieldError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
    }
}

}  // namespace
