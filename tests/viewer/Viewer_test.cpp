/*
 * Sends a command that must fail and checks where its error line goes: into the viewer's own log,
 * or to the sink given at construction and then not into the log as well.
 */
#include "viewer/viewer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// A command for an object that does not exist writes one error line.
void sendToNobody(vz::Viewer& viewer) {
    viewer.send("Nobody", "Anything");
    viewer.step(0.1f);
}

TEST(Viewer, KeepsLogLinesUnlessASinkTakesThem) {
    vz::Viewer keeping;
    sendToNobody(keeping);
    EXPECT_THAT(keeping.logLines(), SizeIs(1));

    // Declared before the viewer, whose sink writes to it by reference.
    std::vector<std::string> sunk;
    vz::Viewer sinking(nullptr, [&](vz::LogLevel level, std::string_view text) {
        sunk.push_back((level == vz::LogLevel::Error ? "error: " : "info: ") + std::string(text));
    });
    sendToNobody(sinking);
    EXPECT_THAT(sinking.logLines(), IsEmpty());
    ASSERT_THAT(sunk, SizeIs(1));
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(sunk[0].rfind("error: ", 0), 0u) << sunk[0];
}

}  // namespace
