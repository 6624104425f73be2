#include "mechanics/HandlePos.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/core_fixture.h"

namespace {

constexpr float kFrame = 0.25f;

// A handle at home at the origin that pops out to z = 2.
class HandlePosTest : public vztest::CoreTest {
  protected:
    HandlePosTest() {
        set(handle, "Targetpos", vz::Value::Array{0.0, 0.0, 2.0});
        set(handle, "Motopos", vz::Value::Array{0.0, 0.0, 0.0});
    }
    float z() const { return handleObject.localPosition().z; }

    vz::Object& handleObject = make("Handle");
    HandlePos& handle = handleObject.addComponent<HandlePos>();
};

TEST_F(HandlePosTest, PopsOutOverOneSecondEasingIn) {
    handle.DoHandleUP();
    steps(2, kFrame);
    // In-exponential at half time: 2^(10 * 0.5 - 10) of the way.
    EXPECT_NEAR(z(), 2 * std::exp2(-5.0f), 1e-5f);
    steps(2, kFrame);
    EXPECT_EQ(handleObject.localPosition(), (vz::Vec3{0, 0, 2}));
}

TEST_F(HandlePosTest, GoesHomeFromWhereverItIs) {
    handleObject.setLocalPosition({1, 0, 2});
    handle.Dohandledown();
    steps(4, kFrame);
    EXPECT_EQ(handleObject.localPosition(), vz::Vec3::zero());
}

// Neither move stops the other: the one started later writes last in every frame.
TEST_F(HandlePosTest, TheLaterOfTwoOverlappingMovesWins) {
    handle.Dohandledown();
    handle.DoHandleUP();
    steps(4, kFrame);
    EXPECT_EQ(handleObject.localPosition(), (vz::Vec3{0, 0, 2}));

    handle.DoHandleUP();
    steps(2, kFrame);
    handle.Dohandledown();
    steps(4, kFrame);
    EXPECT_EQ(handleObject.localPosition(), vz::Vec3::zero());
}

}  // namespace
