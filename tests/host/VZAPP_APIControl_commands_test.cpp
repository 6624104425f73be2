// The surface's vehicle and outside-camera commands reaching the mechanics, the animator parts
// and the view rig.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "appearance/vzapp/MatSwitchDetail.h"
#include "camera/VZAPP_CamRigTransitions.h"
#include "host/VZAPP_APIControl.h"
#include "mechanics/CarPhysicsFixture.h"
#include "mechanics/HandlePos.h"
#include "mechanics/VZAPP_AnimationControl.h"
#include "platform/rig.h"
#include "support/surface_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::StartsWith;
using Vz::vzapp::VZAPP_AnimationControl;
using Vz::vzapp::VZAPP_APIControl;
using Vz::vzapp::VZAPP_CamRigTransitions;
using vztest::expectNear;

// Local position of a door handle while a door is open; with all doors shut it is back at the
// origin.
constexpr vz::Vec3 kHandleOut{0, 0, 0.025f};
// Local Euler angles of the two open flaps. The signs differ, so a command that reached the wrong
// flap or used the other flap's angle would fail the pose check.
constexpr vz::Vec3 kFuelOpen{0, 30, 0};
constexpr vz::Vec3 kChargeOpen{0, -30, 0};

// The mechanics of the car fixture, the surface on "APIControl" with a material switcher, the
// animator parts with two door handles, and an outside view "View1" whose aim the side cameras
// of the transitions component can turn. Start-up has run.
class SurfaceCommandsTest : public vztest::CarPhysicsTest {
  protected:
    SurfaceCommandsTest() {
        // Everything is created and linked within one build() call because the surface takes its
        // links at start-up; TheTurnSpeedBelongsToTheAimTakenAtStartUp shows that a camera
        // assigned later is not picked up.
        engine().build([&] {
            cpo.leftchargeRoateVector3 = kFuelOpen;
            cpo.chargeRoateVector3 = kChargeOpen;
            for (const char* name : {"PedalA", "PedalB"}) {
                vz::Object& pedal = make(name, &car);
                // Hidden at first, so that the first code that shows the pedals has a visible
                // effect.
                pedal.setActive(false);
                cpo.KTAPedal.push_back(&pedal);
            }
            control = &make("AnimationControl").addComponent<VZAPP_AnimationControl>();
            for (const char* name : {"HandleLF", "HandleRF"}) {
                auto& handle = make(name).addComponent<HandlePos>();
                handle.Targetpos = kHandleOut;
                control->KTAHandles.push_back(&handle);
            }
            vz::Object& rig = make("CameraRig");
            // Pan 20 and tilt 12 are the resting aim: a test that expects these numbers expects
            // that the view did not turn.
            view = &vcam("View1", rig, 20, 12);
            view->follow = &make("LookTarget");
            // Differs from the pan's 300, so that a turn speed written to the wrong axis would be
            // noticed.
            view->tilt.maxSpeed = 200;
            transitions = &rig.addComponent<VZAPP_CamRigTransitions>();
            // The order matters: first the view to turn, then the aim for the left rear door (pan
            // 110, tilt 8), then the one for the right rear door (pan -110, tilt 4).
            transitions->virtualCameras = {view, &vcam("TransitionCam1", rig, 110, 8),
                                           &vcam("TransitionCam2", rig, -110, 4)};
            api = &make("APIControl").addComponent<VZAPP_APIControl>();
            api->MS =
                &vztest::buildMatSwitch<Vz::vzapp::MatSwitch, Vz::vzapp::MatSwitchDetail>(scene);
            api->CPO = &cpo;
            api->AC = control;
            api->mainVcam = view;
        });
        viewer.step(vztest::kFrame);
    }

    vz::VirtualCamera& vcam(const char* name, vz::Object& rig, float pan, float tilt) {
        auto& c = make(name, &rig).addComponent<vz::VirtualCamera>();
        c.priority = 0;
        c.pan.value = pan;
        c.tilt.value = tilt;
        return c;
    }
    // The error lines the command wrote; the time it takes then runs on.
    std::vector<std::string> command(const std::string& op, const std::string& text,
                                     float seconds = 4) {
        // errors() grows over the whole test, so the count taken beforehand marks where this
        // command's lines begin.
        const size_t before = errors().size();
        viewer.send("APIControl", op, text);
        viewer.step(vztest::kFrame);
        // Copied before the time runs on, so an error written during those seconds is not in the
        // result. With seconds at 0 the command gets its one frame of 0.1 s and no more.
        const std::vector<std::string> all = errors();
        run(seconds);
        return {all.begin() + long(before), all.end()};
    }
    // Every pose a vehicle command can change, by part; rotations as signed angles.
    std::map<std::string, vz::Vec3> poses() const {
        std::map<std::string, vz::Vec3> out;
        const auto add = [&](const std::string& part, const vz::Object& o) {
            const vz::Vec3 e = o.localEulerAngles();
            out[part + ".position"] = o.localPosition();
            // signedAngle turns an angle such as 330 into -30, the form in which the expected
            // values are written, and keeps a part near zero from seeming to jump by a whole turn.
            out[part + ".rotation"] = {vztest::signedAngle(e.x), vztest::signedAngle(e.y),
                                       vztest::signedAngle(e.z)};
        };
        // Doors and windows are numbered differently: door1 is the right front and door2 the left
        // rear, while window1 is the left rear and window2 the right front.
        for (size_t i = 0; i < 4; ++i) {
            add("door" + std::to_string(i), *doors[i]);
            add("window" + std::to_string(i), *windows[i]);
        }
        for (size_t i = 0; i < 2; ++i) add("shade" + std::to_string(i), *shades[i]);
        // ControlGasDoor moves cpo.leftCharge and ControlChargeDoor moves cpo.rightCharge.
        add("fuelFlap", *cpo.leftCharge);
        add("chargeFlap", *cpo.rightCharge);
        return out;
    }
    // The poses that differ, by key.
    static std::map<std::string, vz::Vec3> changed(const std::map<std::string, vz::Vec3>& a,
                                                   const std::map<std::string, vz::Vec3>& b) {
        // Both maps must come from poses(), since at() throws on a key that the first one lacks. A
        // squared length of 1e-8 is a difference of 0.0001, for positions and degrees alike;
        // anything smaller counts as rounding.
        std::map<std::string, vz::Vec3> out;
        for (const auto& [key, value] : b)
            if ((value - a.at(key)).sqrMagnitude() > 1e-8f) out[key] = value;
        return out;
    }
    static std::set<std::string> parts(const std::map<std::string, vz::Vec3>& poses) {
        std::set<std::string> out;
        // door2.position and door2.rotation both become door2, so a part that moves and turns at
        // once is counted once.
        for (const auto& [key, value] : poses) out.insert(key.substr(0, key.find('.')));
        return out;
    }

    VZAPP_AnimationControl* control = nullptr;
    VZAPP_CamRigTransitions* transitions = nullptr;
    vz::VirtualCamera* view = nullptr;
    VZAPP_APIControl* api = nullptr;
};

// The order of the rows counts: a row that shuts a door needs the earlier row that opened it, and
// a row that changed nothing would fail, because exactly one part has to differ.
TEST_F(SurfaceCommandsTest, EachVehicleCommandMovesOnlyItsOwnPart) {
    // At 50 percent a window is expected at the midpoint between its two end positions.
    const vz::Vec3 window50 = kWindowUp + (kWindowDown - kWindowUp) * 0.5f;
    // The front doors' Translation commands swing the door as the plain ones do, while those of
    // the rear doors slide it. The right side mirrors the left: the angle about z is -60 instead
    // of 60, and the slide ends at -kMove.z instead of kMove.z.
    const struct {
        const char* op;
        const char* text;
        std::string pose;
        vz::Vec3 value;
    } cases[] = {
        {"ControlLFDoor", "1", "door0.rotation", vz::Vec3{45, 0, 60}},
        {"ControlRFDoorTranslation", "1", "door1.rotation", vz::Vec3{45, 0, -60}},
        {"ControlLRDoor", "1", "door2.rotation", vz::Vec3{45, 0, 60}},
        {"ControlRRDoor", "1", "door3.rotation", vz::Vec3{45, 0, -60}},
        {"ControlLRDoor", "0", "door2.rotation", {0, 0, 0}},
        {"ControlLFDoorTranslation", "0", "door0.rotation", {0, 0, 0}},
        {"ControlRFDoor", "0", "door1.rotation", {0, 0, 0}},
        {"ControlLRDoorTranslation", "1", "door2.position", {kMove.x, 0, kMove.z}},
        {"ControlRRDoorTranslation", "1", "door3.position", {kMove.x, 0, -kMove.z}},
        {"ControlLRDoorTranslation", "0", "door2.position", {0, 0, 0}},
        {"WindowControl", "3", "window2.rotation", {8, 0, 0}},
        {"ControlLFWindow", "50", "window0.position", window50},
        {"ControlLRWindow", "50", "window1.position", window50},
        {"ControlRFWindow", "50", "window2.position", window50},
        {"ControlRRWindow", "50", "window3.position", window50},
        {"ControlLRSunShine", "100", "shade0.position", {0, 1, 0}},
        {"ControlRRSunShine", "50", "shade1.rotation", {0, 0, 40}},
        {"ControlGasDoor", "1", "fuelFlap.rotation", kFuelOpen},
        {"ControlChargeDoor", "1", "chargeFlap.rotation", kChargeOpen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + c.text);
        const auto before = poses();
        // The default four seconds let the motion finish before the pose is read.
        EXPECT_THAT(command(c.op, c.text), IsEmpty());
        const auto after = poses();
        const std::string part = c.pose.substr(0, c.pose.find('.'));
        EXPECT_THAT(parts(changed(before, after)), ElementsAre(part));
        expectNear(after.at(c.pose), c.value, 0.01f);
    }
}

TEST_F(SurfaceCommandsTest, ATextThatIsNoIntegerMovesNothing) {
    // The doors start open so that a closing command would show too.
    for (const char* op : {"ControlLFDoor", "ControlRRDoor", "ControlLRDoorTranslation"})
        command(op, "1");
    const char* ops[] = {"DoorControl",
                         "ControlLFDoor",
                         "ControlRRDoor",
                         "ControlRFDoorTranslation",
                         "ControlLRDoorTranslation",
                         "ControlRRDoorTranslation",
                         "WindowControl",
                         "ControlLFWindow",
                         "ControlRRWindow",
                         "ControlLRSunShine",
                         "ControlRRSunShine",
                         "ControlGasDoor",
                         "ControlChargeDoor"};
    // Taken once the doors are open. The pan is watched as well, because a rear door's Translation
    // command can turn the view.
    const vztest::StateSnapshot state = snapshot().watch("pan", view->pan.value);
    for (const char* op : ops)
        for (const char* text : {"", "x", "1.5", "0x1", "99999999999"}) {
            SCOPED_TRACE(std::string(op) + " \"" + text + "\"");
            // The texts are an empty one, a word, a decimal, a hexadecimal and a number too large
            // for an int. Each must give one error that names the command; 1.5 must not act as 1.
            EXPECT_THAT(command(op, text, 1),
                        ElementsAre(StartsWith("VZAPP_APIControl." + std::string(op) + ": ")));
            // Checked after the extra second, so a motion that started late would show too.
            EXPECT_TRUE(state.unchanged());
        }
}

TEST_F(SurfaceCommandsTest, DoorControlTogglesTheDoorThenFootStepAndHandlesFollowAnyOpenDoor) {
    const auto handles = [&] {
        return std::vector<vz::Vec3>{control->KTAHandles[0]->object().localPosition(),
                                     control->KTAHandles[1]->object().localPosition()};
    };
    // DoorControl takes a door's number, counted from 1, and toggles that door. After 1, 2, 1 the
    // right front door is still open, so the foot step and the handles stay out; the second 2
    // shuts the last door and takes them back. 7 matches no door and changes nothing, without an
    // error.
    const struct {
        const char* door;
        bool anyOpen;
    } steps[] = {
        {"1", true},   // LF opens; the seat slides back
        {"2", true},   // RF opens
        {"1", true},   // LF shuts, RF is still open
        {"2", false},  // all shut
        {"7", false},  // no such door
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.door);
        EXPECT_THAT(command("DoorControl", s.door), IsEmpty());
        EXPECT_EQ(control->FootStepOpen, s.anyOpen);
        // Both handles follow, whichever door moved.
        for (vz::Vec3 p : handles()) expectNear(p, s.anyOpen ? kHandleOut : vz::Vec3{});
    }
    vztest::expectEuler(*doors[0], {0, 0, 0});
    vztest::expectEuler(*doors[1], {0, 0, 0});
    // The seat that slid back for the left front door must have returned by the end.
    EXPECT_NEAR(seat.localPosition().x, kSeatHome.x, vztest::kTolerance);
}

TEST_F(SurfaceCommandsTest, DoorControlMovesTheHandlesWhenTheFootStepCannotFollow) {
    // Without a first-generation surface the foot step has no door state to read.
    engine().build([&] {
        // The fixture assigns no foot-step animator, and DoorControl then writes no error. With
        // one assigned, the foot step looks for the door state and fails.
        auto& step = make("FootStep").addComponent<vz::Animator>();
        step.parameters = {{"IsOn", false}};
        step.rebind();
        control->AC_KTAFootSetp = &step;
    });
    // The foot step gives one error, yet door 3, which is doors[2], has opened, the flag is set
    // and the handles are out: the failure does not hold up the rest of the command.
    EXPECT_THAT(command("DoorControl", "3"),
                ElementsAre(StartsWith("VZAPP_AnimationControl.OnClickFootStep: ")));
    vztest::expectEuler(*doors[2], {45, 0, 60});
    EXPECT_TRUE(control->FootStepOpen);
    expectNear(control->KTAHandles[0]->object().localPosition(), kHandleOut);
}

TEST_F(SurfaceCommandsTest, APedalCodeShowsThePedalsForOneOnlyAndIsReportedDone) {
    // The number in the third field decides: 1 shows the pedals, 2 and 0 hide them. The row with q
    // comes while they are shown, so it proves that a bad code leaves them as they were.
    const struct {
        const char* code;
        bool done, shown;
    } cases[] = {
        {"pedal_x_1_y", true, true},  {"pedal_x_2_y", true, false}, {"pedal_x_1_y", true, true},
        {"pedal_x_q_y", false, true},  // a bad number stops before the pedals
        {"pedal_x_0_y", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // A finished code adds one message; the failed one adds none and writes one error instead.
        const size_t sent = viewer.messages().size();
        EXPECT_THAT(command("ConfigureSwitch", c.code, 0), SizeIs(c.done ? 0 : 1));
        EXPECT_EQ(viewer.messages().size(), sent + (c.done ? 1 : 0));
        for (const auto& pedal : cpo.KTAPedal) EXPECT_EQ(pedal->activeSelf(), c.shown);
    }
    // Called directly rather than through a configuration code, pedal(true) must set the foot
    // step's flag.
    api->pedal(true);  // from scene controls
    EXPECT_TRUE(control->FootStepOpen);
}

TEST_F(SurfaceCommandsTest, OnlyExactlyOneTurnsTheViewBeforeARearDoorSlides) {
    // The view goes by the exact text and the door by the parsed number: a 1 with a leading space
    // or zero still slides the door, but the pan stays 20 and the tilt 12. The rows open and shut
    // each door in turn, so it has to move in every one.
    const struct {
        const char* op;
        const char* text;
        float pan, tilt;
        size_t door;
        float z;  // where the door ends outward
    } cases[] = {
        {"ControlLRDoorTranslation", "1", 110, 8, 2, kMove.z},
        {"ControlLRDoorTranslation", "0", 20, 12, 2, 0},
        {"ControlLRDoorTranslation", " 1", 20, 12, 2, kMove.z},
        {"ControlRRDoorTranslation", "1", -110, 4, 3, -kMove.z},
        {"ControlRRDoorTranslation", "0", 20, 12, 3, 0},
        {"ControlRRDoorTranslation", "01", 20, 12, 3, -kMove.z},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " \"" + c.text + "\"");
        // An earlier row may have turned the view; without the reset, a row that should not turn
        // it would start from 110 or -110.
        view->pan.value = 20;
        view->tilt.value = 12;
        EXPECT_THAT(command(c.op, c.text), IsEmpty());
        EXPECT_NEAR(view->pan.value, c.pan, 0.01f);
        EXPECT_NEAR(view->tilt.value, c.tilt, 0.01f);
        // After the turn the view must still answer to the mouse's horizontal axis.
        EXPECT_EQ(view->pan.inputAxis, "Mouse X");
        EXPECT_NEAR(doors[c.door]->localPosition().z, c.z, vztest::kTolerance);
    }
}

TEST_F(SurfaceCommandsTest, TheTurnTakesASecondAndARequestMeanwhileOnlyMovesTheDoor) {
    // The command's own frame of 0.1 s and the 0.4 s after it make half the turn, so the pan lies
    // between 20 and 110.
    command("ControlLRDoorTranslation", "1", 0.4f);
    EXPECT_GT(view->pan.value, 20);
    EXPECT_LT(view->pan.value, 110);
    command("ControlRRDoorTranslation", "1", 0.4f);  // dropped: the first turn still runs
    // The second command brought the time to 1.0 s; this passes the end of the turn with a margin.
    run(0.2f);
    EXPECT_NEAR(view->pan.value, 110, 0.01f);
    // A request that was queued rather than dropped would turn the view to -110 in this time. The
    // door it was sent for has slid open all the same.
    run(3);
    EXPECT_NEAR(view->pan.value, 110, 0.01f);
    EXPECT_NEAR(doors[3]->localPosition().z, -kMove.z, vztest::kTolerance);
}

TEST_F(SurfaceCommandsTest, WithoutTransitionsTheRearDoorStillSlides) {
    transitions->object().destroyComponent(*transitions);
    // This frame lets the removal take effect before the command is sent.
    viewer.step(vztest::kFrame);
    // The camera side fails with one error, and the door that belongs to the same command must
    // still slide.
    EXPECT_THAT(command("ControlRRDoorTranslation", "1"),
                ElementsAre(StartsWith("VZAPP_CamRigTransitions.OnChargSateChange: ")));
    EXPECT_NEAR(doors[3]->localPosition().z, -kMove.z, vztest::kTolerance);
    EXPECT_FLOAT_EQ(view->pan.value, 20);
}

TEST_F(SurfaceCommandsTest, CameraCommandsSetTheOutsideViewAtOnce) {
    EXPECT_THAT(command("SetCamRoatatespeed", "12.5", 0), IsEmpty());
    EXPECT_FLOAT_EQ(view->pan.maxSpeed, 12.5f);
    EXPECT_FLOAT_EQ(view->tilt.maxSpeed, 200);  // the vertical keeps its speed
    EXPECT_THAT(command("ControlCameraAngle", "-135", 0), IsEmpty());
    EXPECT_FLOAT_EQ(view->pan.value, -135);
    EXPECT_THAT(command("SetCamFOV", "50", 0), IsEmpty());
    EXPECT_FLOAT_EQ(view->fieldOfView, 50);
    // The distance is read after a further second, the other three values right after the
    // command's frame.
    EXPECT_THAT(command("SetCamDis", "12", 1), IsEmpty());
    EXPECT_FLOAT_EQ(view->distance, 12);

    for (const char* op : {"SetCamRoatatespeed", "ControlCameraAngle", "SetCamDis", "SetCamFOV"})
        for (const char* text : {"", "abc", "1,5", "12m"}) {
            // A text is taken whole or not at all: 1,5 must not act as 1, nor 12m as 12. All four
            // values are checked each time, so a bad text for one command cannot change another's
            // number unnoticed.
            SCOPED_TRACE(std::string(op) + " \"" + text + "\"");
            EXPECT_THAT(command(op, text, 0),
                        ElementsAre(StartsWith("VZAPP_APIControl." + std::string(op) + ": ")));
            EXPECT_FLOAT_EQ(view->pan.maxSpeed, 12.5f);
            EXPECT_FLOAT_EQ(view->pan.value, -135);
            EXPECT_FLOAT_EQ(view->distance, 12);
            EXPECT_FLOAT_EQ(view->fieldOfView, 50);
        }
}

TEST_F(SurfaceCommandsTest, TheTurnSpeedBelongsToTheAimTakenAtStartUp) {
    // A surface created without its main camera announces itself, then stops: setting the
    // camera later does not give it an aim.
    VZAPP_APIControl* late = nullptr;
    const size_t messages = viewer.messages().size();
    engine().build([&] {
        late = &make("LateSurface").addComponent<VZAPP_APIControl>();
        // The material switcher is set but the camera is left out, so start-up gets as far as its
        // two messages and then stops with an error.
        late->MS = api->MS;
    });
    const std::vector<std::string> sent = viewer.messages();
    EXPECT_THAT(
        std::vector<std::string>(sent.begin() + long(messages), sent.end()),
        ElementsAre("VR:ConfigureSwitchDone:ex_color_5_Aster", "VZAPP 20221124 loader load"));
    EXPECT_THAT(errors(), ElementsAre(StartsWith("VZAPP_APIControl.onCreate: ")));
    late->mainVcam = view;
    viewer.send("LateSurface", "SetCamRoatatespeed", "42");
    viewer.step(vztest::kFrame);
    // One error is from start-up and one from this command; the pan keeps its 300 although
    // mainVcam now points to the view.
    EXPECT_THAT(errors(), SizeIs(2));
    EXPECT_FLOAT_EQ(view->pan.maxSpeed, 300);
}

// The body, charging and drive commands parse their whole text before the mechanics see it.
TEST_F(SurfaceCommandsTest, BodyChargingAndDriveCommandsStopOnATextThatDoesNotParse) {
    // The speed commands change numbers rather than poses, so the two speeds are watched by name.
    const vztest::StateSnapshot state =
        snapshot().watch("moveSpeed", cpo.moveSpeed).watch("maxSpeed", cpo.maxSpeed);
    for (const char* op :
         {"ControlBonnet", "ControlTailGate", "ControlSunShade", "ControlLRealViewMirror",
          "ControlRRealViewMirror", "ControlFridgeType", "ChangeChargingStation", "ControlCharging",
          "ControlDischarging", "ControlChargingSpeed", "ControlVehicleSpeed",
          "ControlVehicleMaxSpeed", "ControlSetLuxOrAce", "ControlHighOrLowModel", "SetBackGround"})
        for (const char* text : {"", "abc", "1,5"}) {
            // One error each, also for 1,5, which is refused by the integer and the decimal
            // commands alike.
            EXPECT_THAT(command(op, text, 0), SizeIs(1)) << op << " \"" << text << '"';
            EXPECT_TRUE(unchangedOver(state, 1)) << op << " \"" << text << '"';
        }
}

TEST_F(SurfaceCommandsTest, SpeedCommandsSetTheMechanicsNumbers) {
    EXPECT_THAT(command("ControlVehicleMaxSpeed", "80", 0), IsEmpty());
    command("ControlVehicleSpeed", "0.5", 0);  // the fixture has no wheels to spin
    // The top speed does not alter the other number: moveSpeed holds the 0.5 as sent, not half of
    // 80.
    EXPECT_EQ(cpo.maxSpeed, 80);
    EXPECT_EQ(cpo.moveSpeed, 0.5f);
}

TEST_F(SurfaceCommandsTest, RenderCountCallbackReportsOnceAtTheNthMainCameraRender) {
    vz::Object& camera = make("MainCamera");
    camera.addComponent<vz::Camera>();
    // The bad text comes first and must leave no request behind that could report.
    EXPECT_THAT(command("SetMainCameraRenderCountCallback", "abc", 0), SizeIs(1));
    EXPECT_THAT(command("SetMainCameraRenderCountCallback", "3", 0), IsEmpty());
    // With the command's own frame these make six renders, so a report that came again after the
    // third would show up in the list.
    for (int frame = 0; frame < 5; ++frame) viewer.step(vztest::kFrame);
    std::vector<std::string> reports;
    for (const std::string& m : viewer.messages())
        if (m.rfind("VR:CameraRenderFrameCallback:", 0) == 0) reports.push_back(m);
    EXPECT_THAT(reports, ElementsAre("VR:CameraRenderFrameCallback:3"));
}

}  // namespace
