/*
 * Tests the roof window, top cover, foot step, wheels and door handles through the component's
 * public calls. The window and the cover share state: an open cover delays the opening window, and
 * each has a moving flag that drops further toggles until its delay ends. The tests therefore step
 * exact half-second frames and compare three things: the open flags, the moving flags and the IsOn
 * parameter that the state machines really received. A second fixture adds a first-generation
 * surface, from which the foot step reads the door state.
 */
#include "mechanics/VZAPP_AnimationControl.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "host/APIControl.h"
#include "mechanics/CarPhysicsOpeation.h"
#include "mechanics/HandlePos.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "support/core_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using Vz::vzapp::VZAPP_AnimationControl;

// Half-second frames count the delays exactly. A call made between frames counts the last
// frame's time toward its delays, as the engine's delayed actions do.
constexpr float kFrame = 0.5f;

// State machines with an "IsOn" parameter for the roof window, top cover, foot step and wheels,
// two door handles, and the component bound to them by field name as a package binds it. The
// first frame, which looks up the first-generation surface, has run when a test begins.
class VZAPP_AnimationControlTest : public vztest::CoreTest {
  protected:
    VZAPP_AnimationControlTest() {
        bind("AC_RVBTopWindow", window);
        bind("RVB_TopCover", cover);
        bind("AC_KTAFootSetp", step);
        bind("KTA_Wheels", wheels);
        for (const char* name : {"HandleL", "HandleR"}) {
            auto& handle = make(name).addComponent<HandlePos>();
            handle.Targetpos = {0, 0, 1};
            handle.Motopos = {0, 0, 0};
        }
        set(control, "KTAHandles",
            vz::Value::Array{vztest::nodeRef("HandleL"), vztest::nodeRef("HandleR")});
    }
    // The frame runs here and not in the constructor, so that a derived fixture's constructor can
    // still add objects that start-up must find.
    void SetUp() override { viewer.step(kFrame); }

    vz::Animator& machine(const char* name) {
        auto& a = make(name).addComponent<vz::Animator>();
        a.parameters = {{"IsOn", false}};
        a.rebind();
        return a;
    }
    // The reference goes by object name, so the machines' names must be unique in the scene.
    void bind(const char* field, vz::Animator& a) {
        set(control, field, vztest::nodeRef(a.object().name()));
    }
    // Steps whole frames and rounds up: 5 seconds is 10 frames, 0.5 is one. The sum is exact
    // because 0.5 has an exact binary form.
    void advance(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) viewer.step(kFrame);
    }
    static bool isOn(const vz::Animator& a) { return a.GetBool("IsOn"); }
    vz::Vec3 handlePosition(const char* name) { return scene.find(name)->localPosition(); }

    vz::Animator& window = machine("TopWindow");
    vz::Animator& cover = machine("TopCover");
    vz::Animator& step = machine("FootStep");
    vz::Animator& wheels = machine("Wheels");
    VZAPP_AnimationControl& control = make("AC").addComponent<VZAPP_AnimationControl>();
};

TEST_F(VZAPP_AnimationControlTest, WindowFollowsAtOnceWhileTheCoverIsClosedAndLocksForSixSeconds) {
    control.OnClickTopwindow();
    EXPECT_TRUE(control.TopWindowOpen);
    EXPECT_TRUE(isOn(window));
    EXPECT_FALSE(isOn(cover));
    EXPECT_FALSE(control.Topcoverismoing);

    // Five seconds plus the half second credited from the last frame make 5.5, still short of 6,
    // so this toggle is dropped. The next half second reaches 6 and frees the lock.
    advance(5);
    control.OnClickTopwindow();
    EXPECT_TRUE(control.TopWindowOpen);
    EXPECT_TRUE(isOn(window));

    advance(0.5f);
    EXPECT_FALSE(control.TopWindowismoving);
    control.OnClickTopwindow();
    EXPECT_FALSE(control.TopWindowOpen);
    EXPECT_FALSE(isOn(window));
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(VZAPP_AnimationControlTest, OpeningUnderAnOpenCoverClosesItFirstAndOpensTenSecondsLater) {
    control.OnclickTopCover();
    // Waits out the cover's own lock first; a cover that is still moving would refuse to close
    // below.
    advance(10);
    ASSERT_TRUE(control.TopcoverOpen);
    ASSERT_FALSE(control.Topcoverismoing);

    control.OnClickTopwindow();
    EXPECT_FALSE(control.TopcoverOpen);
    EXPECT_FALSE(isOn(cover));
    EXPECT_TRUE(control.Topcoverismoing);
    EXPECT_TRUE(control.TopWindowOpen);
    // With the credited half second this is 9.5 of the 10 seconds, so the window must still be
    // shut; one more frame opens it.
    advance(9);
    EXPECT_FALSE(isOn(window));
    advance(0.5f);
    EXPECT_TRUE(isOn(window));
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(VZAPP_AnimationControlTest, TheDelayedWindowTakesTheFlagItFindsThen) {
    // Setting the flag directly gives an open cover without taking its lock or waiting for it.
    control.TopcoverOpen = true;
    control.OnClickTopwindow();
    // The second call clears the flag while the delayed opening is pending. The delay is not
    // cancelled; it runs and writes the false it then finds.
    control.OnClickTopwindow(false);
    advance(10);
    EXPECT_FALSE(isOn(window));
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(VZAPP_AnimationControlTest, ABusyCoverStaysOpenButTheWindowStillOpensLater) {
    control.OnclickTopCover();
    ASSERT_TRUE(control.Topcoverismoing);
    // The cover is locked, so its closing is dropped, but the window's delay is started regardless
    // of that.
    control.OnClickTopwindow();
    EXPECT_TRUE(control.TopcoverOpen);
    EXPECT_TRUE(isOn(cover));
    advance(10);
    EXPECT_TRUE(isOn(window));
}

TEST_F(VZAPP_AnimationControlTest, ClosingUnderAnOpenCoverOnlyClearsTheFlag) {
    control.TopcoverOpen = true;
    // Setting a value drives the window at once despite the open cover and takes no lock, so the
    // toggle after it is accepted. That toggle clears the flag but leaves the state machine on,
    // even after 10 seconds.
    control.OnClickTopwindow(true);
    control.OnClickTopwindow();
    EXPECT_FALSE(control.TopWindowOpen);
    EXPECT_TRUE(isOn(window));
    EXPECT_FALSE(control.Topcoverismoing);
    advance(10);
    EXPECT_TRUE(isOn(window));
}

TEST_F(VZAPP_AnimationControlTest, CoverTogglesAreDroppedForTenSeconds) {
    control.OnclickTopCover();
    EXPECT_TRUE(isOn(cover));
    // 9.5 seconds have counted, so the toggle is dropped without being queued; at 10 the next one
    // closes the cover.
    advance(9);
    control.OnclickTopCover();
    EXPECT_TRUE(control.TopcoverOpen);
    advance(0.5f);
    control.OnclickTopCover();
    EXPECT_FALSE(control.TopcoverOpen);
    EXPECT_FALSE(isOn(cover));
}

TEST_F(VZAPP_AnimationControlTest, SettingTheWindowIgnoresAndLeavesTheLock) {
    control.OnClickTopwindow();
    control.OnClickTopwindow(false);
    EXPECT_FALSE(control.TopWindowOpen);
    EXPECT_FALSE(isOn(window));
    EXPECT_TRUE(control.TopWindowismoving);

    advance(6);
    // Setting takes no lock of its own, so the toggle right after it gets through and closes the
    // window.
    control.OnClickTopwindow(true);
    EXPECT_FALSE(control.TopWindowismoving);
    control.OnClickTopwindow();
    EXPECT_FALSE(control.TopWindowOpen);
}

TEST_F(VZAPP_AnimationControlTest, AMissingWindowAbortsAfterTheFlagAndLock) {
    control.AC_RVBTopWindow.reset();
    // guard() returns false because the call aborts at the unset reference. The flag, the lock and
    // its timed release come before that point, so the lock still ends after its six seconds.
    EXPECT_FALSE(engine().guard("toggle", [&] { control.OnClickTopwindow(); }));
    EXPECT_TRUE(control.TopWindowOpen);
    EXPECT_TRUE(control.TopWindowismoving);
    advance(6);
    EXPECT_FALSE(control.TopWindowismoving);
}

TEST_F(VZAPP_AnimationControlTest, AWindowGoneBeforeTheDelayedOpenIsLoggedOnly) {
    control.TopcoverOpen = true;
    control.OnClickTopwindow();
    // Destroyed between the toggle and the delayed write, so the failure arises inside the routine
    // and reaches the log, not the caller. The cover had already closed by then.
    engine().destroy(window.object());
    advance(10);
    EXPECT_THAT(errors(), ElementsAre(HasSubstr("VZAPP_AnimationControl routine")));
    EXPECT_FALSE(control.TopcoverOpen);
}

TEST_F(VZAPP_AnimationControlTest, WheelSpinFollowsTheArgument) {
    control.SetWheelRotation(true);
    EXPECT_TRUE(isOn(wheels));
    control.SetWheelRotation(false);
    EXPECT_FALSE(isOn(wheels));
    control.KTA_Wheels.reset();
    EXPECT_FALSE(engine().guard("wheels", [&] { control.SetWheelRotation(true); }));
}

TEST_F(VZAPP_AnimationControlTest, HandlesPopOutAndGoHomeInOneSecond) {
    control.DoHandle(true);
    advance(1);
    EXPECT_EQ(handlePosition("HandleL"), (vz::Vec3{0, 0, 1}));
    EXPECT_EQ(handlePosition("HandleR"), (vz::Vec3{0, 0, 1}));
    control.DoHandle(false);
    advance(1);
    EXPECT_EQ(handlePosition("HandleL"), vz::Vec3::zero());
    EXPECT_EQ(handlePosition("HandleR"), vz::Vec3::zero());
}

TEST_F(VZAPP_AnimationControlTest, AnEmptyHandleSlotStopsTheLaterOnes) {
    // The list becomes HandleL, null, HandleR. The loop aborts at the null, after HandleL's move
    // has started, and that move still runs to its end.
    control.KTAHandles.insert(control.KTAHandles.begin() + 1, nullptr);
    EXPECT_FALSE(engine().guard("handles", [&] { control.DoHandle(true); }));
    advance(1);
    EXPECT_EQ(handlePosition("HandleL"), (vz::Vec3{0, 0, 1}));
    EXPECT_EQ(handlePosition("HandleR"), vz::Vec3::zero());
}

// Without first-generation mechanics the door state cannot be read: the foot step is abandoned
// with a log line and the handle moves of a door command still run.
TEST_F(VZAPP_AnimationControlTest, AnUnreadableDoorStateStopsOnlyTheFootStep) {
    control.OnClickFootStep(true);
    control.DoHandle(true);
    advance(1);
    EXPECT_TRUE(control.FootStepOpen);
    EXPECT_FALSE(isOn(step));
    EXPECT_EQ(handlePosition("HandleL"), (vz::Vec3{0, 0, 1}));
    EXPECT_THAT(errors(),
                ElementsAre(HasSubstr("VZAPP_AnimationControl.OnClickFootStep: API is unset")));
}

TEST_F(VZAPP_AnimationControlTest, WithoutAFootStepOnlyTheValueIsKept) {
    control.AC_KTAFootSetp.reset();
    // Passing a value stores it and returns quietly when there is no foot step; the toggle without
    // an argument logs an error instead.
    control.OnClickFootStep(true);
    EXPECT_TRUE(control.FootStepOpen);
    EXPECT_THAT(errors(), IsEmpty());
    control.OnClickFootStep();
    EXPECT_THAT(errors(), ElementsAre(HasSubstr("VZAPP_AnimationControl.OnClickFootStep")));
}

// A tagged first-generation surface is found before the first frame.
class WithFirstGenerationSurface : public VZAPP_AnimationControlTest {
  protected:
    // Runs after the base constructor but before SetUp steps the first frame, which is when the
    // component looks for the tag.
    WithFirstGenerationSurface() {
        vz::Object& surface = make("API");
        surface.setTag("APIcontrol");
        api = &surface.addComponent<APIControl>();
    }
    APIControl* api = nullptr;
};

TEST_F(WithFirstGenerationSurface, TakesTheTaggedSurfaceButStillLacksItsMechanics) {
    // The surface was found but its CPO is unset, so the failure moves one link further along than
    // in the test without a surface.
    EXPECT_EQ(control.API.get(), api);
    const size_t before = errors().size();  // the surface's own start-up may have failed
    control.OnClickFootStep(false);
    EXPECT_FALSE(control.FootStepOpen);
    EXPECT_THAT(errors(), SizeIs(before + 1));
    EXPECT_THAT(errors().back(), HasSubstr("APIControl.CPO is unset"));
}

// The foot step follows the first-generation doors, whatever the second generation passes.
TEST_F(WithFirstGenerationSurface, TheFootStepFollowsTheFirstGenerationDoors) {
    auto& cpo = make("CarPhysics").addComponent<CarPhysicsOpeation>();
    api->CPO = &cpo;
    // The argument is the opposite of the door on purpose. With the door open and false passed,
    // FootStepOpen becomes false while the state machine turns on, which shows that the two take
    // their values from different sources.
    for (bool door : {true, false}) {
        cpo.rightRearDoor = door;
        control.OnClickFootStep(!door);
        EXPECT_EQ(control.FootStepOpen, !door);
        EXPECT_EQ(isOn(step), door);
    }
}

}  // namespace
