/*
 * Checks how a ConfigureCode text is split at underscores into a target part and a variant number,
 * and how applyTo turns these into a call on a material switcher. Parsing happens in the
 * constructor, so a bad number throws before anything can be applied. Two parameter tables cover
 * parsing and applying, and RecordingSwitch stands in for the switcher by writing down each call.
 */
#include "host/ConfigureCode.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/abort.h"

namespace {

using Target = ConfigureCode::Target;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct ParseCase {
    std::string code;
    Target target;
    int number;
};

class ConfigureCodeParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ConfigureCodeParse, NamesTargetAndVariant) {
    const ParseCase& c = GetParam();
    ConfigureCode code(c.code);
    EXPECT_EQ(code.target(), c.target);
    // The number is compared only where a part is named; the 0 in the None rows is a filler.
    if (c.target != Target::None) {
        EXPECT_EQ(code.number(), c.number);
    }
    // The message repeats the code unchanged, also when it names nothing or is empty.
    EXPECT_EQ(code.doneMessage(), "VR:ConfigureSwitchDone:" + c.code);
}

// In "ex_color_5_Aster" the pieces ex and color select Body and the third gives 5. Wheels and
// pedal are recognised with differing second pieces. A code needs at least four pieces; further
// ones are allowed, and the number may be negative or have a leading space.
INSTANTIATE_TEST_SUITE_P(
    Codes, ConfigureCodeParse,
    ::testing::Values(ParseCase{"ex_color_5_Aster", Target::Body, 5},
                      ParseCase{"in_color_3_x", Target::Interior, 3},
                      ParseCase{"wheels_a_2_20inch", Target::Wheels, 2},
                      ParseCase{"wheels_a_2_b", Target::Wheels, 2},
                      ParseCase{"pedal_x_1_y", Target::Pedal, 1},
                      ParseCase{"ex_color_-1_Aster_more", Target::Body, -1},
                      ParseCase{"ex_color_ 7_", Target::Body, 7},  // empty fourth piece counts
                      // Exact texts: case and spelling matter.
                      ParseCase{"EX_color_5_Aster", Target::None, 0},
                      ParseCase{"ex_Color_5_Aster", Target::None, 0},
                      ParseCase{"in_trim_3_x", Target::None, 0},
                      ParseCase{"roof_color_3_x", Target::None, 0},
                      // Fewer than four pieces: nothing named, nothing parsed.
                      ParseCase{"ex_color_5", Target::None, 0},
                      ParseCase{"ex_color_x", Target::None, 0}, ParseCase{"", Target::None, 0}));

// From four pieces on, the third is parsed whether or not the first two name a part, so
// "EX_color_x_Aster" throws instead of giving None. Empty and fractional numbers fail too, while
// the three-piece "ex_color_x" is never parsed.
TEST(ConfigureCode, BadVariantAbortsWhateverThePiecesName) {
    for (const char* code : {"ex_color_x_Aster", "EX_color_x_Aster", "ex_color__Aster",
                             "wheels_a_2.5_20inch", "nothing_at_all_here"})
        EXPECT_THROW(ConfigureCode{code}, vz::ParseError) << code;
}

// Any variant other than 1, here 0 and 2, means inactive.
TEST(ConfigureCode, PedalIsActiveOnlyForOne) {
    EXPECT_TRUE(ConfigureCode("pedal_x_1_y").pedalActive());
    EXPECT_FALSE(ConfigureCode("pedal_x_0_y").pedalActive());
    EXPECT_FALSE(ConfigureCode("pedal_x_2_y").pedalActive());
}

// Records what a code asks of the material switcher.
struct RecordingSwitch : vz::Lifetime {
    // applyTo works with any switcher type that offers these three methods, so their names and
    // parameters have to match its calls.
    void SwitchCarbodyMat(int i) { calls.push_back("body " + std::to_string(i)); }
    void SwitchDoorMat(int i) { calls.push_back("door " + std::to_string(i)); }
    void SwitchKTAWheelMat(int i, const std::string& s) {
        calls.push_back("wheels " + std::to_string(i) + " " + s);
    }
    std::vector<std::string> calls;
};

struct ApplyCase {
    std::string code;
    // No value means that the switcher must not be called at all.
    std::optional<std::string> call;
};

class ConfigureCodeApply : public ::testing::TestWithParam<ApplyCase> {};

TEST_P(ConfigureCodeApply, CallsTheNamedSwitch) {
    RecordingSwitch ms;
    ConfigureCode(GetParam().code).applyTo(vz::Ref<RecordingSwitch>(ms));
    if (GetParam().call)
        EXPECT_THAT(ms.calls, ElementsAre(*GetParam().call));
    else
        EXPECT_THAT(ms.calls, IsEmpty());
}

// A pedal code has a target but no call on the switcher; pedalActive() gives its state instead.
INSTANTIATE_TEST_SUITE_P(
    Codes, ConfigureCodeApply,
    ::testing::Values(ApplyCase{"ex_color_5_Aster", "body 5"}, ApplyCase{"in_color_2_x", "door 2"},
                      // The whole code goes along: the wheel size may sit in any piece.
                      ApplyCase{"wheels_20inch_2_b", "wheels 2 wheels_20inch_2_b"},
                      ApplyCase{"pedal_x_1_y", std::nullopt},
                      ApplyCase{"EX_color_5_Aster", std::nullopt},
                      ApplyCase{"ex_color_5", std::nullopt}));

// The reference is used only when a call is due. Three pieces name nothing and a pedal needs no
// switcher, so both pass with it unset, while a body code throws.
TEST(ConfigureCode, UnsetSwitcherAbortsOnlyWhenAPartIsNamed) {
    const vz::Ref<RecordingSwitch> unset;
    EXPECT_NO_THROW(ConfigureCode("ex_color_5").applyTo(unset));
    EXPECT_NO_THROW(ConfigureCode("pedal_x_1_y").applyTo(unset));
    EXPECT_THROW(ConfigureCode("ex_color_5_Aster").applyTo(unset), vz::MissingReference);
}

}  // namespace
