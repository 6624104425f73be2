// The test runner: every component type is registered the way a viewer registers it, before any
// test runs, so that tests building scenes without a viewer find them too.
#include <gtest/gtest.h>

#include "viewer/viewer.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    vz::Viewer::registerTypes();
    return RUN_ALL_TESTS();
}
