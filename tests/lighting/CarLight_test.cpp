/*
 * Sends click and state commands to a CarLight component and reads back which lamp objects are
 * active. The fixture creates one inactive object per lamp and binds it to the field of the same
 * name, so tests can name lamps by field. Click commands flip a flag of their own, while state
 * commands set lamps from the text "0" or "1". The later tests cover how turn signals, hazard
 * flash and width lamps block or override one another, which depends on the order in which the
 * commands arrive.
 */
#include "lighting/CarLight.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "support/core_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each entry serves both as a field name on the component and as the name of the lamp object, so
// it must match the field's spelling exactly.
constexpr const char* kSingleLamps[] = {
    "FrontLightBeam", "leftDippedLights", "rightDippedLights", "widthLamp",      "widthLamp_L",
    "widthLamp_R",    "backLight",        "turnLight_L",       "turnLight_R",    "doubleFlash",
    "headLight",      "rearFogLight",     "lightFrontL_Far",   "lightFrontR_Far"};

// A first-generation lamp controller on "CarLight" whose lamps, all dark, are objects named
// after their fields under "Lamps" ("turnLights" holds "turnLights_0" and "turnLights_1").
class CarLightTest : public vztest::CoreTest {
  protected:
    // The members declared below are initialised before this body runs, so lampRoot and light
    // already exist here.
    CarLightTest() {
        for (const char* field : kSingleLamps) set(light, field, lamp(field));
        set(light, "turnLights", vz::Value::Array{lamp("turnLights_0"), lamp("turnLights_1")});
    }

    // Creates the dark object first and then returns a reference by path. The path works because
    // the parent is lampRoot, which is named "Lamps".
    vz::Value lamp(const std::string& name) {
        make(name, &lampRoot).setActive(false);
        return vztest::nodeRef("Lamps/" + name);
    }
    // Steps one frame after sending, so the command's effect can be checked as soon as this
    // returns.
    void command(const std::string& op, const std::string& text = {}) {
        viewer.send("CarLight", op, text);
        viewer.step(0.1f);
    }
    // The lookup result is used without a null check, so the name must be one that lamp() has
    // created.
    bool shown(const std::string& name) const { return lampRoot.find(name)->activeSelf(); }
    // One character per lamp: '1' shown, '0' not.
    std::string lamps(const std::vector<std::string>& names) const {
        std::string out;
        for (const auto& name : names) out += shown(name) ? '1' : '0';
        return out;
    }
    // The order is front, back, left, right: "1101" means that just the left side lamp is dark.
    std::string widthLamps() const {
        return lamps({"widthLamp", "backLight", "widthLamp_L", "widthLamp_R"});
    }

    vz::Object& lampRoot = make("Lamps");
    CarLight& light = make("CarLight").addComponent<CarLight>();
};

struct ToggleCase {
    const char* op;
    std::vector<std::string> lamps;
};

class ToggleTest : public CarLightTest, public ::testing::WithParamInterface<ToggleCase> {};

// The third command shows that the flag really flips each time, rather than the lamps going on
// once and off for good.
TEST_P(ToggleTest, SwitchesItsLampsOnThenOff) {
    const std::string on(GetParam().lamps.size(), '1');
    const std::string off(GetParam().lamps.size(), '0');
    command(GetParam().op, "0");  // a text sent along is ignored
    EXPECT_EQ(lamps(GetParam().lamps), on);
    command(GetParam().op);
    EXPECT_EQ(lamps(GetParam().lamps), off);
    command(GetParam().op);
    EXPECT_EQ(lamps(GetParam().lamps), on);
    EXPECT_THAT(errors(), IsEmpty());
}

// The command doubles as the test's name, so each must be unique and made of letters, digits or
// underscores. "OnClickRearFogLamp" and "Lightv" drive the same lamp through separate flags.
INSTANTIATE_TEST_SUITE_P(
    Toggles, ToggleTest,
    ::testing::Values(
        ToggleCase{"OnClickDippedLight", {"leftDippedLights", "rightDippedLights"}},
        ToggleCase{"OnClickFarLight", {"lightFrontL_Far", "lightFrontR_Far"}},
        ToggleCase{"OnClickWidthLamp", {"widthLamp", "backLight", "widthLamp_L", "widthLamp_R"}},
        ToggleCase{"FrontBigLight", {"widthLamp"}}, ToggleCase{"RearLight", {"backLight"}},
        ToggleCase{"TurnLight", {"turnLights_0", "turnLights_1"}},
        ToggleCase{"OnClickTurnLightLeft", {"turnLight_L"}},
        ToggleCase{"OnClickTurnLightRight", {"turnLight_R"}},
        ToggleCase{"OnClickDoubleFlash", {"doubleFlash"}},
        ToggleCase{"OnClickHeadLight", {"headLight"}},
        ToggleCase{"OnClickRearFogLamp", {"rearFogLight"}}, ToggleCase{"Lightv", {"rearFogLight"}}),
    [](const auto& info) { return std::string(info.param.op); });

TEST_F(CarLightTest, FrontBigLightWritesItsLogLine) {
    command("FrontBigLight");
    ASSERT_FALSE(viewer.logLines().empty());
    EXPECT_EQ(viewer.logLines().back().text, "killlight");
    EXPECT_EQ(viewer.logLines().back().level, vz::LogLevel::Info);
}

struct StateCase {
    const char* op;
    std::vector<std::string> lamps;
};

class StateCommandTest : public CarLightTest, public ::testing::WithParamInterface<StateCase> {};

// A repeated "1" keeps the lamps lit, which tells a state command from a toggle. The literals have
// two characters because each case lists two lamps.
TEST_P(StateCommandTest, SetsItsLampsOnExactTextsOnly) {
    const auto& names = GetParam().lamps;
    for (const char* ignored : {"", " 1", "true", "2"}) command(GetParam().op, ignored);
    EXPECT_EQ(lamps(names), "00");
    command(GetParam().op, "1");
    EXPECT_EQ(lamps(names), "11");
    command(GetParam().op, "1");
    EXPECT_EQ(lamps(names), "11");
    command(GetParam().op, "0");
    EXPECT_EQ(lamps(names), "00");
}

INSTANTIATE_TEST_SUITE_P(
    States, StateCommandTest,
    ::testing::Values(StateCase{"onLowBeamStateChanged", {"leftDippedLights", "rightDippedLights"}},
                      StateCase{"onParkingLampStateChanged", {"widthLamp", "backLight"}}),
    [](const auto& info) { return std::string(info.param.op); });

// Had the toggle followed the lamps instead of its own flag, it would have darkened them here.
TEST_F(CarLightTest, LowBeamStateLeavesTheToggleFlagAlone) {
    command("onLowBeamStateChanged", "1");
    command("OnClickDippedLight");  // its flag was still off, so it turns on
    EXPECT_EQ(lamps({"leftDippedLights", "rightDippedLights"}), "11");
}

// Trace: the first command sets its flag and lights the lamp, "Lightv" sets the other flag and
// leaves it lit, and the third clears the first flag and darkens it although the other flag is
// still set.
TEST_F(CarLightTest, RearFogToggleFlagsAreNotKeptInStep) {
    command("OnClickRearFogLamp");
    command("Lightv");
    EXPECT_TRUE(shown("rearFogLight"));
    command("OnClickRearFogLamp");
    EXPECT_FALSE(shown("rearFogLight"));
}

// Ending the signal gives the left width lamp back, because the width lamps are still switched on.
TEST_F(CarLightTest, ATurnSignalTakesOverItsSidesWidthLamp) {
    command("OnClickWidthLamp");
    command("OnClickTurnLightLeft");
    EXPECT_TRUE(shown("turnLight_L"));
    EXPECT_EQ(widthLamps(), "1101");
    command("OnClickTurnLightLeft");
    EXPECT_FALSE(shown("turnLight_L"));
    EXPECT_EQ(widthLamps(), "1111");
}

// The width command runs during the signal yet still records that the lamps are on, so the right
// one lights as soon as the signal ends.
TEST_F(CarLightTest, WidthLampsSwitchedOnDuringASignalLeaveThatSideDark) {
    command("OnClickTurnLightRight");
    command("OnClickWidthLamp");
    EXPECT_EQ(widthLamps(), "1110");
    command("OnClickTurnLightRight");
    EXPECT_EQ(widthLamps(), "1111");
    command("OnClickWidthLamp");
    EXPECT_EQ(widthLamps(), "0000");
}

// The hazard command is refused once and then lights on its next send, so a refused command does
// not flip its flag. Otherwise that second send would have switched it off.
TEST_F(CarLightTest, TheFirstOfSignalsAndHazardBlocksTheOthersUntilItIsOff) {
    command("OnClickTurnLightLeft");
    command("OnClickTurnLightRight");
    command("OnClickDoubleFlash");
    EXPECT_EQ(lamps({"turnLight_L", "turnLight_R", "doubleFlash"}), "100");
    command("OnClickTurnLightLeft");
    command("OnClickDoubleFlash");
    EXPECT_EQ(lamps({"turnLight_L", "turnLight_R", "doubleFlash"}), "001");
    command("OnClickTurnLightLeft");
    command("OnClickTurnLightRight");
    EXPECT_EQ(lamps({"turnLight_L", "turnLight_R", "doubleFlash"}), "001");
    command("OnClickDoubleFlash");
    command("OnClickTurnLightRight");
    EXPECT_EQ(lamps({"turnLight_L", "turnLight_R", "doubleFlash"}), "010");
}

TEST_F(CarLightTest, HazardBlocksTheWidthLampToggle) {
    command("OnClickDoubleFlash");
    command("OnClickWidthLamp");
    EXPECT_EQ(widthLamps(), "0000");
    command("OnClickDoubleFlash");
    command("OnClickWidthLamp");  // its flag did not change while blocked
    EXPECT_EQ(widthLamps(), "1111");
}

// The front and back lamps stay lit during the hazard flash; just the two side lamps give way and
// then return.
TEST_F(CarLightTest, HazardTakesOverBothSideWidthLampsWhileWidthLampsAreOn) {
    command("OnClickWidthLamp");
    command("OnClickDoubleFlash");
    EXPECT_EQ(widthLamps(), "1100");
    command("OnClickDoubleFlash");
    EXPECT_EQ(widthLamps(), "1111");
}

// The counterpart of the test above: ending the hazard flash restores side lamps only if the width
// lamps were on.
TEST_F(CarLightTest, HazardWithWidthLampsOffLeavesSideWidthLampsOff) {
    command("OnClickDoubleFlash");
    command("OnClickDoubleFlash");
    EXPECT_EQ(widthLamps(), "0000");
}

// The left lamp is switched before the unset right one is reached, so it stays lit when the
// command aborts with one error line.
TEST_F(CarLightTest, AnUnsetLampStopsItsToggleAndOnlyThat) {
    light.rightDippedLights = nullptr;
    command("OnClickDippedLight");
    EXPECT_TRUE(shown("leftDippedLights"));
    EXPECT_THAT(errors(), ElementsAre(::testing::HasSubstr("OnClickDippedLight")));
    command("OnClickHeadLight");
    EXPECT_TRUE(shown("headLight"));
}

}  // namespace
