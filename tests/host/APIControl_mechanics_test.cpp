// The first-generation surface's mechanics and animator commands, with the view rig they turn.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "appearance/MatSwitch.h"
#include "appearance/MatSwitchDetail.h"
#include "controls/hotspot_set_fixture.h"
#include "host/APIControl.h"
#include "mechanics/Gen1CarFixture.h"
#include "platform/input.h"
#include "platform/scene_manager.h"
#include "support/surface_fixture.h"
#include "viewer/viewer.h"

namespace {

using ::testing::AllOf;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::StartsWith;
using vztest::expectEuler;
using vztest::expectNear;

// The whole vehicle around the rig's surface, with a material switcher and the hotspot set, whose
// outside group holds the line's button. The outside view's aim starts at (20, 12).
class Gen1MechanicsCommandsTest : public vztest::HotspotSetTest, protected vztest::Gen1Car {
  protected:
    // create() is called from this constructor so that a virtual call made by it reaches this
    // class's addToScene; from a base constructor it would run the base version. The error count
    // comes after the first frame, so what start-up wrote is not charged to a test.
    Gen1MechanicsCommandsTest() {
        create();
        frames(1, kDt);  // start-up: the homes are recorded, the surface found
        errorsAtStart = errors().size();
    }
    void addToScene() override {
        ms = &vztest::buildMatSwitch<MatSwitch, MatSwitchDetail>(scene);
        api->MS = ms;
        buildCar(scene, *api, *cpo, make("AnimationControl").addComponent<AnimationControl>());
        HotspotSetTest::addToScene();
        cpo->LineBtn = &buttonOf(holder("LineBtn", "OutsideBtn", *outside));
    }

    // The quotient can fall just below a whole number in float, and a plain cast would then run
    // one frame too few; lround takes the nearest count.
    void run(float seconds) { frames(int(std::lround(seconds / kDt)), kDt); }
    std::vector<std::string> newErrors() const {
        const auto all = errors();
        return {all.begin() + long(errorsAtStart), all.end()};
    }
    void expectAim(vz::Vec2 aim) {
        EXPECT_NEAR(view1.pan.value, aim.x, 1e-3f);
        EXPECT_NEAR(view1.tilt.value, aim.y, 1e-3f);
    }
    AnimationControl& ac() { return *animator; }

    MatSwitch* ms = nullptr;
    size_t errorsAtStart = 0;
};

// ---- Doors

TEST_F(Gen1MechanicsCommandsTest, DoorControlOneTurnsTheViewToTheDriversDoorFirst) {
    // The flag and the foot step change at once, while the view takes up to a second to go from
    // (20, 12) to (130, 8) and the door up to three to reach 60 degrees.
    EXPECT_THAT(command("DoorControl", "1"), IsEmpty());
    EXPECT_TRUE(cpo->leftFrontDoor);
    EXPECT_TRUE(isOn(*footStep));  // a door is open now
    run(1);
    expectAim({130, 8});
    run(2);  // the swing takes the door's close time
    EXPECT_NEAR(doors[0]->localEulerAngles().z, 60, 0.01f);
    EXPECT_THAT(newErrors(), IsEmpty());
}

TEST_F(Gen1MechanicsCommandsTest, OnlyTheExactTextOneTurnsTheView) {
    // All three parse as door 1, so the door still toggles, but the view turn depends on the text
    // itself and the aim stays at (20, 12).
    for (const char* text : {" 1", "01", "+1"}) {
        SCOPED_TRACE(text);
        cpo->leftFrontDoor = true;  // so the toggle closes it and the command runs through
        command("DoorControl", text);
        EXPECT_FALSE(cpo->leftFrontDoor);
        run(1);
        expectAim({20, 12});
    }
    EXPECT_THAT(newErrors(), IsEmpty());
}

TEST_F(Gen1MechanicsCommandsTest, DoorControlThenTheFootStepFollowsWhetherAnyDoorIsOpen) {
    // Two doors start open. Code 4 closes the right rear one, so the left front still keeps the
    // step's toggle on; code 1 closes the last and the toggle goes off. The blank before that 1
    // keeps the view from turning.
    cpo->leftFrontDoor = cpo->rightRearDoor = true;
    command("DoorControl", "4");
    EXPECT_TRUE(isOn(*footStep));  // the left-front door is still open
    EXPECT_TRUE(ac().FootStepOpen);
    command("DoorControl", " 1");
    EXPECT_FALSE(isOn(*footStep));
    EXPECT_FALSE(ac().FootStepOpen);
    EXPECT_THAT(newErrors(), IsEmpty());
}

TEST_F(Gen1MechanicsCommandsTest, CloseAllDoorsClosesTheDoorsAndTheTailgate) {
    cpo->onTrunkLid = true;
    lid->setLocalEulerAngles({-70, 0, 0});
    // All four doors are posed open but only one has its flag set, so the command also has to
    // bring back the doors whose flags already say closed.
    for (vz::Object* d : doors) d->setLocalEulerAngles({45, 0, 60});
    cpo->leftRearDoor = true;
    command("CloseAllDoors");
    EXPECT_FALSE(cpo->IsDoorOpen());
    EXPECT_FALSE(cpo->onTrunkLid);
    run(2.5f);
    // The angle is read signed, so below -1 means the tailgate has not yet closed after 2.5
    // seconds; after five it and the doors are home.
    EXPECT_LT(vztest::signedAngle(lid->localEulerAngles().x), -1);
    run(2.5f);
    expectEuler(*lid, {0, 0, 0});
    for (vz::Object* d : doors) expectEuler(*d, {0, 0, 0});
    EXPECT_THAT(newErrors(), IsEmpty());
}

// ---- Windows, tailgate, fridge, seats, trims

TEST_F(Gen1MechanicsCommandsTest, WindowTailgateFridgeAndSeatsReachTheMechanics) {
    command("WindowControl", "3");
    EXPECT_TRUE(cpo->WindowBL);
    command("TrunkControl", "ignored");
    EXPECT_TRUE(cpo->onTrunkLid);
    run(1);
    expectAim({90, 8});
    command("Fridge");
    EXPECT_TRUE(cpo->Fridgmoving);
    command("DoRearSeat");
    EXPECT_TRUE(cpo->isDown);
    command("DoFrontSeats");
    EXPECT_TRUE(cpo->isSeatDown);
    command("InTopWindow");
    EXPECT_TRUE(cpo->Topwindowismoving);
    run(5);
    expectNear(fridge->localPosition(), cpo->FridgeTarget);
    expectEuler(*lid, {-70, 0, 0});
    EXPECT_THAT(newErrors(), IsEmpty());
}

TEST_F(Gen1MechanicsCommandsTest, ChangeCarTypeEcoTakesTheLuxScreens) {
    cpo->LastCarPaintColor = 1;
    command("ChangeCarType", "Eco");
    EXPECT_THAT(shown(eco), Each(true));
    EXPECT_THAT(shown(lux), Each(false));
    EXPECT_EQ(screenTexture(), luxScreens[1]);
}

// ---- Rear screen: the hotspot set's special button follows it

TEST_F(Gen1MechanicsCommandsTest, DeployingTheRearScreenShowsTheSpecialButtonAfterItsTime) {
    vz::Object& special = *set->SPbtn;
    special.setActive(false);
    EXPECT_THAT(command("Rear_HMI"), IsEmpty());
    // The two runs bracket the delay: the button is still hidden after 1.8 seconds and shown after
    // 2.1. One more second lets its icon fade up to 0.95.
    run(1.8f);
    EXPECT_FALSE(special.activeSelf());
    run(0.3f);
    EXPECT_TRUE(special.activeSelf());
    run(1);
    EXPECT_FLOAT_EQ(buttonOf(special).iconAlpha(), 0.95f);
    expectNear(hmi->localPosition(), cpo->HMITarget);
    EXPECT_THAT(newErrors(), IsEmpty());
}

TEST_F(Gen1MechanicsCommandsTest, StowingTheRearScreenHidesTheSpecialButtonAtOnce) {
    // Rear_HMI takes its direction from where the screen stands: no flag is set here, only the
    // deployed pose, and the command stows it.
    hmi->setLocalPosition(cpo->HMITarget);
    hmi->setLocalEulerAngles(cpo->HMIRot);
    command("Rear_HMI");
    EXPECT_FALSE(set->SPbtn->activeSelf());
    run(3);
    EXPECT_FALSE(set->SPbtn->activeSelf());
    expectNear(hmi->localPosition(), kScreenHome);
    EXPECT_THAT(newErrors(), IsEmpty());
}

// ---- The line: its button remembers the icon, the report goes out and the view turns

TEST_F(Gen1MechanicsCommandsTest, SetLineStateReportsAndTurnsTheViewToTheLine) {
    EXPECT_THAT(command("SetLineState", "top"),
                ElementsAre("VR:ButtonClicked:top_ex_top_Line_open"));
    EXPECT_TRUE(line->activeSelf());
    EXPECT_EQ(cpo->LineBtn->Stemp.get(), lineOn.get());
    run(1);
    expectAim({-135, 15});
    EXPECT_THAT(newErrors(), IsEmpty());
}

// ---- Animator parts

TEST_F(Gen1MechanicsCommandsTest, RoofWindowTurnsTheViewEvenWhileItsToggleIsLocked) {
    command("RVBTopWindow");
    EXPECT_TRUE(isOn(*roofWindow));
    EXPECT_FALSE(coverUI->activeSelf());
    run(1);
    expectAim({90, 38});
    // The aim already stands at (90, 38), so it is moved away first; otherwise a second command
    // that turned nothing would pass.
    view1.pan.value = 0;
    view1.tilt.value = 0;
    command("RVBTopWindow");  // within 6 seconds: only the view turns
    EXPECT_TRUE(isOn(*roofWindow));
    EXPECT_FALSE(coverUI->activeSelf());
    run(1);
    expectAim({90, 38});
}

TEST_F(Gen1MechanicsCommandsTest, TableLegRestAndTopCoverToggle) {
    command("SmallDesk");
    command("LegHolder");
    command("OnclickRVBTopcover");
    EXPECT_TRUE(isOn(*desk));
    EXPECT_TRUE(isOn(*legRestMachine));
    EXPECT_TRUE(isOn(*topCover));
    run(3.5f);
    expectNear(row2->localPosition(), ac().target);
}

TEST_F(Gen1MechanicsCommandsTest, SetdeskstateOpensOnlyForTheExactTextTrue) {
    for (const char* text : {"True", "1", "", "true ", "TRUE"}) {
        // The table is opened before every text, so finding it closed is the text's doing. Case
        // and blanks count: "True" and "true " both close it.
        command("Setdeskstate", "true");
        command("Setdeskstate", text);
        EXPECT_FALSE(isOn(*desk)) << text;
    }
    command("Setdeskstate", "true");
    EXPECT_TRUE(isOn(*desk));
    EXPECT_FALSE(ac().Deskismoving);
}

// ---- In-process operations

TEST_F(Gen1MechanicsCommandsTest, PedalSetsTheFootStepFromTheDoorsAndScreenTexFromItsIndex) {
    cpo->rightFrontDoor = true;
    // The argument false does not keep the step in: with the right front door open its toggle goes
    // on, while FootStepOpen stays false.
    api->pedal(false);
    EXPECT_TRUE(isOn(*footStep));
    EXPECT_FALSE(ac().FootStepOpen);
    cpo->ChangeCar("Ace");
    api->SetScreenTex(2);
    EXPECT_EQ(screenTexture(), aceScreens[2]);
    EXPECT_EQ(cpo->LastCarPaintColor, 2);
}

// ---- Configuration codes

TEST_F(Gen1MechanicsCommandsTest, ABodyColourAlsoSetsTheScreenTextureOfThatPaint) {
    // No trim chosen yet: the paint switches, the screen stops the command before its reports.
    EXPECT_THAT(command("ConfigureSwitch", "ex_color_1_Aster"), IsEmpty());
    // The paint and its index are kept although the command stopped, so choosing Lux next shows
    // screen 1 without the colour being sent again.
    EXPECT_EQ(ms->bodynum, 1);
    EXPECT_EQ(cpo->LastCarPaintColor, 1);
    command("ChangeCarType", "Lux");
    EXPECT_EQ(screenTexture(), luxScreens[1]);

    EXPECT_THAT(command("ConfigureSwitch", "ex_color_2_Aster"),
                ElementsAre("VR:ButtonClicked:ConfigureSwitchDone",
                            "VR:ConfigureSwitchDone:ex_color_2_Aster"));
    EXPECT_EQ(screenTexture(), luxScreens[2]);
    EXPECT_THAT(command("ConfigureSwitch", "ex_color_7_Aster"), IsEmpty());  // 3 screens only
    // Index 7 is past the three screens: the body still takes paint 7, the screen stays on
    // luxScreens[2] and no report goes out. Together with the first command, sent before a trim
    // was chosen, that makes the two errors.
    EXPECT_EQ(ms->bodynum, 7);
    EXPECT_EQ(screenTexture(), luxScreens[2]);
    EXPECT_THAT(newErrors(), SizeIs(2));
    // Other parts leave the screen alone.
    command("ConfigureSwitch", "in_color_1_x");
    // The 7 was kept as the last paint even though it had no screen, and the in_color code did not
    // overwrite it with 1.
    EXPECT_EQ(cpo->LastCarPaintColor, 7);
}

TEST_F(Gen1MechanicsCommandsTest, PedalCodesShowThePedalsForOneOnly) {
    struct Case {
        const char* code;
        bool shown;
    };
    // The third piece is read as a number, so 01 shows the pedals just as 1 does. The expected
    // values alternate, so from the second code on one that did nothing would fail.
    for (Case c : {Case{"pedal_x_0_y", false}, Case{"pedal_x_1_y", true},
                   Case{"pedal_x_2_y", false}, Case{"pedal_x_01_y", true}}) {
        SCOPED_TRACE(c.code);
        EXPECT_THAT(command("ConfigureSwitch", c.code), SizeIs(2));
        EXPECT_THAT(shown(pedals), Each(c.shown));
    }
    EXPECT_THAT(command("ConfigureSwitch", "pedal_1"), SizeIs(2));  // too short: nothing switched
    EXPECT_THAT(shown(pedals), Each(true));
    EXPECT_THAT(newErrors(), IsEmpty());
}

// ---- Keys

TEST_F(Gen1MechanicsCommandsTest, PAndMKeysSwitchTheTrimInThatOrder) {
    hmi->setLocalPosition(cpo->HMITarget);  // the rear screen is out: every Ace part shows
    struct Case {
        std::vector<const char*> keys;
        bool lux, ace;
    };
    // Pressing m and p in one frame ends with Ace, because p is handled first and sets Lux before
    // m sets Ace. The key x changes nothing, so Ace stays.
    for (const Case& c : {Case{{"m"}, false, true}, Case{{"p"}, true, false},
                          Case{{"m", "p"}, false, true}, Case{{"x"}, false, true}}) {
        for (const char* key : c.keys) engine().input().pressKey(key);
        frames(1, kDt);
        EXPECT_THAT(shown(lux), Each(c.lux));
        EXPECT_THAT(shown(ace), Each(c.ace)) << c.keys.front();
    }
}

// ---- Hostile texts

const std::vector<std::string>& hostileTexts() {
    // The long text is 1 << 20 = 1048576 digits, far past any integer type. The explicit length 3
    // keeps the zero byte and the 2 behind it; without it the text would end there and read as a
    // valid 1.
    static const std::vector<std::string> texts = {"",
                                                   "-1",
                                                   " 5 ",
                                                   "nan",
                                                   "1e309",
                                                   "1.0",
                                                   "0x10",
                                                   "99999999999",
                                                   std::string(1 << 20, '7'),
                                                   "1,,2",
                                                   "_",
                                                   "\xff\xfe\xc3",
                                                   std::string("1\0"
                                                               "2",
                                                               3)};
    return texts;
}

// Names the two hostile texts that parse. An integer text added to the list has to be added here
// as well, or the test would expect an error line for it.
bool parsesAsInteger(const std::string& text) {
    return text == "-1" || text == " 5 ";
}

// Everything the commands below can change: the pose and visibility of every part of the car
// and the animator, the flags and the messages.
void describeTree(std::ostream& out, const vz::Object& o) {
    const vz::Vec3 p = o.localPosition(), s = o.localScale();
    const vz::Quat q = o.localRotation();
    // The stream's default of six significant digits applies: 0.1234567 prints as 0.123457, so
    // smaller drifts go unnoticed.
    out << o.name() << ' ' << p.x << ' ' << p.y << ' ' << p.z << ' ' << q.x << ' ' << q.y << ' '
        << q.z << ' ' << q.w << ' ' << s.x << ' ' << s.y << ' ' << s.z << ' ' << o.activeSelf()
        << '\n';
    for (const vz::Object* child : o.children()) describeTree(out, *child);
}

// Two equal strings stand for equal state. Only what hangs below the two components' objects is
// walked, so a part placed elsewhere in the scene would need adding here. The message count is
// passed in because it belongs to the viewer.
std::string stateOf(const CarPhysicsOpeation& cpo, const AnimationControl& ac, size_t messages) {
    std::ostringstream out;
    describeTree(out, cpo.object());
    describeTree(out, ac.object());
    for (bool flag : {cpo.leftFrontDoor, cpo.rightFrontDoor, cpo.leftRearDoor, cpo.rightRearDoor,
                      cpo.WindowFL, cpo.WindowFR, cpo.WindowBL, cpo.WindowBR, cpo.linestate,
                      cpo.onTrunkLid, ac.DeskOpen, ac.FootStepOpen})
        out << flag;
    out << ' ' << cpo.LastCarPaintColor << ' ' << messages;
    return out.str();
}

TEST_F(Gen1MechanicsCommandsTest, ANumberThatDoesNotParseChangesNothing) {
    const auto state = [&] { return stateOf(*cpo, ac(), viewer.messages().size()); };
    for (const std::string& text : hostileTexts())
        for (const char* op : {"DoorControl", "WindowControl"}) {
            SCOPED_TRACE(op + (" \"" + text.substr(0, 16) + "\""));
            const std::string before = state();
            const size_t errorCount = errors().size();
            command(op, text);
            // -1 and 5 parse, so there is no error line, and the unchanged state below shows that
            // a number without a door or window is ignored.
            if (parsesAsInteger(text)) {  // no such door or window
                EXPECT_THAT(errors(), SizeIs(errorCount));
            } else {
                ASSERT_THAT(errors(), SizeIs(errorCount + 1));
                EXPECT_THAT(errors().back(), StartsWith(std::string("APIControl.") + op + ": "));
            }
            EXPECT_EQ(state(), before);
        }
    EXPECT_THAT(command("CallJs", "probe"), ElementsAre("VR:ButtonClicked:probe"));
}

TEST_F(Gen1MechanicsCommandsTest, TextArgumentsAreTakenAsTheyStand) {
    for (const std::string& text : hostileTexts()) {
        SCOPED_TRACE("\"" + text.substr(0, 16) + "\"");
        // Taken anew for each text, because the toggles at the end of a round leave parts such as
        // the fridge and the table changed for the next.
        const std::string before = stateOf(*cpo, ac(), viewer.messages().size());
        const size_t errorCount = errors().size();
        // A trim is one of three names; anything else does nothing at all.
        command("ChangeCarType", text);
        EXPECT_EQ(stateOf(*cpo, ac(), viewer.messages().size()), before);
        // Only "true" opens the table.
        command("Setdeskstate", "true");
        // None of the hostile texts is "true", so each must close the table just opened.
        command("Setdeskstate", text);
        EXPECT_FALSE(isOn(*desk));
        // Any text prefixes the line's report.
        EXPECT_THAT(command("SetLineState", text),
                    ElementsAre("VR:ButtonClicked:" + text + "_ex_top_Line_open"));
        // A second call toggles the line off again, so the next text gets the open report too.
        command("SetLineState", "");
        EXPECT_FALSE(cpo->linestate);
        // The commands without an argument ignore it.
        for (const char* op : {"Fridge", "DoRearSeat", "SmallDesk", "OnclickRVBTopcover"})
            command(op, text);
        EXPECT_THAT(errors(), SizeIs(errorCount));
        run(5);  // every motion has ended before the next text
    }
    EXPECT_THAT(command("CallJs", "probe"), ElementsAre("VR:ButtonClicked:probe"));
}

// ---- Scene reload

// A first-generation scene from a package: the surface holds the mechanics, whose tailgate is
// the only part.
const char* const kGen1Package = R"({
  "asset": {"version": "2.0"},
  "scenes": [{"name": "Gen1", "nodes": [0, 1]}],
  "nodes": [
    {"name": "APIControl", "extras": {"vz": {"tag": "APIcontrol", "components": [
      {"type": "APIControl", "fields": {
        "CPO": {"node": "CarPhysics", "component": "CarPhysicsOpeation"}}}]}}},
    {"name": "CarPhysics", "children": [2], "extras": {"vz": {"components": [
      {"type": "CarPhysicsOpeation", "fields": {
        "trunkLid": {"node": "CarPhysics/TrunkLid"}, "trunkLidRoateVector3": [-70, 0, 0]}}]}}},
    {"name": "TrunkLid"}
  ]
})";

// Loads a real package from a folder of its own and drives it with plain viewer calls, without the
// rig above. The tailgate command meets an incomplete car and stops partway, but by then the
// tailgate is moving, which is all the test needs.
class Gen1ReloadTest : public ::testing::Test {
  protected:
    Gen1ReloadTest() {
        std::filesystem::create_directories(folder);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before loadPackage reads it.
        std::ofstream(folder / "gen1.gltf") << kGen1Package;
        engine().sceneManager().loadPackage(folder / "gen1.gltf");
        engine().sceneManager().loadSceneAsync("Gen1");
        frames(3);
    }
    ~Gen1ReloadTest() override { std::filesystem::remove_all(folder); }

    vz::Engine& engine() { return viewer.engine(); }
    void frames(int count) {
        for (int i = 0; i < count; ++i) viewer.step(0.25f);
    }
    // Looks the component up afresh on every call, since a reload replaces it and a pointer kept
    // from before would dangle. Null when the object or the component is absent.
    CarPhysicsOpeation* mechanics() {
        vz::Object* car = engine().find("CarPhysics");
        return car ? car->getComponent<CarPhysicsOpeation>() : nullptr;
    }

    // The process id separates test runs going on at the same time, and the test name separates
    // tests within one process.
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) /
        ("gen1_reload_" + std::to_string(getpid()) + "_" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    vz::Viewer viewer;
};

TEST_F(Gen1ReloadTest, InitSceenStartsEveryComponentAgainFromItsCreationState) {
    ASSERT_NE(mechanics(), nullptr);
    // A Ref turns false once its component is destroyed, so it can be tested after the reload
    // where a plain pointer could not.
    vz::Ref<CarPhysicsOpeation> before = mechanics();
    viewer.send("APIControl", "TrunkControl", "");  // stops at the view turn, the tailgate moving
    // Twenty frames of 0.25 seconds are five seconds. The flag and the tailgate must have left
    // their creation state first, or the reload would have nothing to undo.
    frames(20);
    ASSERT_TRUE(before->onTrunkLid);
    ASSERT_NE(engine().find("TrunkLid")->localEulerAngles(), vz::Vec3::zero());

    viewer.send("APIControl", "InitSceen", "");
    frames(3);
    EXPECT_FALSE(before);  // the old mechanics are gone
    CarPhysicsOpeation* after = mechanics();
    ASSERT_NE(after, nullptr);
    EXPECT_FALSE(after->onTrunkLid);
    EXPECT_EQ(engine().find("TrunkLid")->localEulerAngles(), vz::Vec3::zero());
    EXPECT_EQ(engine().sceneManager().activeSceneName(), "Gen1");
    // The new surface holds the new mechanics.
    viewer.send("APIControl", "TrunkControl", "");
    frames(1);
    EXPECT_TRUE(after->onTrunkLid);
}

}  // namespace
