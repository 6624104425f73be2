#include "camera/CameraTransform.h"

#include <gtest/gtest.h>

#include "support/core_fixture.h"

namespace {

struct MoveCase {
    const char* name;
    vz::Vec3 position;
    vz::Vec3 euler;
    bool moved;
};

class CameraTransformTest : public vztest::CoreTest,
                            public ::testing::WithParamInterface<MoveCase> {};

// The threshold is on the squared change: 1e-6 units (1e-12 squared) is rest, 1e-4 (1e-8) is
// motion, for the position and the Euler angles alike.
TEST_P(CameraTransformTest, ReportsMotionInTheFrameItIsSeenAndRestInTheNext) {
    const MoveCase c = GetParam();
    vz::Object& camera = make("Camera");
    CameraTransform& ct = camera.addComponent<CameraTransform>();
    viewer.step(0.02f);
    EXPECT_FALSE(ct.GetRotateState());  // at the origin, as the recorded zeros
    camera.setLocalPosition(c.position);
    camera.setLocalEulerAngles(c.euler);
    viewer.step(0.02f);
    EXPECT_EQ(ct.rotating, c.moved);
    viewer.step(0.02f);
    EXPECT_FALSE(ct.rotating);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, CameraTransformTest,
    ::testing::Values(MoveCase{"Still", {}, {}, false},
                      MoveCase{"PositionBelowThreshold", {1e-6f, 0, 0}, {}, false},
                      MoveCase{"PositionAboveThreshold", {0, 1e-4f, 0}, {}, true},
                      MoveCase{"Turned", {}, {0, 0.01f, 0}, true},
                      MoveCase{"Moved", {0, 0, 3}, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
