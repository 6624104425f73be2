/*
 * Drives VZAPP_CarLight with text commands on a clock of 0.1 s frames and compares the lit lamps
 * with expected timelines. Plain groups switch on exact texts, while turn signals, hazard flash,
 * side-position lamps and charging port run timed sequences. A flash command's "1" stops the
 * controller's running sequences before starting its own, so many tests check what survives such a
 * stop. The side-position request is state shared between controllers, which the fixture clears at
 * the start. Moments are chosen so that a sequence wrongly left running would show different
 * lamps.
 */
#include "lighting/VZAPP_CarLight.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <iomanip>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/material.h"
#include "support/core_fixture.h"
#include "support/state_snapshot.h"

namespace {

using ::testing::IsEmpty;
using ::testing::Not;
using Vz::vzapp::VZAPP_CarLight;
using Lamps = VZAPP_CarLight::Lamps;

// 0.1 s frames end the 0.2 s and 0.8 s waits after exactly 2 and 8 frames.
constexpr float kFrame = 0.1f;

// These must be the component's exact field names, since the fixture binds each group by looking
// up its field.
constexpr const char* kGroups[] = {
    "DippedLights",       "lightFront_Far",    "turnLight_F",
    "turnLight_B",        "GrilleLights_F",    "SBL",
    "RearPositionLight",  "HighBrakeLight",    "Brake_lights_B",
    "Reversing_lights",   "Fog_lights",        "licenseLight",
    "ADAS_lights",        "WelcomeLight",      "SideTurnSignalsLight",
    "HazardWarningFlash", "ChargingPortLight", "SidePositionLight",
    "HALO_lights"};

// Resolves every material reference to the one material the fixture has.
class MaterialContext : public vz::FieldContext {
  public:
    // Keeps just a reference, so the material must outlive this context.
    explicit MaterialContext(vz::Material& material) : material_(material) {}
    // Nothing resolves to an object here, so this context suits material fields alone.
    vz::Object* resolveNode(const vz::Value&) override { return nullptr; }
    vz::Lifetime* resolveAsset(std::string_view kind, const vz::Value&) override {
        return kind == "material" ? &material_ : nullptr;
    }

  private:
    vz::Material& material_;
};

// A lamp controller on "CarLight" with two dark lamps in every group, all bound by field name
// as a package binds them. The clock counts 0.1 s frames; a command sent now runs at the start
// of the next frame, whose time counts toward the command's first wait.
class VZAPP_CarLightTest : public vztest::CoreTest {
  protected:
    // Group "SBL", for example, gets the objects "SBL_0" and "SBL_1", bound in that order. The
    // order matters for the charging port, which uses its first lamp alone.
    VZAPP_CarLightTest() {
        for (const char* group : kGroups) {
            vz::Value::Array refs;
            for (int i = 0; i < 2; ++i) {
                const std::string name = std::string(group) + "_" + std::to_string(i);
                make(name, &lampRoot).setActive(false);
                refs.push_back(vztest::nodeRef("Lamps/" + name));
            }
            set(light, group, refs);
        }
        // The material has no package behind it, so its field is set through a context that hands
        // out the fixture's own material.
        MaterialContext materials(handleMaterial);
        light.typeInfo()
            .field("HandleLight")
            ->set(light, vz::Value::Members{{"material", "HandleLight"}}, materials);
        // The side-position request is shared by every controller and outlives each test.
        light.OnSidePositionLight("0");
    }

    // Costs one frame: a command sent when the clock shows 0.4 s has run by 0.5 s, and its 0.8 s
    // wait ends at 1.2 s.
    void command(const std::string& op, const std::string& text) {
        viewer.send("CarLight", op, text);
        frame();
    }
    // The clock is right only while frames pass through here, because stepping the viewer directly
    // leaves frames_ behind.
    void frame() {
        viewer.step(kFrame);
        ++frames_;
    }
    // Rounds because a float quotient such as 0.7 / 0.1 may fall just short of 7, and cutting it
    // off would lose a frame.
    static long frameAt(float seconds) { return std::lround(seconds / kFrame); }
    void runTo(float seconds) {
        while (frames_ < frameAt(seconds)) frame();
    }
    // One character per lamp: '1' lit, '0' dark.
    static std::string lamps(const Lamps& group) {
        std::string out;
        for (const auto& lamp : group) out += lamp->activeSelf() ? '1' : '0';
        return out;
    }
    // Bypasses the controller's commands, so a lamp that later goes dark was switched by the
    // controller.
    static void light_up(const Lamps& group) {
        for (const auto& lamp : group) lamp->setActive(true);
    }

    // A moment of a timeline: the time on the clock, in seconds, and the lamps lit then, as
    // lamps() gives them, one group after the other with a space between.
    struct Lit {
        float time;
        std::string lamps;
    };
    using Groups = std::initializer_list<std::reference_wrapper<const Lamps>>;
    // Runs the clock to each moment in turn and checks the groups' lamps there.
    void expectTimeline(Groups groups, std::initializer_list<Lit> timeline) {
        for (const Lit& at : timeline) {
            // Moments must not run backwards, since the clock can't. A moment equal to the current
            // time is fine and is checked without a step.
            ASSERT_LE(frames_, frameAt(at.time))
                << "the timeline goes back to " << std::setprecision(3) << at.time << " s";
            runTo(at.time);
            std::string lit;
            // The space goes before each group but the first, so two groups give text such as "11
            // 00".
            for (const Lamps& group : groups) lit += (lit.empty() ? "" : " ") + lamps(group);
            EXPECT_EQ(lit, at.lamps) << "at " << std::setprecision(3) << at.time << " s";
        }
    }

    // Every lamp and the door handles' material, for commands that must change nothing.
    vztest::StateSnapshot snapshot() { return vztest::StateSnapshot(viewer).watch(handleMaterial); }
    // Runs the clock to the time, checking now and at every frame that state still holds.
    void expectUnchangedUntil(const vztest::StateSnapshot& state, float seconds) {
        EXPECT_TRUE(state.unchanged());
        // Frames already used are subtracted: after one command, a check until 2.0 s runs 19 more
        // frames.
        const int from = frames_;
        EXPECT_TRUE(state.unchangedThrough(int(frameAt(seconds)) - from, [&] { frame(); }))
            << "frames of 0.1 s from " << std::setprecision(3) << float(from) * kFrame << " s";
    }

    vz::Object& lampRoot = make("Lamps");
    vz::Object& carLight = make("CarLight");
    VZAPP_CarLight& light = carLight.addComponent<VZAPP_CarLight>();
    vz::Material handleMaterial{"HandleLight"};
    // Whole frames are counted instead of adding up seconds, so rounding errors can't build up
    // over a long run.
    int frames_ = 0;
};

// A member pointer names the group without an object, so one case table can serve each test's own
// controller.
struct OnOffCase {
    const char* command;
    Lamps VZAPP_CarLight::*group;
};

class OnOffGroupTest : public VZAPP_CarLightTest,
                       public ::testing::WithParamInterface<OnOffCase> {};

// The near misses are sent while the lamps are dark, and "0 " while they are lit, so a loose
// comparison would show in either direction.
TEST_P(OnOffGroupTest, SwitchesTheWholeGroupOnExactTexts) {
    const Lamps& group = light.*GetParam().group;
    for (const char* ignored : {"", " 1", "true", "2"}) {
        command(GetParam().command, ignored);
        EXPECT_EQ(lamps(group), "00") << '"' << ignored << '"';
    }
    command(GetParam().command, "1");
    EXPECT_EQ(lamps(group), "11");
    command(GetParam().command, "0 ");
    EXPECT_EQ(lamps(group), "11");
    command(GetParam().command, "0");
    EXPECT_EQ(lamps(group), "00");
    EXPECT_THAT(errors(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Groups, OnOffGroupTest,
    ::testing::Values(OnOffCase{"OnDippedLights", &VZAPP_CarLight::DippedLights},
                      OnOffCase{"OnlightFront_Far", &VZAPP_CarLight::lightFront_Far},
                      OnOffCase{"OnGrilleLights_F", &VZAPP_CarLight::GrilleLights_F},
                      OnOffCase{"OnSBL", &VZAPP_CarLight::SBL},
                      OnOffCase{"OnRearPositionLight", &VZAPP_CarLight::RearPositionLight},
                      OnOffCase{"OnHighBrakeLight", &VZAPP_CarLight::HighBrakeLight},
                      OnOffCase{"OnBrake_lights_B", &VZAPP_CarLight::Brake_lights_B},
                      OnOffCase{"OnReversing_lights", &VZAPP_CarLight::Reversing_lights},
                      OnOffCase{"OnFog_lights", &VZAPP_CarLight::Fog_lights},
                      OnOffCase{"OnlicenseLight", &VZAPP_CarLight::licenseLight},
                      OnOffCase{"OnADAS_lights", &VZAPP_CarLight::ADAS_lights},
                      OnOffCase{"OnWelcomeLight", &VZAPP_CarLight::WelcomeLight},
                      OnOffCase{"OnHALO_lights", &VZAPP_CarLight::HALO_lights}),
    [](const auto& info) { return std::string(info.param.command); });

class FlashGroupTest : public VZAPP_CarLightTest, public ::testing::WithParamInterface<OnOffCase> {
  protected:
    const Lamps& group() const { return light.*GetParam().group; }
    void flash(const std::string& text) { command(GetParam().command, text); }
};

// The frame that runs the command counts toward the wait, so the lamps are lit in frames 1 to 7,
// dark in 8 to 15 and lit again from 16.
TEST_P(FlashGroupTest, BlinksLitAndDarkForPointEightSecondsEach) {
    flash("1");
    expectTimeline({group()}, {{0.1f, "11"},
                               {0.7f, "11"},
                               {0.8f, "00"},
                               {1.5f, "00"},
                               {1.6f, "11"},
                               {2.4f, "00"},
                               {3.2f, "11"}});
}

// "0" just clears a flag that the sequence reads at the end of its wait. Sent at 0.3 s, it
// therefore leaves the lamps lit until 0.8 s.
TEST_P(FlashGroupTest, ZeroWhileLitDarkensAtTheEndOfTheLitHalfAndTheSequenceEnds) {
    flash("1");
    runTo(0.3f);
    flash("0");
    expectTimeline({group()}, {{0.4f, "11"}, {0.7f, "11"}, {0.8f, "00"}, {1.6f, "00"}});
    // Gone: nothing switches the lamps any more.
    light_up(group());
    // In the old rhythm dark halves would start at exactly 2.4 s and 4.0 s, so a surviving
    // sequence would darken the lamps at both.
    expectTimeline({group()}, {{2.4f, "11"}, {4.0f, "11"}});
}

TEST_P(FlashGroupTest, ARepeatedOneRestartsTheCycleLitAtOnce) {
    flash("1");
    runTo(1.0f);  // dark half
    // The new cycle counts from 1.0 s: dark at 1.8 s, lit at 2.6 s. The old one would have been
    // lit at 1.8 s and dark at 2.6 s.
    flash("1");
    expectTimeline({group()}, {{1.1f, "11"}, {1.7f, "11"}, {1.8f, "00"}, {2.6f, "11"}});
}

TEST_P(FlashGroupTest, OtherTextsAreIgnored) {
    flash("1");
    for (const char* ignored : {"", "01", "false"}) flash(ignored);
    // Still blinking after the first cycle: the flag was not cleared.
    expectTimeline({group()}, {{0.8f, "00"}, {1.6f, "11"}, {2.4f, "00"}});
    EXPECT_THAT(errors(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Groups, FlashGroupTest,
    ::testing::Values(OnOffCase{"OnturnLight_F", &VZAPP_CarLight::turnLight_F},
                      OnOffCase{"OnturnLight_B", &VZAPP_CarLight::turnLight_B},
                      OnOffCase{"OnSideTurnSignalsLight", &VZAPP_CarLight::SideTurnSignalsLight},
                      OnOffCase{"OnHazardWarningFlash", &VZAPP_CarLight::HazardWarningFlash}),
    [](const auto& info) { return std::string(info.param.command); });

// The rear lamps are lit by hand to show that the hazard command darkens them too. At 2.1 s and
// 5.0 s the front signals would be in a lit half of their old rhythm, so they show that this
// sequence was stopped and not just darkened once.
TEST_F(VZAPP_CarLightTest, HazardOverFrontTurnSignalsStopsThemForGood) {
    const Groups signals = {light.turnLight_F, light.turnLight_B, light.HazardWarningFlash};
    command("OnturnLight_F", "1");
    runTo(0.4f);
    light_up(light.turnLight_B);
    command("OnHazardWarningFlash", "1");
    expectTimeline(signals, {{0.5f, "00 00 11"}, {1.1f, "00 00 11"}, {1.2f, "00 00 00"}});
    command("OnHazardWarningFlash", "0");
    // 2.1 s: a lit half, had the hazard lamps gone on.
    expectTimeline(signals, {{2.1f, "00 00 00"}, {5.0f, "00 00 00"}});
}

// The lamps lit by hand stay lit, because darkening is the work of a running sequence and not of
// the "0" command itself.
TEST_F(VZAPP_CarLightTest, ZeroWithoutARunningSequenceChangesNothing) {
    light_up(light.turnLight_F);
    const vztest::StateSnapshot state = snapshot();
    command("OnturnLight_F", "0");
    expectUnchangedUntil(state, 2.0f);
}

TEST_F(VZAPP_CarLightTest, AFlashFreezesBlinkingSidePositionLampsWithoutClearingTheirRequest) {
    command("OnSidePositionLight", "1");
    runTo(0.4f);
    command("OnturnLight_F", "1");
    expectTimeline({light.SidePositionLight}, {{0.8f, "11"}, {3.0f, "11"}});  // frozen lit
    // Still requested: leaving halo mode makes them blink again.
    command("OnHALO_lights", "0");
    expectTimeline({light.SidePositionLight}, {{3.1f, "11"}, {3.8f, "00"}, {4.6f, "11"}});
}

// The "0" arrives in the lit half that began at 1.6 s, which still runs out at 2.4 s. At 5.0 s a
// sequence left running would be in a lit half.
TEST_F(VZAPP_CarLightTest, SidePositionLampsBlinkAndZeroEndsThemDark) {
    const Groups sideAndTurn = {light.SidePositionLight, light.turnLight_F};
    command("OnSidePositionLight", "1");
    expectTimeline(sideAndTurn, {{0.1f, "11 00"}, {0.8f, "00 00"}, {1.6f, "11 00"}});
    command("OnSidePositionLight", "0");
    expectTimeline(sideAndTurn, {{2.3f, "11 00"}, {2.4f, "00 00"}, {5.0f, "00 00"}});
}

// Halo off does two things at once: it darkens the halo lamps and starts the side-position blink,
// whose first dark half begins 0.8 s after the command was sent at 4.0 s.
TEST_F(VZAPP_CarLightTest, BesideHaloLampsSidePositionLampsStandLitUntilHaloGoesOff) {
    const Groups haloAndSide = {light.HALO_lights, light.SidePositionLight};
    command("OnHALO_lights", "1");
    command("OnSidePositionLight", "1");
    expectTimeline(haloAndSide, {{0.2f, "11 11"}, {1.0f, "11 11"}, {4.0f, "11 11"}});
    command("OnHALO_lights", "0");
    expectTimeline(haloAndSide, {{4.1f, "00 11"}, {4.8f, "00 00"}, {5.6f, "00 11"}});
}

// "2" is neither of the texts that switch the halo lamps, but for the side-position lamps anything
// other than "1" ends halo mode.
TEST_F(VZAPP_CarLightTest, HaloTwoLeavesHaloLampsButMakesSidePositionLampsBlink) {
    const Groups haloAndSide = {light.HALO_lights, light.SidePositionLight};
    command("OnHALO_lights", "1");
    command("OnSidePositionLight", "1");
    runTo(1.0f);
    command("OnHALO_lights", "2");
    expectTimeline(haloAndSide, {{1.1f, "11 11"}, {1.8f, "11 00"}, {2.6f, "11 11"}});
}

TEST_F(VZAPP_CarLightTest, HaloOffWithoutARequestChangesNothing) {
    const vztest::StateSnapshot state = snapshot();
    command("OnHALO_lights", "0");
    expectUnchangedUntil(state, 2.0f);
}

// The running cycle checks for halo mode only when it comes round. The lamps go dark at 0.8 s and
// light at 1.6 s, then stay lit at 4.0 s, where blinking would have begun another dark half.
TEST_F(VZAPP_CarLightTest, HaloOnWhileBlinkingSettlesLitAfterTheCurrentCycle) {
    command("OnSidePositionLight", "1");
    runTo(0.3f);
    command("OnHALO_lights", "1");
    // The cycle's dark half still runs.
    expectTimeline({light.SidePositionLight}, {{0.8f, "00"}, {1.6f, "11"}, {4.0f, "11"}});
}

TEST_F(VZAPP_CarLightTest, TheSidePositionRequestOutlivesTheController) {
    command("OnSidePositionLight", "1");
    // The fixture's lamps and controller belong to this scene, so from here on the test uses only
    // the objects of the next one.
    engine().closeScene(scene);
    vz::Scene& next = engine().createScene("Next");
    vz::Object& lamp = next.createObject("Side");
    lamp.setActive(false);
    auto& again = next.createObject("CarLight").addComponent<VZAPP_CarLight>();
    again.SidePositionLight = {&lamp};
    // This controller never received a request of its own; the lamp lights because the earlier
    // controller's request is still set.
    again.OnHALO_lights("0");
    EXPECT_TRUE(lamp.activeSelf());
    steps(8, kFrame);
    EXPECT_FALSE(lamp.activeSelf());
}

struct ChargingCase {
    const char* text;
    bool blinks;
};

class ChargingPortTest : public VZAPP_CarLightTest,
                         public ::testing::WithParamInterface<ChargingCase> {
  protected:
    std::string port() const { return lamps(light.ChargingPortLight); }
};

// Only the first lamp is used.
TEST_P(ChargingPortTest, ChargingStatesBlinkAndIdleStatesLightSteadily) {
    // The second character stays '0' in either case. At 0.2 s and 0.6 s a blinking port is dark,
    // while a steady one still shows its first lamp.
    const std::string dark = GetParam().blinks ? "00" : "10";
    command("OnChargingPortLight", GetParam().text);
    // Each half lasts 0.2 s, so a full cycle is 0.4 s and 10.0 s falls on the start of the 26th
    // lit half.
    expectTimeline({light.ChargingPortLight},
                   {{0.1f, "10"}, {0.2f, dark}, {0.4f, "10"}, {0.6f, dark}, {10.0f, "10"}});
}

// " 1" counts as state 1 because this command reads its text as an integer, unlike the on/off
// groups, which compare it exactly.
INSTANTIATE_TEST_SUITE_P(States, ChargingPortTest,
                         ::testing::Values(ChargingCase{"0", false}, ChargingCase{"1", true},
                                           ChargingCase{"2", false}, ChargingCase{"3", true},
                                           ChargingCase{" 1", true}));

// The flash command runs at 0.7 s, in a dark half, so the port stays dark from then on. The idle
// state "0" sent before it lights the lamp but stops no blink.
TEST_F(VZAPP_CarLightTest, ChargingPortBlinksUntilAFlashCommand) {
    command("OnChargingPortLight", "1");
    runTo(0.2f);
    command("OnChargingPortLight", "0");  // lit now, yet the blink goes on
    expectTimeline({light.ChargingPortLight}, {{0.3f, "10"}, {0.6f, "00"}});
    command("OnturnLight_B", "1");
    // 4.8 s: a lit half, had the blink gone on.
    expectTimeline({light.ChargingPortLight}, {{0.8f, "00"}, {4.8f, "00"}});
}

// "4" and "-1" are integers without a state and are dropped silently, whereas "1.0", "abc" and the
// empty text fail to parse.
TEST_F(VZAPP_CarLightTest, ChargingPortIgnoresTextsThatAreNoStateAndStatesOutOfRange) {
    const vztest::StateSnapshot state = snapshot();
    for (const char* text : {"4", "-1", "1.0", "abc", ""}) {
        command("OnChargingPortLight", text);
        EXPECT_TRUE(state.unchanged()) << '"' << text << '"';
    }
    expectUnchangedUntil(state, 2.0f);
    // The three texts that are no integer abort the command with one error line each.
    EXPECT_EQ(errors().size(), 3u);
}

// The flash command runs with an empty group as well, and the snapshot shows that it touches no
// other group's lamps either.
TEST_F(VZAPP_CarLightTest, EmptyGroupsMakeTheirCommandsDoNothing) {
    light.ChargingPortLight.clear();
    light.turnLight_F.clear();
    const vztest::StateSnapshot state = snapshot();
    command("OnChargingPortLight", "1");
    EXPECT_TRUE(state.unchanged());
    command("OnturnLight_F", "1");
    expectUnchangedUntil(state, 2.0f);
    EXPECT_THAT(errors(), IsEmpty());
}

// Both colour properties are written together, white for on and black for off. "on" is no valid
// text, so the white set before it remains.
TEST_F(VZAPP_CarLightTest, DoorHandleLampsAreTheSharedMaterialsColour) {
    command("OnExteriorDoorHandleLight", "1");
    EXPECT_EQ(handleMaterial.getColor("_Color"), vz::Color::white());
    EXPECT_EQ(handleMaterial.getColor("_BaseColor"), vz::Color::white());
    command("OnExteriorDoorHandleLight", "on");
    EXPECT_EQ(handleMaterial.getColor("_Color"), vz::Color::white());
    command("OnExteriorDoorHandleLight", "0");
    EXPECT_EQ(handleMaterial.getColor("_Color"), vz::Color::black());
    EXPECT_EQ(handleMaterial.getColor("_BaseColor"), vz::Color::black());
    light.SetHandleLight(true);
    EXPECT_EQ(handleMaterial.getColor("_Color"), vz::Color::white());
}

// The dipped-light command afterwards shows that the failure ends that one command and leaves the
// controller working.
TEST_F(VZAPP_CarLightTest, AMissingHandleMaterialOnlyLogs) {
    light.HandleLight = nullptr;
    command("OnExteriorDoorHandleLight", "1");
    EXPECT_THAT(errors(), Not(IsEmpty()));
    command("OnDippedLights", "1");
    EXPECT_EQ(lamps(light.DippedLights), "11");
}

// The lamps keep the state they had when the controller went inactive. At 3.0 s both sequences
// would have been in a dark half, so lit lamps prove that they stopped.
TEST_F(VZAPP_CarLightTest, DeactivatingTheControllerStopsItsSequences) {
    command("OnHazardWarningFlash", "1");
    command("OnSidePositionLight", "1");
    carLight.setActive(false);
    runTo(3.0f);
    EXPECT_EQ(lamps(light.HazardWarningFlash), "11");
    EXPECT_EQ(lamps(light.SidePositionLight), "11");
}

// The lamps go dark at once, but the rear sequence keeps its rhythm and lights its group again at
// 1.6 s.
TEST_F(VZAPP_CarLightTest, StopFlashDarkensTurnSignalsWithoutStoppingTheirSequence) {
    command("OnturnLight_B", "1");
    light_up(light.turnLight_F);
    command("StopFlash", "");
    EXPECT_EQ(lamps(light.turnLight_F), "00");
    EXPECT_EQ(lamps(light.turnLight_B), "00");
    runTo(1.6f);
    EXPECT_EQ(lamps(light.turnLight_B), "11");
}

// Hours of commands at random moments: flash sequences replace one another, side-position
// sequences and charging-port blinks pile up only until the next flash command stops them all,
// and nothing outlives the final stop.
TEST_F(VZAPP_CarLightTest, RandomCommandsOverHoursKeepTheSequencesBounded) {
    constexpr const char* kFlashes[] = {"OnturnLight_F", "OnturnLight_B", "OnSideTurnSignalsLight",
                                        "OnHazardWarningFlash"};
    constexpr const char* kOthers[] = {"OnSidePositionLight", "OnHALO_lights",
                                       "OnChargingPortLight"};
    constexpr const char* kTexts[] = {"0", "1", "2", "3"};
    // A fixed seed and plain remainders give the same commands on each run, so a failing frame
    // number can be reproduced.
    std::mt19937 random(2026);
    // The bound concerns only routines started during the run, so those already alive are
    // subtracted.
    const size_t before = engine().liveRoutines();
    size_t startedSinceStopAll = 0;  // sequences that only a flash command's "1" stops
    size_t most = 0;
    for (int i = 0; i < 100'000; ++i) {  // 10 000 s
        // About one frame in twenty sends a command, roughly 5000 in the whole run, which leaves
        // sequences time to overlap and to end.
        if (random() % 20 == 0) {
            const bool flash = random() % 2 == 0;
            const std::string op = flash ? kFlashes[random() % 4] : kOthers[random() % 3];
            const std::string text = kTexts[random() % 4];
            viewer.send("CarLight", op, text);
            // Just "1" resets the count: the other flash texts stop no side-position sequence or
            // blink.
            if (flash && text == "1") startedSinceStopAll = 0;
            // This is an upper limit. A halo command is counted even when no side-position request
            // is set and nothing starts.
            const bool starts = (op == "OnSidePositionLight" && text == "1") ||
                                (op == "OnHALO_lights" && text != "1") ||
                                (op == "OnChargingPortLight" && (text == "1" || text == "3"));
            if (!flash && starts) ++startedSinceStopAll;
        }
        frame();
        const size_t live = engine().liveRoutines() - before;
        // The 1 stands for the flash sequence, of which one at most may live, since a new one
        // replaces the old.
        ASSERT_LE(live, 1 + startedSinceStopAll) << "at frame " << i;
        most = std::max(most, live);
    }
    // Without overlapping sequences the bound above would hold trivially and prove little.
    EXPECT_GT(most, 1u);  // the run did overlap sequences
    // The "1" stops everything that piled up, and the "0" lets the one sequence it started run
    // out.
    command("OnHazardWarningFlash", "1");
    command("OnHazardWarningFlash", "0");
    // 1.7 s is one frame more than a full 1.6 s blink cycle, enough for the last sequence to see
    // its cleared flag and end.
    runTo(float(frames_) * kFrame + 1.7f);
    EXPECT_EQ(engine().liveRoutines(), before);
    EXPECT_THAT(errors(), IsEmpty());
}

}  // namespace
