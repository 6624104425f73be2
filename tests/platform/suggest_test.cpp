/*
 * Runs didYouMean() over a table of mistyped names and expects either the full hint text, leading
 * space included, or an empty string.
 */
#include "platform/suggest.h"

#include <gtest/gtest.h>

namespace {

TEST(DidYouMean, SuggestsTheNearestSlipOnly) {
    const std::vector<std::string> names = {"DoorLF", "DoorRF", "CarLight", "APIControl"};
    struct Case {
        const char* wrong;
        const char* suggestion;
    };
    const Case cases[] = {
        {"DoorFL", " (did you mean \"DoorLF\"?)"},          // two letters swapped
        {"apicontrol", " (did you mean \"APIControl\"?)"},  // case is no slip
        {"CarLigth", " (did you mean \"CarLight\"?)"},
        {"Wheel", ""},   // nothing near
        {"DoorLF", ""},  // right already: nothing to suggest
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wrong);
        EXPECT_EQ(vz::didYouMean(c.wrong, names), c.suggestion);
    }
    // Without candidates there can be no hint, whatever the name.
    EXPECT_EQ(vz::didYouMean("DoorLF", {}), "");
}

}  // namespace
