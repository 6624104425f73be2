#include "jni/Utf16.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

struct WellFormed {
    std::string utf8;
    std::u16string utf16;
};

TEST(Utf16, WellFormedTextConvertsBothWaysUnchanged) {
    const WellFormed cases[] = {
        {"", u""},
        {"VR:FetchDone:ex_color_5", u"VR:FetchDone:ex_color_5"},
        {"a\0b"s, u"a\0b"s},                            // NUL stays a character
        {"\xC3\xA9", u"\u00E9"},                        // two bytes
        {"\xE8\xBB\x8A\xE5\xAD\x90", u"\u8ECA\u5B50"},  // three bytes
        {"\xF0\x9F\x98\x80", u"\U0001F600"},            // four bytes, a surrogate pair
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},            // the last code point
        {"\xEF\xBF\xBD", u"\uFFFD"},
    };
    for (const WellFormed& c : cases) {
        EXPECT_EQ(vzjni::toUtf16(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(vzjni::toUtf8(c.utf16), c.utf8) << c.utf8;
    }
}

TEST(Utf16, EachMaximalInvalidSubpartOfUtf8BecomesOneReplacement) {
    const struct {
        std::string utf8;
        std::u16string expected;
    } cases[] = {
        {"\x80", u"\uFFFD"},        // stray continuation byte
        {"a\xE2\x82", u"a\uFFFD"},  // truncated at the end
        {"\xE2\x82"
         "A",
         u"\uFFFD"
         "A"},                                              // truncated before ASCII
        {"\xC0\x80", u"\uFFFD\uFFFD"},                      // overlong NUL
        {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},            // overlong three-byte form
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {"\xF5\xFF", u"\uFFFD\uFFFD"},                      // bytes that never occur
        {"\xF0\x9F\x98"
         "x\xF0\x9F\x98\x80",
         u"\uFFFDx\U0001F600"},
    };
    for (const auto& c : cases) EXPECT_EQ(vzjni::toUtf16(c.utf8), c.expected) << c.utf8;
}

TEST(Utf16, UnpairedSurrogatesBecomeReplacements) {
    const struct {
        std::u16string utf16;
        std::string expected;
    } cases[] = {
        {u"a\xD800"s, "a\xEF\xBF\xBD"},  // high at the end
        {u"\xDC00"
         "b"s,
         "\xEF\xBF\xBD"
         "b"},  // lone low
        {u"\xD800"
         "A"s,
         "\xEF\xBF\xBD"
         "A"},                                                     // high before a non-surrogate
        {u"\xDC00\xD800"s, "\xEF\xBF\xBD\xEF\xBF\xBD"},            // a pair in the wrong order
        {u"\xD800\xD83D\xDE00"s, "\xEF\xBF\xBD\xF0\x9F\x98\x80"},  // high, then a whole pair
    };
    for (const auto& c : cases) EXPECT_EQ(vzjni::toUtf8(c.utf16), c.expected);
}

}  // namespace
