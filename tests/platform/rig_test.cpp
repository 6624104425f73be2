/*
 * Steps virtual cameras, a brain and aim axes frame by frame and checks which camera is live, what
 * the main camera shows while blending, and how input turns an axis. The fixture puts a camera and
 * a brain on one object and logs each activation as "in<-out". Tests add virtual cameras with a
 * priority and a position, call frame() and read the result from the main camera. A change such as
 * a raise is picked up in the next step, so a frame() has to stand between a change and its check.
 */
#include "platform/rig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/input.h"
#include "support/core_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using vztest::CoreTest;

class RigTest : public CoreTest {
  protected:
    // The object is made by its member initializer before this body runs, so both components can
    // be added to it here.
    RigTest() {
        camera = &mainCamera.addComponent<vz::Camera>();
        brain = &mainCamera.addComponent<vz::CameraBrain>();
        // The main camera object owns this listener, so destroying that object also ends the
        // logging.
        brain->addActivatedListener(mainCamera,
                                    [this](vz::VirtualCamera* in, vz::VirtualCamera* out) {
                                        events.push_back(name(in) + "<-" + name(out));
                                    });
    }
    // Null is a normal argument: the first activation has no outgoing camera and is logged as
    // "B<-none".
    static std::string name(const vz::VirtualCamera* c) { return c ? c->object().name() : "none"; }
    // The camera takes part from its creation, so among equal priorities the one made last wins
    // unless another is raised. Priority and position are set before the next step and thus count
    // from its first update.
    vz::VirtualCamera& vcam(const std::string& n, int priority, vz::Vec3 at = {}) {
        auto& c = make(n).addComponent<vz::VirtualCamera>();
        c.priority = priority;
        c.object().setPosition(at);
        return c;
    }
    std::string live() { return name(brain->liveCamera()); }
    // The default step of half a second is a quarter of a 2 s blend, which the positions expected
    // below rely on.
    void frame(float dt = 0.5f) { viewer.step(dt); }

    vz::Object& mainCamera = make("MainCamera");
    // Both components belong to mainCamera; the pointers must not be used once that object has
    // been destroyed.
    vz::Camera* camera;
    vz::CameraBrain* brain;
    std::vector<std::string> events;
};

TEST_F(RigTest, HighestPriorityIsLiveAndTheLastRaisedWinsTies) {
    auto& a = vcam("A", 10);
    auto& b = vcam("B", 10);
    auto& c = vcam("C", 5);
    frame();
    EXPECT_EQ(live(), "B");  // enabled last
    a.raiseToTop();
    EXPECT_EQ(live(), "B");  // seen in the rig's next update
    frame();
    EXPECT_EQ(live(), "A");
    c.raiseToTop();
    frame();
    EXPECT_EQ(live(), "A");  // raising stays within its priority
    c.priority = 11;
    frame();
    EXPECT_EQ(live(), "C");
    c.setEnabled(false);
    frame();
    EXPECT_EQ(live(), "A");
    // An inactive camera is not chosen even when it was raised last, so A stays live and no event
    // is added.
    b.object().setActive(false);
    b.raiseToTop();
    frame();
    EXPECT_EQ(live(), "A");
    // Only real changes of the live camera are reported: raising C at priority 5 and raising the
    // inactive B leave no entry.
    EXPECT_THAT(events, ElementsAre("B<-none", "A<-B", "C<-A", "A<-C"));
}

TEST_F(RigTest, TheMainCameraShowsTheLiveCameraAndBlendsToTheNext) {
    brain->blendTime = 2;
    brain->blendCurve = vz::Curve::linear01();
    auto& a = vcam("A", 10, {0, 0, 0});
    a.fieldOfView = 40;
    frame();  // the first camera cuts in
    EXPECT_FALSE(brain->isBlending());
    EXPECT_EQ(mainCamera.position(), (vz::Vec3{0, 0, 0}));
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40);

    auto& b = vcam("B", 10, {10, 0, 0});
    b.fieldOfView = 60;
    frame();  // the blend starts where A is
    EXPECT_TRUE(brain->isBlending());
    EXPECT_TRUE(brain->isLive(a));
    EXPECT_TRUE(brain->isLive(b));
    EXPECT_EQ(brain->liveCamera(), &b);
    EXPECT_EQ(mainCamera.position(), (vz::Vec3{0, 0, 0}));
    frame();
    frame();
    // Two steps after the start, 1 s of 2 s has passed; on a linear curve that is half, so x is 5
    // and the field of view is midway between 40 and 60.
    EXPECT_EQ(mainCamera.position(), (vz::Vec3{5, 0, 0}));
    EXPECT_FLOAT_EQ(camera->fieldOfView, 50);
    frame();
    EXPECT_TRUE(brain->isBlending());
    frame();  // 2 s in
    EXPECT_FALSE(brain->isBlending());
    EXPECT_FALSE(brain->isLive(a));
    EXPECT_EQ(mainCamera.position(), (vz::Vec3{10, 0, 0}));
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
}

// Sets neither blendTime nor blendCurve, so it pins the defaults.
TEST_F(RigTest, ADefaultBlendEasesInAndOutOverTwoSeconds) {
    vcam("A", 10, {0, 0, 0});
    frame();
    vcam("B", 10, {10, 0, 0});
    frame();
    frame(0.2f);
    EXPECT_LT(mainCamera.position().x, 1);  // slow start: linear would be at 1
    // Now 0.2 + 0.8 = 1 s has passed, the middle of the blend, where an ease that is the same in
    // and out gives half of the way.
    frame(0.8f);
    EXPECT_NEAR(mainCamera.position().x, 5, 1e-4);
    frame(1);
    EXPECT_FALSE(brain->isBlending());
}

// Each blend runs on its own clock, and a new one starts from the moving result of the one before.
// A camera stops being live only when the blend that covers it has ended.
TEST_F(RigTest, AnInterruptedBlendKeepsEveryCameraLiveUntilTheLastHasBlendedIn) {
    brain->blendCurve = vz::Curve::linear01();
    auto& a = vcam("A", 10, {0, 0, 0});
    frame();
    auto& b = vcam("B", 10, {10, 0, 0});
    frame();  // the blend to B starts
    auto& c = vcam("C", 10, {0, 10, 0});
    frame();  // and is a quarter of the way when the one to C starts
    EXPECT_TRUE(brain->isLive(a));
    EXPECT_TRUE(brain->isLive(b));
    EXPECT_TRUE(brain->isLive(c));
    EXPECT_EQ(mainCamera.position(), (vz::Vec3{2.5f, 0, 0}));
    frame();
    frame();
    frame();  // the blend to B is done, the one to C three quarters
    EXPECT_FALSE(brain->isLive(a));
    EXPECT_TRUE(brain->isLive(b));
    // The blend to B has ended at (10, 0, 0); three quarters from there to C at (0, 10, 0) gives x
    // = 10 - 7.5 and y = 7.5.
    EXPECT_EQ(mainCamera.position(), (vz::Vec3{2.5f, 7.5f, 0}));
    frame();
    EXPECT_FALSE(brain->isBlending());
    EXPECT_EQ(mainCamera.position(), (vz::Vec3{0, 10, 0}));
}

// The 200 frames cover 2 s of a 1000 s blend, so none ends by running out of time while switches
// keep starting new ones. The last index, 199, is odd, so A is raised last and must be live.
TEST_F(RigTest, CameraSwitchesEveryFrameKeepTheBlendBounded) {
    brain->blendTime = 1000;
    auto& a = vcam("A", 10, {0, 0, 0});
    auto& b = vcam("B", 10, {10, 0, 0});
    for (int i = 0; i < 200; ++i) {
        (i % 2 ? a : b).raiseToTop();
        frame(0.01f);
    }
    EXPECT_TRUE(brain->isBlending());
    EXPECT_TRUE(brain->isLive(a));
    EXPECT_EQ(brain->liveCamera(), &a);
}

TEST_F(RigTest, AZeroBlendTimeCutsAndADestroyedCameraLeavesTheViewWhereItWas) {
    brain->blendTime = 0;
    auto& a = vcam("A", 10, {1, 0, 0});
    frame();
    auto& b = vcam("B", 20, {2, 0, 0});
    frame();
    EXPECT_FALSE(brain->isBlending());
    EXPECT_EQ(mainCamera.position(), (vz::Vec3{2, 0, 0}));
    // Set before B goes, so that falling back to A is a blend and not a cut.
    brain->blendTime = 2;
    engine().destroy(b.object());
    frame();                           // going: no longer chosen; gone at the end of this frame
    EXPECT_TRUE(brain->isBlending());  // from where B was shown
    EXPECT_EQ(mainCamera.position(), (vz::Vec3{2, 0, 0}));
    EXPECT_EQ(brain->liveCamera(), &a);
    // With no camera left to choose, the live camera becomes null and the running blend is dropped
    // without an error.
    engine().destroy(a.object());
    frame();
    frame();
    EXPECT_EQ(brain->liveCamera(), nullptr);
    EXPECT_FALSE(brain->isBlending());
    EXPECT_TRUE(errors().empty());
}

// The followed position is the target's minus the forward direction times the distance: looking
// along +X from 4 away gives x = 1 - 4 = -3, with y and z those of the target.
TEST_F(RigTest, AFollowingCameraOrbitsItsTargetAtItsDistance) {
    vz::Object& target = make("Target");
    target.setPosition({1, 2, 3});
    auto& c = vcam("A", 10, {50, 50, 50});
    c.follow = &target;
    c.distance = 4;
    c.pan.value = 90;  // looking along +X
    // Without input axes nothing but the test sets the angles.
    c.pan.inputAxis = c.tilt.inputAxis = "";
    EXPECT_TRUE(c.hasFraming());
    frame();
    EXPECT_EQ(mainCamera.position(), (vz::Vec3{-3, 2, 3}));
    EXPECT_EQ(mainCamera.forward(), (vz::Vec3{1, 0, 0}));
    // With only a target to look at, the camera shows from its own position again and just turns;
    // following has not lost the position given at creation.
    c.follow = nullptr;
    c.lookAt = &target;
    frame();
    EXPECT_EQ(mainCamera.position(), (vz::Vec3{50, 50, 50}));
    EXPECT_EQ(mainCamera.forward(), ((vz::Vec3{1, 2, 3} - vz::Vec3{50, 50, 50}).normalized()));
}

TEST_F(RigTest, ListenersAreDroppedWithTheirOwnerAndAFailingOneIsLogged) {
    vz::Object& owner = make("Owner");
    int calls = 0;
    // One owner may hold several listeners: the counter below still rises once although the second
    // one throws.
    brain->addActivatedListener(owner, [&](vz::VirtualCamera*, vz::VirtualCamera*) { ++calls; });
    brain->addActivatedListener(owner, [](vz::VirtualCamera*, vz::VirtualCamera*) {
        throw vz::MissingReference("no zoom");
    });
    vcam("A", 10);
    frame();
    EXPECT_EQ(calls, 1);
    EXPECT_THAT(errors(), ElementsAre(HasSubstr("no zoom")));
    // Destruction takes effect at the end of the frame, so one step runs before B is activated.
    engine().destroy(owner);
    frame();
    vcam("B", 10);
    frame();
    EXPECT_EQ(calls, 1);
    EXPECT_THAT(events, ElementsAre("A<-none", "B<-A"));
}

// Adds a live camera whose pan can be driven by setting drag, through a provider that answers 0
// for axes other than "Drag".
class AimTest : public RigTest {
  protected:
    AimTest() {
        // Leaves pan as the one axis of this camera that reads input.
        cam.tilt.inputAxis = "";
        engine().rig().addAxisInput(
            mainCamera, [this](std::string_view axis) { return axis == "Drag" ? drag : 0.0f; });
    }
    vz::VirtualCamera& cam = vcam("A", 10);
    float drag = 0;
};

TEST_F(AimTest, AxesTurnByInputTimesSpeedWithinTheirRange) {
    struct Case {
        const char* name;
        vz::AimAxis axis;
        float start, drag, value;
    };
    // Axis members in order: input axis, invert, min, max, wrap. An input of 2 turns by 10
    // although frame() steps half a second, so the frame's length does not scale it. Clamping cuts
    // 25 + 10 to 30; wrapping turns 175 + 10 = 185 into -175. The last case has no input, yet 360
    // is still brought back into range as 0.
    const Case cases[] = {
        {"speed", {"Drag", false, -180, 180, false}, 10, 2, 20},  // 2 × 300 / 60
        {"inverted", {"Drag", true, -180, 180, false}, 10, 2, 0},
        {"clamped high", {"Drag", false, -20, 30, false}, 25, 2, 30},
        {"clamped low", {"Drag", true, -20, 30, false}, -15, 2, -20},
        {"wraps past the top", {"Drag", false, -180, 180, true}, 175, 2, -175},
        {"wraps past the bottom", {"Drag", true, -180, 180, true}, -175, 2, 175},
        {"no input axis", {"", false, -180, 180, false}, 10, 2, 10},
        {"other axis", {"Other", false, -180, 180, false}, 10, 2, 10},
        {"tweened out of range", {"Drag", false, -180, 180, true}, 360, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cam.pan = c.axis;
        // Has to follow the assignment above, which replaces the whole axis including its value.
        cam.pan.value = c.start;
        drag = c.drag;
        frame();
        EXPECT_NEAR(cam.pan.value, c.value, 1e-4);
        // The input value carries the sign of invert but not the speed, and is 0 for an axis the
        // provider does not answer.
        EXPECT_FLOAT_EQ(cam.pan.inputValue(),
                        c.axis.inputAxis == "Drag" ? (c.axis.invert ? -c.drag : c.drag) : 0);
    }
}

TEST_F(AimTest, OnlyCamerasInUseReadInputAndADragIsSeenUntilItStops) {
    cam.pan = {"Drag", false, -180, 180, true};
    // Its lower priority keeps it out of use, so the same drag must leave its pan at 0.
    auto& standby = vcam("B", 5);
    standby.pan = {"Drag", false, -180, 180, true};
    drag = 1;
    frame();
    EXPECT_TRUE(cam.dragging());
    EXPECT_FLOAT_EQ(cam.pan.value, 5);
    EXPECT_FALSE(standby.dragging());
    EXPECT_FLOAT_EQ(standby.pan.value, 0);
    drag = 0;
    frame();
    EXPECT_FALSE(cam.dragging());
}

TEST_F(AimTest, TheLastAddedLiveProviderAnswersAndTheInputAxesAreTheDefault) {
    cam.pan = {"Mouse X", false, -180, 180, true};
    vz::Object& rotate = make("Rotate");
    engine().rig().addAxisInput(rotate, [](std::string_view) { return 3.0f; });
    frame();
    // The newer provider wins over the fixture's: 3 × 300 / 60 = 15.
    EXPECT_FLOAT_EQ(cam.pan.value, 15);
    EXPECT_FLOAT_EQ(engine().rig().axisInput("Mouse X"), 3);
    engine().destroy(rotate);
    frame();
    EXPECT_FLOAT_EQ(engine().rig().axisInput("Drag"), 0);  // back to the fixture's provider
    // Takes the fixture's provider along, leaving the input's own axes to answer: the mouse move
    // of 20 reads as 2. The camera and brain pointers are not usable after the step.
    engine().destroy(mainCamera);
    frame();
    engine().input().mouseMove({0, 0});
    engine().input().mouseMove({20, 0});
    frame();
    EXPECT_FLOAT_EQ(engine().rig().axisInput("Mouse X"), 2);
}

// A scene whose rotator adds a provider, closed and opened again with no camera reading an axis
// in between, as a host loading scenes one after another does.
TEST_F(RigTest, ProvidersOfGoneOwnersDoNotPileUpWhenNothingReadsAnAxis) {
    for (int load = 0; load < 100; ++load) {
        vz::Object& rotate = make("Rotate");
        engine().rig().addAxisInput(rotate, [](std::string_view) { return 1.0f; });
        frame();
        engine().destroy(rotate);
        frame();
    }
    // The last provider is still counted although its owner is gone, while the 99 before it are
    // not. Reading an axis below removes it, hence the 0 that follows.
    EXPECT_EQ(engine().rig().axisInputCount(), 1u);
    EXPECT_FLOAT_EQ(engine().rig().axisInput("Mouse X"), 0);  // the input's axis again
    EXPECT_EQ(engine().rig().axisInputCount(), 0u);
}

TEST_F(AimTest, PackagesSetAxesMemberByMember) {
    set(cam, "pan",
        vz::Value::Members{{"value", 12},
                           {"maxSpeed", 2},
                           {"inputAxis", ""},
                           {"invert", true},
                           {"min", -5},
                           {"max", 60},
                           {"wrap", false}});
    EXPECT_FLOAT_EQ(cam.pan.value, 12);
    EXPECT_FLOAT_EQ(cam.pan.maxSpeed, 2);
    EXPECT_EQ(cam.pan.inputAxis, "");
    EXPECT_TRUE(cam.pan.invert);
    EXPECT_FLOAT_EQ(cam.pan.max, 60);
    set(cam, "tilt", vz::Value::Members{{"value", 3}});
    EXPECT_FLOAT_EQ(cam.tilt.value, 3);
    EXPECT_FLOAT_EQ(cam.tilt.min, -70);  // members left out keep their values
    const vz::FieldBinding* pan = cam.typeInfo().field("pan");
    // An unknown member, text where a number belongs and a bare number for the whole axis are each
    // refused.
    EXPECT_THROW(pan->set(cam, vz::Value::Members{{"speed", 1}}, context), vz::FieldError);
    EXPECT_THROW(pan->set(cam, vz::Value::Members{{"value", "x"}}, context), vz::FieldError);
    EXPECT_THROW(pan->set(cam, 5, context), vz::FieldError);
    EXPECT_FLOAT_EQ(cam.pan.value, 12);  // a bad value changes nothing
}

}  // namespace
