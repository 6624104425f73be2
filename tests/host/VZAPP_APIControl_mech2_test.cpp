// The surface's body, charging and drive commands: each reaches only its own part, and the
// texts the host sends map onto the mechanics as the commands promise (float or integer
// parsing, charging modes, speeds, render counts).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "appearance/vzapp/MatSwitchDetail.h"
#include "camera/VZAPP_CamRigTransitions.h"
#include "host/VZAPP_APIControl.h"
#include "mechanics/CarPhysicsFixture.h"
#include "platform/camera.h"
#include "platform/display.h"
#include "platform/material.h"
#include "platform/rig.h"
#include "platform/ui.h"
#include "support/surface_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::StartsWith;
using Vz::vzapp::VZAPP_APIControl;
using vztest::kFrame;

// Green for charging and red for discharging, so that a glow set by the wrong command can be told
// apart.
constexpr vz::Color kCableLit{0, 1, 0, 1};
constexpr vz::Color kDisCableLit{1, 0, 0, 1};
constexpr float kSidePan = 80;

// The car fixture's mechanics with every part of the body, charging and drive commands, the
// surface on "APIControl", a main camera and the charging view turn (outside view "Outside",
// side aim at pan 80). Authored like the sample: fridge variant 0, model style 1, trim Ace, roof
// sunshade drawn, stations and cables hidden.
class Mech2SurfaceTest : public vztest::CarPhysicsTest {
  protected:
    Mech2SurfaceTest() {
        engine().build([&] {
            make("MainCamera").addComponent<vz::Camera>();
            // These three calls fill the fields of cpo inside build(), so that the parts are in
            // place when start-up runs.
            body();
            charging();
            drive();
            vz::Object& rig = make("Rig");
            outside = &make("Outside", &rig).addComponent<vz::VirtualCamera>();
            auto& side = make("Side", &rig).addComponent<vz::VirtualCamera>();
            side.pan.value = kSidePan;
            rig.addComponent<Vz::vzapp::VZAPP_CamRigTransitions>().virtualCameras = {outside,
                                                                                     &side};
            api = &make("APIControl").addComponent<VZAPP_APIControl>();
            api->MS =
                &vztest::buildMatSwitch<Vz::vzapp::MatSwitch, Vz::vzapp::MatSwitchDetail>(scene);
            api->CPO = &cpo;
            api->mainVcam = outside;
            // The link back from the mechanics to the surface; the line about a lost wheel is
            // logged through it.
            cpo.API = api;
        });
        // Gives round numbers in the SetBackGround row: a scale of 2 and a y of 900.
        engine().display().setResolution(2270, 2000, true);
        viewer.step(kFrame);
    }

    // Hangs a new object under the car and tracks it. tracked holds plain pointers, so state() and
    // shown() need the car to be still in the scene.
    vz::Object& part(const std::string& name, bool shown = true) {
        vz::Object& o = make(name, &car);
        o.setActive(shown);
        tracked.push_back(&o);
        return o;
    }
    void body() {
        cpo.trunkLid = &part("Tailgate");
        // The angle of the fully open lid; the command takes a percentage of it, so 50 gives -35
        // degrees.
        cpo.trunkLidRoateVector3 = {-70, 0, 0};
        cpo.Trunkbar = refs({&part("Strut0"), &part("Strut1")});
        cpo.Trunkrotation = {0, 0, 40};
        cpo.Trunkscale = {1, 3, 1};
        cpo.curve = vz::Curve::linear01();
        cpo.bonnet = &part("Bonnet");
        cpo.bonnetRoateVector3 = {-50, 0, 0};
        cpo.left_Sidemirror = &part("MirrorL");
        cpo.right_Sidemirror = &part("MirrorR");
        cpo.TopWindowFront = &part("RollFront");
        cpo.TopWindowBack = &part("RollBack");
        cpo.TopWindowFront->setLocalScale({14, 1, 1});
        // At 50 percent the test expects this roll at 15.5, halfway between 30 and 1.
        cpo.TopWindowBack->setLocalScale({30, 1, 1});
        // The fridge command counts from 0: 2 hides FridgeA and shows FridgeC.
        cpo.Fridges = refs({&part("FridgeA"), &part("FridgeB", false), &part("FridgeC", false)});
    }
    void charging() {
        // The flap comes from the base fixture and not from part(), so it is tracked by hand.
        tracked.push_back(cpo.rightCharge.get());
        cpo.chargeRoateVector3 = {0, 60, 0};  // about y: its z stays 0
        cpo.zeroStartRoateVecYouXiang = {0, 0, 0};
        // The materials are members of the test, so state() can read the glow that the mechanics
        // set on them.
        cpo.ChargelineMat = &cable;
        cpo.ChargeBarMat = &bar;
        cpo.DisCharginglineMat = &disCable;
        cpo.DisChargingBarMat = &disBar;
        cpo.ChargelineMatColor = cpo.ChargeBarMatColor = kCableLit;
        cpo.DisCharginglineMatColor = cpo.DisChargingBarMatColor = kDisCableLit;
        // The lines hang under an object of their own and not under the car, so they are made and
        // tracked without part().
        vz::Object& lines = make("Chargelines");
        for (const char* name : {"LineA", "LineB"}) {
            vz::Object& line = make(name, &lines);
            line.setActive(false);
            tracked.push_back(&line);
        }
        // The station command counts from 1, unlike the fridge command: 2 shows Station1.
        cpo.ChargingStation = refs({&part("Station0", false), &part("Station1", false)});
    }
    void drive() {
        cpo.AllWheel = refs({&part("Wheel0"), &part("Wheel1")});
        // Style 1 is High with DowHigh, as set here. Style 2 shows Low with IntLow, and style 3
        // shows High with IntHigh.
        cpo.highModelObjects = refs({&part("High")});
        cpo.lowModelObjects = refs({&part("Low", false)});
        cpo.dow_low = refs({&part("DowLow", false)});
        cpo.dow_high = refs({&part("DowHigh")});
        cpo.int_low = refs({&part("IntLow", false)});
        cpo.int_high = refs({&part("IntHigh", false)});
        cpo._Ace = &part("Ace");
        cpo._Lux = &part("Lux", false);
        cpo.IMG = &part("Background").addComponent<vz::Image>();
    }

    // The error lines the command wrote; the time it takes then runs on.
    std::vector<std::string> command(const std::string& op, const std::string& text,
                                     float seconds = 0) {
        const size_t before = errors().size();
        viewer.send("APIControl", op, text);
        viewer.step(kFrame);
        // Taken after the command's single frame, so errors from the seconds that follow are left
        // out. By default no further time runs.
        const std::vector<std::string> all = errors();
        run(seconds);
        return {all.begin() + long(before), all.end()};
    }
    // Every part's pose and shown flag, the materials' glow and the outside view's angle.
    std::map<std::string, std::string> state() const {
        std::map<std::string, std::string> out;
        for (const vz::Object* o : tracked) {
            const vz::Vec3 p = o->localPosition(), e = o->localEulerAngles(), s = o->localScale();
            out[o->name()] = text("pos=%.2f,%.2f,%.2f ", p.x, p.y, p.z) +
                             text("rot=%.2f,%.2f,%.2f ", vztest::signedAngle(e.x),
                                  vztest::signedAngle(e.y), vztest::signedAngle(e.z)) +
                             text("scale=%.2f,%.2f,%.2f ", s.x, s.y, s.z) +
                             text("active=%d", o->activeSelf());
        }
        for (const vz::Material* m : {&cable, &bar, &disCable, &disBar}) {
            // The cables keep their glow in a different property from the bars; reading the wrong
            // one would miss the change.
            const vz::Color c =
                m->getColor(m == &cable || m == &disCable ? "_Emission" : "_Emmision1");
            out[m->name] = text("glow=%.2f,%.2f,%.2f,%.2f ", c.r, c.g, c.b, c.a) +
                           text("timescale=%.2f", m->getFloat("_Timescale"));
        }
        out["Outside"] = text("pan=%.2f", outside->pan.value);
        return out;
    }
    // Numbers to two decimals, without a sign on zero.
    template <typename... Args>
    static std::string text(const char* format, Args... args) {
        // snprintf cuts a text off after 95 characters, which is why state() joins several short
        // pieces.
        char buf[96];
        std::snprintf(buf, sizeof buf, format, rounded(args)...);
        return buf;
    }
    // Rounding turns -0.004 into a negative zero, and adding 0.0 makes it a plain one, so that
    // -0.00 against 0.00 is not taken for a change.
    static double rounded(float v) { return std::round(v * 100) / 100 + 0.0; }
    // Keeps whole numbers and flags as int, which the %d format needs.
    static int rounded(int v) { return v; }
    static std::set<std::string> changed(const std::map<std::string, std::string>& a,
                                         const std::map<std::string, std::string>& b) {
        // Both maps have the same keys, because state() walks the same objects each time; at()
        // would throw on a missing one.
        std::set<std::string> out;
        for (const auto& [key, value] : b)
            if (a.at(key) != value) out.insert(key);
        return out;
    }
    bool shown(const std::string& name) const {
        for (const vz::Object* o : tracked)
            if (o->name() == name) return o->activeSelf();
        // A misspelt name fails the test here instead of passing for a hidden part.
        ADD_FAILURE() << "no part " << name;
        return false;
    }
    // The angle wraps at 180 degrees, so two readings have to be compared with deltaAngle.
    float wheelZ() const { return vztest::signedAngle(cpo.AllWheel[0]->localEulerAngles().z); }
    std::vector<std::string> reports() const {
        std::vector<std::string> out;
        for (const std::string& m : viewer.messages())
            if (m.rfind("VR:CameraRenderFrameCallback:", 0) == 0) out.push_back(m);
        return out;
    }

    vz::Material cable{"Cable"}, bar{"Bar"}, disCable{"DisCable"}, disBar{"DisBar"};
    std::vector<const vz::Object*> tracked;
    vz::VirtualCamera* outside = nullptr;
    VZAPP_APIControl* api = nullptr;
};

TEST_F(Mech2SurfaceTest, EachCommandChangesOnlyItsOwnParts) {
    // The rows build on one another. ChangeChargingStation has already shown Station1, so
    // ControlCharging changes no station, and the flap it opens is still open when
    // ControlDischarging runs; that is why those parts are absent from the two rows.
    const struct {
        const char* op;
        const char* text;
        std::set<std::string> parts;
        std::string part, value;  // one changed part and a piece of its new state
    } cases[] = {
        {"ControlTailGate", "50", {"Tailgate", "Strut0", "Strut1"}, "Tailgate", "rot=-35.00,0.00"},
        {"ControlBonnet", "1", {"Bonnet"}, "Bonnet", "rot=-50.00,0.00,0.00"},
        {"ControlSunShade", "50", {"RollFront", "RollBack"}, "RollBack", "scale=15.50,"},
        {"ControlLRealViewMirror", "0", {"MirrorL"}, "MirrorL", "rot=0.00,0.00,-90.00"},
        {"ControlRRealViewMirror", "0", {"MirrorR"}, "MirrorR", "rot=0.00,0.00,90.00"},
        {"ControlFridgeType", "2", {"FridgeA", "FridgeC"}, "FridgeC", "active=1"},
        {"ChangeChargingStation", "2", {"Station1"}, "Station1", "active=1"},
        {"ControlCharging",
         "1",
         {"ChargeFlap", "Cable", "Bar", "Outside"},
         "ChargeFlap",
         "rot=0.00,60.00,0.00"},
        {"ControlDischarging", "1", {"LineB", "DisCable", "DisBar"}, "DisCable", "glow=1.00,0.00"},
        {"ControlChargingSpeed", "2.5", {"Cable"}, "Cable", "timescale=2.50"},
        {"ControlHighOrLowModel", "2", {"High", "Low", "DowHigh", "IntLow"}, "IntLow", "active=1"},
        {"ControlSetLuxOrAce", "1", {"Ace", "Lux"}, "Lux", "active=1"},
        // 2270 / 1135 wide; 2000 / 2 - 100 high.
        {"SetBackGround",
         "-100",
         {"Background"},
         "Background",
         "pos=0.00,900.00,0.00 rot=0.00,0.00,0.00 scale=2.00,2.00,1.00"},
        // -50 degrees in each of 52 frames.
        {"ControlVehicleSpeed", "0.5", {"Wheel0", "Wheel1"}, "Wheel0", "rot=0.00,0.00,-80.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + c.text);
        const auto before = state();
        // 5.1 s and the command's own frame make the 52 frames of the wheel row: 52 * -50 is -2600
        // degrees, which is -80 after taking off seven full turns. That row stands last because
        // the wheels keep turning and would show as a change in a later row.
        EXPECT_THAT(command(c.op, c.text, 5.1f), IsEmpty());
        const auto after = state();
        // Comparing whole sets catches a part that failed to change as well as one that should
        // have stayed as it was.
        EXPECT_EQ(changed(before, after), c.parts);
        EXPECT_THAT(after.at(c.part), HasSubstr(c.value));
    }
}

TEST_F(Mech2SurfaceTest, ChargingModesOtherThanOneAndTwoDisconnect) {
    const struct {
        const char* op;
        const char* shownPart;  // the station or the discharging cable
        const vz::Material* glow;
        vz::Color lit;
    } energies[] = {{"ControlCharging", "Station0", &cable, kCableLit},
                    {"ControlDischarging", "LineB", &disCable, kDisCableLit}};
    // 1 connects with the current flowing, 2 connects without it, and the other numbers here
    // disconnect. Every second row disconnects, so each connection starts from a closed flap. 01
    // is parsed as a number and counts as 1.
    const struct {
        const char* mode;
        bool connected, flowing;
    } modes[] = {{"1", true, true},    {"7", false, false}, {"2", true, false},
                 {"-1", false, false}, {"01", true, true},  {"0", false, false}};
    for (const auto& e : energies)
        for (const auto& m : modes) {
            SCOPED_TRACE(std::string(e.op) + " " + m.mode);
            // Back to 0, so that a turn left over from the row before is not taken for a new one.
            outside->pan.value = 0;
            EXPECT_THAT(command(e.op, m.mode, 3.1f), IsEmpty());
            EXPECT_EQ(shown(e.shownPart), m.connected);
            // Mode 2 shows the part but leaves the cable dark, so the connection and the glow are
            // checked apart.
            EXPECT_EQ(e.glow->getColor("_Emission"), m.flowing ? e.lit : vz::Color::black());
            // The flap opens for a connection and closes otherwise.
            EXPECT_NEAR(vztest::signedAngle(cpo.rightCharge->localEulerAngles().y),
                        m.connected ? 60 : 0, 0.01f);
            // Only charging turns the view to the charging side.
            const bool turned = m.connected && std::string(e.op) == "ControlCharging";
            // Unlike the rear doors' command, charging goes by the parsed number, so 01 turns the
            // view as well.
            EXPECT_NEAR(outside->pan.value, turned ? kSidePan : 0, 0.01f);
        }
}

TEST_F(Mech2SurfaceTest, TailgatePercentIsADecimalAndBelowTwentyTakesEightSeconds) {
    // 20 is the border: 19.5 still takes the slow way and ends at -13.65 degrees, while 20, also
    // written as 2e1, is there within five seconds. 150 is cut to the full -70, and spaces around
    // 75 are accepted.
    const struct {
        const char* text;
        float fraction;
        bool doneAtFive;
    } cases[] = {{"10", 0.1f, false}, {"19.5", 0.195f, false}, {"2e1", 0.2f, true},
                 {"20", 0.2f, true},  {"150", 1, true},        {" 75 ", 0.75f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto lidX = [&] { return vztest::signedAngle(cpo.trunkLid->localEulerAngles().x); };
        EXPECT_THAT(command("ControlTailGate", c.text, 5.0f), IsEmpty());
        // Checked in both directions: a slow row must not have arrived yet, and a fast one must
        // have.
        EXPECT_EQ(std::fabs(lidX() - -70 * c.fraction) < 0.01f, c.doneAtFive) << lidX();
        // Together with the 5.0 s and the command's frame this makes 8.1 s, just past the slow
        // duration.
        run(3);
        EXPECT_NEAR(lidX(), -70 * c.fraction, 0.01f);
        // Shuts the lid for the next row. 0 is below twenty too, so this needs the full eight
        // seconds.
        command("ControlTailGate", "0", 8.1f);
    }
}

TEST_F(Mech2SurfaceTest, VehicleSpeedIsAFractionOfTheTopSpeedClampedToOne) {
    // The step per frame is fraction * top speed * base speed * frame time: 0.5 * 100 * 10 * 0.1
    // is 50 degrees, negative because of the axis. The fraction is held between 0 and 1, so 2
    // turns the wheel as 1 does and -1 leaves it still.
    const struct {
        const char* speed;
        const char* maxSpeed;
        float degreesPerFrame;  // at 0.1 s frames, base speed 10, spin axis -z
    } cases[] = {{"0.5", "100", -50}, {"2", "100", -100},   {"-1", "100", 0},
                 {"1", "50", -50},    {"1e0", "100", -100}, {"0", "100", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.speed) + " of " + c.maxSpeed);
        EXPECT_THAT(command("ControlVehicleMaxSpeed", c.maxSpeed), IsEmpty());
        EXPECT_THAT(command("ControlVehicleSpeed", c.speed), IsEmpty());
        // Measured over a frame of its own, after the one in which the command arrived.
        const float before = wheelZ();
        viewer.step(kFrame);
        // deltaAngle bridges the jump at 180 degrees: a wheel at -150 that turns by -50 reads 160,
        // and the difference is still -50.
        EXPECT_NEAR(vz::deltaAngle(before, wheelZ()), c.degreesPerFrame, 0.01f);
    }
}

TEST_F(Mech2SurfaceTest, AMissingFrontWheelIsLoggedThroughTheSurfaceAndStopsTheSpin) {
    const auto lostLines = [&] {
        int n = 0;
        for (const vz::LogLine& l : viewer.logLines()) n += l.text == "VZAPP20220812轮胎丢失";
        return n;
    };
    // Held by reference because AllWheel[0] becomes null further down. The local wheelZ replaces
    // the fixture's for the same reason, as that one reads AllWheel[0].
    vz::Object& wheel = *cpo.AllWheel[0];
    const auto wheelZ = [&] { return vztest::signedAngle(wheel.localEulerAngles().z); };
    cpo.AllWheel[1] = nullptr;
    // The gap is met in the mechanics' update, so the error already comes with the command's own
    // frame.
    EXPECT_THAT(command("ControlVehicleSpeed", "0.5"),
                ElementsAre(StartsWith("VZAPP_CarPhysicsOpeation.update: ")));
    viewer.step(kFrame);
    EXPECT_EQ(lostLines(), 2);           // once per frame
    EXPECT_NEAR(wheelZ(), -100, 0.01f);  // wheels before the gap still turn

    // Now the gap comes before the wheel. The spin ends at the gap, so the wheel stands still and
    // the frame adds just one more line.
    cpo.AllWheel = {nullptr, &wheel};
    const float stopped = wheelZ();
    viewer.step(kFrame);
    EXPECT_EQ(lostLines(), 3);
    EXPECT_FLOAT_EQ(wheelZ(), stopped);
}

TEST_F(Mech2SurfaceTest, VariantTextsParseAsTheirCommandsNumbers) {
    // The model command takes integers, so 3.0 is an error and changes nothing, and 4 leaves the
    // parts as 2 set them. The trim command takes decimals: 0 shows Ace, also when written -0, 1
    // shows Lux, and 0.5 or 2 hides both. Each row starts from the result of the one above.
    const struct {
        const char* op;
        const char* text;
        bool fails;
        std::vector<int> shown;  // High, Low, DowLow, DowHigh, IntLow, IntHigh, Ace, Lux
    } cases[] = {
        {"ControlHighOrLowModel", "2", false, {0, 1, 0, 0, 1, 0, 1, 0}},
        {"ControlHighOrLowModel", "4", false, {0, 1, 0, 0, 1, 0, 1, 0}},
        {"ControlHighOrLowModel", "3.0", true, {0, 1, 0, 0, 1, 0, 1, 0}},
        {"ControlHighOrLowModel", "3", false, {1, 0, 0, 0, 0, 1, 1, 0}},
        {"ControlSetLuxOrAce", "1.0", false, {1, 0, 0, 0, 0, 1, 0, 1}},
        {"ControlSetLuxOrAce", "0.5", false, {1, 0, 0, 0, 0, 1, 0, 0}},
        {"ControlSetLuxOrAce", "-0", false, {1, 0, 0, 0, 0, 1, 1, 0}},
        {"ControlSetLuxOrAce", "2", false, {1, 0, 0, 0, 0, 1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + c.text);
        EXPECT_EQ(command(c.op, c.text).size(), c.fails ? 1u : 0u);
        std::vector<int> now;
        for (const char* name :
             {"High", "Low", "DowLow", "DowHigh", "IntLow", "IntHigh", "Ace", "Lux"})
            now.push_back(shown(name));
        EXPECT_EQ(now, c.shown);
    }
}

// The limits of the host's numbers reach the mechanics as any out-of-range number does: the
// station index one below them is computed without overflow.
TEST_F(Mech2SurfaceTest, IntegerLimitsAreOutOfRangeNumbersLikeAnyOther) {
    const auto before = state();
    // The command counts from 1, so the index is the number minus one: -2147483648 becomes
    // -2147483649, which a 32-bit int cannot hold. The error must show this value and not a
    // wrapped one.
    EXPECT_THAT(
        command("ChangeChargingStation", "-2147483648"),
        ElementsAre(HasSubstr("ChangeChargingStation: index -2147483649 out of range (size 2)")));
    EXPECT_THAT(command("ChangeChargingStation", "2147483647"),
                ElementsAre(HasSubstr("index 2147483646 out of range (size 2)")));
    // A refused index must leave the stations and all other tracked parts as they were.
    EXPECT_EQ(state(), before);
    // Every other command of the surface takes them (and the float limits) without a crash and
    // with at most its one error line.
    for (const auto& [op, binding] : VZAPP_APIControl::staticType().operations)
        for (const char* limit : {"-2147483648", "2147483647", "3.4028235e38", "-3.4028235e38"}) {
            // The list comes from the type itself, so a command added to it later is covered too.
            SCOPED_TRACE(op + " " + limit);
            // At most one, because the commands differ in what they accept: a float limit is an
            // error for an integer command but a number for a decimal one.
            EXPECT_LE(command(op, limit, 0.5f).size(), 1u);
        }
}

TEST_F(Mech2SurfaceTest, RenderCountsOfZeroOrLessNeverReportAndABadTextKeepsTheLastRequest) {
    for (const char* count : {"0", "-3"}) {
        // The extra second gives further frames in which a wrong report could appear.
        EXPECT_THAT(command("SetMainCameraRenderCountCallback", count, 1), IsEmpty());
        EXPECT_THAT(reports(), IsEmpty()) << count;
    }
    // Counting starts with the command's own frame.
    command("SetMainCameraRenderCountCallback", "3");
    // This frame is the second render since the request for 3. The bad text must not reset the
    // count, so the next frame brings the report, still with the number 3.
    EXPECT_THAT(command("SetMainCameraRenderCountCallback", "three"), SizeIs(1));
    EXPECT_THAT(reports(), IsEmpty());
    run(1);
    EXPECT_THAT(reports(), ElementsAre("VR:CameraRenderFrameCallback:3"));
    // Each request is logged with its text as sent, so the one that does not parse is in the list
    // as well.
    std::vector<std::string> requests;
    for (const vz::LogLine& l : viewer.logLines())
        if (l.text.rfind("SetMainCameraRenderCountCallback:", 0) == 0) requests.push_back(l.text);
    EXPECT_THAT(requests, ElementsAre("SetMainCameraRenderCountCallback:0",
                                      "SetMainCameraRenderCountCallback:-3",
                                      "SetMainCameraRenderCountCallback:3",
                                      "SetMainCameraRenderCountCallback:three"));
}

TEST_F(Mech2SurfaceTest, WithTheMechanicsGoneARenderCountIsLoggedButNeverReported) {
    // Sent without command(), so that the car can be destroyed within the same frame.
    viewer.send("APIControl", "SetMainCameraRenderCountCallback", "2");
    engine().destroy(car);  // at the end of the frame that counts the first render
    // The first of the two renders is counted here and then the mechanics are gone, so the request
    // is never completed.
    viewer.step(kFrame);
    // A later request fails with one error, and in the second that follows neither it nor the
    // earlier one reports.
    EXPECT_THAT(command("SetMainCameraRenderCountCallback", "1", 1),
                ElementsAre(StartsWith("VZAPP_APIControl.SetMainCameraRenderCountCallback: ")));
    EXPECT_THAT(reports(), IsEmpty());
}

}  // namespace
