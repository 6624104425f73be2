#include "lighting/VZAPP_CarLight.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/material.h"
#include "support/core_fixture.h"

namespace {

using ::testing::IsEmpty;
using ::testing::Not;
using Vz::vzapp::VZAPP_CarLight;
using Lamps = VZAPP_CarLight::Lamps;

// 0.1 s frames end the 0.2 s and 0.8 s waits after exactly 2 and 8 frames.
constexpr float kFrame = 0.1f;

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
    explicit MaterialContext(vz::Material& material) : material_(material) {}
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
        MaterialContext materials(handleMaterial);
        light.typeInfo()
            .field("HandleLight")
            ->set(light, vz::Value::Members{{"material", "HandleLight"}}, materials);
        // The side-position request is shared by every controller and outlives each test.
        light.OnSidePositionLight("0");
    }

    void command(const std::string& op, const std::string& text) {
        viewer.send("CarLight", op, text);
        frame();
    }
    void frame() {
        viewer.step(kFrame);
        ++frames_;
    }
    void runTo(float seconds) {
        while (frames_ < std::lround(seconds / kFrame)) frame();
    }
    // One character per lamp: '1' lit, '0' dark.
    static std::string lamps(const Lamps& group) {
        std::string out;
        for (const auto& lamp : group) out += lamp->activeSelf() ? '1' : '0';
        return out;
    }
    static void light_up(const Lamps& group) {
        for (const auto& lamp : group) lamp->setActive(true);
    }

    vz::Object& lampRoot = make("Lamps");
    vz::Object& carLight = make("CarLight");
    VZAPP_CarLight& light = carLight.addComponent<VZAPP_CarLight>();
    vz::Material handleMaterial{"HandleLight"};
    int frames_ = 0;
};

struct OnOffCase {
    const char* command;
    Lamps VZAPP_CarLight::*group;
};

class OnOffGroupTest : public VZAPP_CarLightTest,
                       public ::testing::WithParamInterface<OnOffCase> {};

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

TEST_P(FlashGroupTest, BlinksLitAndDarkForPointEightSecondsEach) {
    flash("1");
    EXPECT_EQ(lamps(group()), "11");
    runTo(0.7f);
    EXPECT_EQ(lamps(group()), "11");
    runTo(0.8f);
    EXPECT_EQ(lamps(group()), "00");
    runTo(1.5f);
    EXPECT_EQ(lamps(group()), "00");
    runTo(1.6f);
    EXPECT_EQ(lamps(group()), "11");
    runTo(2.4f);
    EXPECT_EQ(lamps(group()), "00");
    runTo(3.2f);
    EXPECT_EQ(lamps(group()), "11");
}

TEST_P(FlashGroupTest, ZeroWhileLitDarkensAtTheEndOfTheLitHalfAndTheSequenceEnds) {
    flash("1");
    runTo(0.3f);
    flash("0");
    EXPECT_EQ(lamps(group()), "11");
    runTo(0.7f);
    EXPECT_EQ(lamps(group()), "11");
    runTo(0.8f);
    EXPECT_EQ(lamps(group()), "00");
    runTo(1.6f);
    EXPECT_EQ(lamps(group()), "00");
    // Gone: nothing switches the lamps any more.
    light_up(group());
    runTo(4.0f);
    EXPECT_EQ(lamps(group()), "11");
}

TEST_P(FlashGroupTest, ARepeatedOneRestartsTheCycleLitAtOnce) {
    flash("1");
    runTo(1.0f);  // dark half
    flash("1");
    EXPECT_EQ(lamps(group()), "11");
    runTo(1.7f);
    EXPECT_EQ(lamps(group()), "11");
    runTo(1.8f);
    EXPECT_EQ(lamps(group()), "00");
    runTo(2.6f);
    EXPECT_EQ(lamps(group()), "11");
}

TEST_P(FlashGroupTest, OtherTextsAreIgnored) {
    flash("1");
    for (const char* ignored : {"", "01", "false"}) flash(ignored);
    runTo(1.6f);  // still blinking: the flag was not cleared
    EXPECT_EQ(lamps(group()), "11");
    EXPECT_THAT(errors(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Groups, FlashGroupTest,
    ::testing::Values(OnOffCase{"OnturnLight_F", &VZAPP_CarLight::turnLight_F},
                      OnOffCase{"OnturnLight_B", &VZAPP_CarLight::turnLight_B},
                      OnOffCase{"OnSideTurnSignalsLight", &VZAPP_CarLight::SideTurnSignalsLight},
                      OnOffCase{"OnHazardWarningFlash", &VZAPP_CarLight::HazardWarningFlash}),
    [](const auto& info) { return std::string(info.param.command); });

TEST_F(VZAPP_CarLightTest, HazardOverFrontTurnSignalsStopsThemForGood) {
    command("OnturnLight_F", "1");
    runTo(0.4f);
    light_up(light.turnLight_B);
    command("OnHazardWarningFlash", "1");
    EXPECT_EQ(lamps(light.turnLight_F), "00");
    EXPECT_EQ(lamps(light.turnLight_B), "00");
    EXPECT_EQ(lamps(light.HazardWarningFlash), "11");
    runTo(1.1f);
    EXPECT_EQ(lamps(light.HazardWarningFlash), "11");
    runTo(1.2f);
    EXPECT_EQ(lamps(light.HazardWarningFlash), "00");
    command("OnHazardWarningFlash", "0");
    runTo(5.0f);
    EXPECT_EQ(lamps(light.HazardWarningFlash), "00");
    EXPECT_EQ(lamps(light.turnLight_F), "00");
}

TEST_F(VZAPP_CarLightTest, ZeroWithoutARunningSequenceChangesNothing) {
    light_up(light.turnLight_F);
    command("OnturnLight_F", "0");
    runTo(2.0f);
    EXPECT_EQ(lamps(light.turnLight_F), "11");
}

TEST_F(VZAPP_CarLightTest, AFlashFreezesBlinkingSidePositionLampsWithoutClearingTheirRequest) {
    command("OnSidePositionLight", "1");
    runTo(0.4f);
    command("OnturnLight_F", "1");
    runTo(3.0f);
    EXPECT_EQ(lamps(light.SidePositionLight), "11");  // frozen lit
    // Still requested: leaving halo mode makes them blink again.
    command("OnHALO_lights", "0");
    EXPECT_EQ(lamps(light.SidePositionLight), "11");
    runTo(3.8f);
    EXPECT_EQ(lamps(light.SidePositionLight), "00");
}

TEST_F(VZAPP_CarLightTest, SidePositionLampsBlinkAndZeroEndsThemDark) {
    command("OnSidePositionLight", "1");
    EXPECT_EQ(lamps(light.SidePositionLight), "11");
    runTo(0.8f);
    EXPECT_EQ(lamps(light.SidePositionLight), "00");
    runTo(1.6f);
    EXPECT_EQ(lamps(light.SidePositionLight), "11");
    command("OnSidePositionLight", "0");
    runTo(2.3f);
    EXPECT_EQ(lamps(light.SidePositionLight), "11");
    runTo(2.4f);
    EXPECT_EQ(lamps(light.SidePositionLight), "00");
    runTo(5.0f);
    EXPECT_EQ(lamps(light.SidePositionLight), "00");
    EXPECT_EQ(lamps(light.turnLight_F), "00");
}

TEST_F(VZAPP_CarLightTest, BesideHaloLampsSidePositionLampsStandLitUntilHaloGoesOff) {
    command("OnHALO_lights", "1");
    command("OnSidePositionLight", "1");
    EXPECT_EQ(lamps(light.HALO_lights), "11");
    EXPECT_EQ(lamps(light.SidePositionLight), "11");
    runTo(4.0f);
    EXPECT_EQ(lamps(light.SidePositionLight), "11");
    command("OnHALO_lights", "0");
    EXPECT_EQ(lamps(light.HALO_lights), "00");
    EXPECT_EQ(lamps(light.SidePositionLight), "11");
    runTo(4.8f);
    EXPECT_EQ(lamps(light.SidePositionLight), "00");
    runTo(5.6f);
    EXPECT_EQ(lamps(light.SidePositionLight), "11");
}

TEST_F(VZAPP_CarLightTest, HaloTwoLeavesHaloLampsButMakesSidePositionLampsBlink) {
    command("OnHALO_lights", "1");
    command("OnSidePositionLight", "1");
    runTo(1.0f);
    command("OnHALO_lights", "2");
    EXPECT_EQ(lamps(light.HALO_lights), "11");
    EXPECT_EQ(lamps(light.SidePositionLight), "11");
    runTo(1.8f);
    EXPECT_EQ(lamps(light.SidePositionLight), "00");
    runTo(2.6f);
    EXPECT_EQ(lamps(light.SidePositionLight), "11");
}

TEST_F(VZAPP_CarLightTest, HaloOffWithoutARequestLeavesSidePositionLampsDark) {
    command("OnHALO_lights", "0");
    runTo(2.0f);
    EXPECT_EQ(lamps(light.SidePositionLight), "00");
}

TEST_F(VZAPP_CarLightTest, HaloOnWhileBlinkingSettlesLitAfterTheCurrentCycle) {
    command("OnSidePositionLight", "1");
    runTo(0.3f);
    command("OnHALO_lights", "1");
    runTo(0.8f);
    EXPECT_EQ(lamps(light.SidePositionLight), "00");  // the cycle's dark half still runs
    runTo(1.6f);
    EXPECT_EQ(lamps(light.SidePositionLight), "11");
    runTo(4.0f);
    EXPECT_EQ(lamps(light.SidePositionLight), "11");
}

TEST_F(VZAPP_CarLightTest, TheSidePositionRequestOutlivesTheController) {
    command("OnSidePositionLight", "1");
    engine().closeScene(scene);
    vz::Scene& next = engine().createScene("Next");
    vz::Object& lamp = next.createObject("Side");
    lamp.setActive(false);
    auto& again = next.createObject("CarLight").addComponent<VZAPP_CarLight>();
    again.SidePositionLight = {&lamp};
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

TEST_P(ChargingPortTest, ChargingStatesBlinkAndIdleStatesLightSteadily) {
    command("OnChargingPortLight", GetParam().text);
    EXPECT_EQ(port(), "10");  // only the first lamp is used
    runTo(0.1f);
    EXPECT_EQ(port(), "10");
    runTo(0.2f);
    EXPECT_EQ(port(), GetParam().blinks ? "00" : "10");
    runTo(0.4f);
    EXPECT_EQ(port(), "10");
    runTo(0.6f);
    EXPECT_EQ(port(), GetParam().blinks ? "00" : "10");
    runTo(10.0f);
    EXPECT_EQ(port(), "10");
}

INSTANTIATE_TEST_SUITE_P(States, ChargingPortTest,
                         ::testing::Values(ChargingCase{"0", false}, ChargingCase{"1", true},
                                           ChargingCase{"2", false}, ChargingCase{"3", true},
                                           ChargingCase{" 1", true}));

TEST_F(VZAPP_CarLightTest, ChargingPortBlinksUntilAFlashCommand) {
    command("OnChargingPortLight", "1");
    runTo(0.2f);
    command("OnChargingPortLight", "0");  // lit now, yet the blink goes on
    EXPECT_EQ(lamps(light.ChargingPortLight), "10");
    runTo(0.6f);
    EXPECT_EQ(lamps(light.ChargingPortLight), "00");
    command("OnturnLight_B", "1");
    runTo(4.8f);  // a lit half, had the blink gone on
    EXPECT_EQ(lamps(light.ChargingPortLight), "00");
}

TEST_F(VZAPP_CarLightTest, ChargingPortIgnoresTextsThatAreNoStateAndStatesOutOfRange) {
    for (const char* text : {"4", "-1", "1.0", "abc", ""}) command("OnChargingPortLight", text);
    runTo(2.0f);
    EXPECT_EQ(lamps(light.ChargingPortLight), "00");
    // The three texts that are no integer abort the command with one error line each.
    EXPECT_EQ(errors().size(), 3u);
}

TEST_F(VZAPP_CarLightTest, EmptyGroupsMakeTheirCommandsDoNothing) {
    light.ChargingPortLight.clear();
    light.turnLight_F.clear();
    command("OnChargingPortLight", "1");
    command("OnturnLight_F", "1");
    runTo(2.0f);
    EXPECT_THAT(errors(), IsEmpty());
}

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

TEST_F(VZAPP_CarLightTest, AMissingHandleMaterialOnlyLogs) {
    light.HandleLight = nullptr;
    command("OnExteriorDoorHandleLight", "1");
    EXPECT_THAT(errors(), Not(IsEmpty()));
    command("OnDippedLights", "1");
    EXPECT_EQ(lamps(light.DippedLights), "11");
}

TEST_F(VZAPP_CarLightTest, DeactivatingTheControllerStopsItsSequences) {
    command("OnHazardWarningFlash", "1");
    command("OnSidePositionLight", "1");
    carLight.setActive(false);
    runTo(3.0f);
    EXPECT_EQ(lamps(light.HazardWarningFlash), "11");
    EXPECT_EQ(lamps(light.SidePositionLight), "11");
}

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
    std::mt19937 random(2026);
    const size_t before = engine().liveRoutines();
    size_t startedSinceStopAll = 0;  // sequences that only a flash command's "1" stops
    size_t most = 0;
    for (int i = 0; i < 100'000; ++i) {  // 10 000 s
        if (random() % 20 == 0) {
            const bool flash = random() % 2 == 0;
            const std::string op = flash ? kFlashes[random() % 4] : kOthers[random() % 3];
            const std::string text = kTexts[random() % 4];
            viewer.send("CarLight", op, text);
            if (flash && text == "1") startedSinceStopAll = 0;
            const bool starts = (op == "OnSidePositionLight" && text == "1") ||
                                (op == "OnHALO_lights" && text != "1") ||
                                (op == "OnChargingPortLight" && (text == "1" || text == "3"));
            if (!flash && starts) ++startedSinceStopAll;
        }
        frame();
        const size_t live = engine().liveRoutines() - before;
        ASSERT_LE(live, 1 + startedSinceStopAll) << "at frame " << i;
        most = std::max(most, live);
    }
    EXPECT_GT(most, 1u);  // the run did overlap sequences
    command("OnHazardWarningFlash", "1");
    command("OnHazardWarningFlash", "0");
    runTo(float(frames_) * kFrame + 1.7f);
    EXPECT_EQ(engine().liveRoutines(), before);
    EXPECT_THAT(errors(), IsEmpty());
}

}  // namespace
