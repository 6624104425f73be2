#include "platform/input.h"

#include <gtest/gtest.h>

#include "support/core_fixture.h"

namespace {

using vztest::CoreTest;

class InputKeys : public CoreTest {};

TEST_F(InputKeys, DownForTheFrameAfterThePressOnly) {
    vz::Input& input = engine().input();
    input.pressKey("p");
    EXPECT_FALSE(input.getKeyDown("p"));  // not before the frame starts
    viewer.step(0.1f);
    EXPECT_TRUE(input.getKeyDown("p"));
    EXPECT_FALSE(input.getKeyDown("m"));
    viewer.step(0.1f);
    EXPECT_FALSE(input.getKeyDown("p"));
}

}  // namespace
