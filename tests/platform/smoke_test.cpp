/*
 * Steps a default viewer by one 60 Hz frame and expects a frame count of 1.
 */
#include <gtest/gtest.h>

#include "viewer/viewer.h"

TEST(Smoke, Steps) {
    vz::Viewer v;
    v.step(1.0f / 60);
    EXPECT_EQ(v.engine().time().frameCount, 1);
}
