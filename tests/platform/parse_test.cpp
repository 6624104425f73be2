/*
 * Pins the text-to-number parsers, the splitter and the float formatter down with tables of
 * inputs. Each parser is held from both sides: texts it must accept with the exact value, and
 * texts for which it must throw vz::ParseError. The formatter is tied back to parseFloat by a
 * round trip, so the two have to change together.
 */
#include "platform/parse.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "platform/abort.h"

namespace {

using namespace std::string_literals;
using ::testing::ElementsAre;

TEST(ParseInt, AcceptsSignedDecimalWithSurroundingSpace) {
    struct Case {
        std::string text;
        int32_t value;
    };
    // Both ends of the int32_t range are accepted, and leading zeros do not count towards
    // overflow: the long last text is simply 5.
    const Case cases[] = {{"1", 1},
                          {" 1", 1},
                          {"01", 1},
                          {"\t42\r\n", 42},
                          {"+7", 7},
                          {"-7", -7},
                          {"-0", 0},
                          {"2147483647", std::numeric_limits<int32_t>::max()},
                          {"-2147483648", std::numeric_limits<int32_t>::min()},
                          {"000000000000000000000005", 5}};
    for (const Case& c : cases) EXPECT_EQ(vz::parseInt(c.text), c.value) << c.text;
}

TEST(ParseInt, RejectsEverythingElse) {
    // 2147483648 and -2147483649 lie one past each end of the range. The s suffix keeps the
    // embedded nul in the string; without it "1\0" would shrink to "1" and parse.
    const std::string cases[] = {"1.0",
                                 "",
                                 "0x10",
                                 " ",
                                 "+",
                                 "-",
                                 "+-1",
                                 "- 1",
                                 "1 2",
                                 "1,000",
                                 "1e3",
                                 "2147483648",
                                 "-2147483649",
                                 "99999999999999999999",
                                 "\xef\xbc\x91",
                                 "1\0"s,
                                 "\0"s + "1",
                                 "true"};
    for (const std::string& c : cases) EXPECT_THROW(vz::parseInt(c), vz::ParseError) << c;
}

TEST(ParseHex, ReadsUpToEightDigitsAsTwosComplement) {
    struct Case {
        std::string text;
        int32_t value;
    };
    // Eight digits fill all 32 bits, so the top bit becomes the sign: 80000000 is the minimum and
    // FFFFFFFF is -1.
    const Case cases[] = {{"ff", 255},
                          {" FF\t", 255},
                          {"0", 0},
                          {"00000001", 1},
                          {"7fffffff", std::numeric_limits<int32_t>::max()},
                          {"80000000", std::numeric_limits<int32_t>::min()},
                          {"FFFFFFFF", -1},
                          {"aBcD", 0xabcd}};
    for (const Case& c : cases) EXPECT_EQ(vz::parseHex(c.text), c.value) << c.text;
}

TEST(ParseHex, RejectsPrefixSignsAndNineDigits) {
    const std::string cases[] = {"",   " ",         "0x10", "#ff",   "-1",
                                 "+1", "123456789", "g",    "ff ff", "f\0"s};
    for (const std::string& c : cases) EXPECT_THROW(vz::parseHex(c), vz::ParseError) << c;
}

TEST(ParseFloat, AcceptsPlainDecimalNotation) {
    struct Case {
        std::string text;
        float value;
    };
    const Case cases[] = {{"1.5", 1.5f}, {" -2.25 ", -2.25f}, {"+.5", 0.5f},    {"5.", 5},
                          {"1e3", 1000}, {"1E-2", 0.01f},     {"-1.5e+1", -15}, {"0.9", 0.9f},
                          {"7", 7},      {"3.4e38", 3.4e38f}};
    // The comparison is exact, so the parser must give the same float as the compiler does for the
    // literal.
    for (const Case& c : cases) EXPECT_EQ(vz::parseFloat(c.text), c.value) << c.text;
    // -0 equals 0 under ==, so a lost sign would only show through signbit.
    EXPECT_TRUE(std::signbit(vz::parseFloat("-0")));
}

TEST(ParseFloat, RejectsSeparatorsSpecialsAndOverflow) {
    // 1e39 is past the largest float, about 3.4e38, and must throw instead of turning into
    // infinity.
    const std::string cases[] = {"",    ".",    "-",    "1,5",   "1.2.3",    "1e",     "e5",
                                 "1e+", "inf",  "nan",  "-inf",  "0x1p3",    "1 000",  "--1",
                                 "+-1", "1.0f", "1e39", "-1e39", "\xd9\xa1", "1.5\0"s, "1_000"};
    for (const std::string& c : cases) EXPECT_THROW(vz::parseFloat(c), vz::ParseError) << c;
}

TEST(Parse, FailureMessageShowsABoundedExcerpt) {
    const std::string huge(1 << 20, 'x');
    // The unary plus turns each lambda into a plain function pointer; without it the three would
    // have different types and could not share one list.
    for (auto parse : {+[](std::string_view t) { vz::parseInt(t); },
                       +[](std::string_view t) { vz::parseHex(t); },
                       +[](std::string_view t) { vz::parseFloat(t); }}) {
        try {
            parse(huge);
            ADD_FAILURE() << "parsed";
        } catch (const vz::ParseError& e) {
            EXPECT_LT(std::strlen(e.what()), 200u);
        }
    }
}

TEST(Split, KeepsEmptyPieces) {
    // Every separator character ends a piece, so n separators give n + 1 pieces and an empty text
    // gives one empty piece.
    EXPECT_THAT(vz::split("a,,b", ","), ElementsAre("a", "", "b"));
    EXPECT_THAT(vz::split("", ","), ElementsAre(""));
    EXPECT_THAT(vz::split(",", ","), ElementsAre("", ""));
    // The second argument is a set of single characters, not one long separator.
    EXPECT_THAT(vz::split("1_2,3", ",_"), ElementsAre("1", "2", "3"));
    EXPECT_THAT(vz::split("abc", ""), ElementsAre("abc"));
    EXPECT_THAT(vz::split("a\0b"s, ","), ElementsAre("a\0b"s));
}

TEST(FormatFloat, IsShortestRoundTrip) {
    EXPECT_EQ(vz::formatFloat(0.9f), "0.9");
    EXPECT_EQ(vz::formatFloat(1), "1");
    EXPECT_EQ(vz::formatFloat(-2.5f), "-2.5");
    EXPECT_EQ(vz::formatFloat(100), "100");
    EXPECT_EQ(vz::formatFloat(0.1f), "0.1");
    // 16777217 is 2^24 + 1, which a float cannot hold; the literal is already 16777216 before it
    // is formatted.
    for (float v : {0.9f, 1.0f / 3, 123456.79f, -0.001f, 3.4e38f, 1e-30f, 16777217.0f})
        EXPECT_EQ(vz::parseFloat(vz::formatFloat(v)), v) << vz::formatFloat(v);
}

}  // namespace
