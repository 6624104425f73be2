// Turning labels and markers towards the camera: CameraFacingBillboard (parallel to the screen)
// and my.vzweb.BillboardButtons (towards the eye).
#include <gtest/gtest.h>

#include <cmath>

#include "controls/CameraFacingBillboard.h"
#include "controls/ScaleRelativeToCamera.h"
#include "controls/vzweb/BillboardButtons.h"
#include "platform/camera.h"
#include "support/core_fixture.h"

namespace {

using my::vzweb::BillboardButtons;
using vz::Vec3;

struct Pose {
    Vec3 position;
    Vec3 euler;
};

// Ahead, turned and raised, straight down, rolled.
const Pose kCameraPoses[] = {{{0, 0, -5}, {0, 0, 0}},
                             {{3, 2, 1}, {20, -140, 0}},
                             {{0, 10, 0}, {90, 0, 0}},
                             {{1, -2, 3}, {-35, 250, 15}}};

// Where the label sits relative to the camera, in its own axes: on the view axis, near the
// right and the top edge, and well off to the side.
const Vec3 kOffsets[] = {{0, 0, 4}, {-3.5f, 0, 4}, {0, 2.2f, 4}, {2, -1, 1.5f}};

float degreesBetween(Vec3 a, Vec3 b) {
    return std::acos(std::clamp(vz::dot(a.normalized(), b.normalized()), -1.0f, 1.0f)) *
           vz::kRad2Deg;
}

class BillboardsTest : public vztest::CoreTest {
  protected:
    vz::Object& placeCamera(const Pose& pose) {
        eye.setLocalPosition(pose.position);
        eye.setLocalEulerAngles(pose.euler);
        return eye;
    }
    vz::Object& label(Vec3 offsetInCameraAxes, vz::Object& o) {
        o.setLocalPosition(eye.transformPoint(offsetInCameraAxes));
        o.setLocalEulerAngles({10, 20, 30});
        return o;
    }

    vz::Object& eye = make("Camera");
    vz::Camera& camera = eye.addComponent<vz::Camera>();
};

TEST_F(BillboardsTest, AFacingBillboardTakesTheCameraOrientationFromAnyAngleAndPlace) {
    auto& billboard = make("Label").addComponent<CameraFacingBillboard>();
    steps(1, 0.02f);
    for (const Pose& pose : kCameraPoses)
        for (Vec3 offset : kOffsets) {
            SCOPED_TRACE(testing::Message()
                         << "camera euler " << pose.euler.x << "," << pose.euler.y << " offset "
                         << offset.x << "," << offset.y);
            placeCamera(pose);
            label(offset, billboard.object());
            steps(1, 0.02f);
            EXPECT_EQ(billboard.object().rotation(), eye.rotation());
        }
}

TEST_F(BillboardsTest, DoBillBoardPointsAlongTheLineOfSightWithTheCameraUpright) {
    auto& buttons = make("Marker").addComponent<BillboardButtons>();
    ASSERT_EQ(buttons.cameraInUse(), &camera);
    for (const Pose& pose : kCameraPoses)
        for (Vec3 offset : kOffsets) {
            SCOPED_TRACE(testing::Message()
                         << "camera euler " << pose.euler.x << "," << pose.euler.y << " offset "
                         << offset.x << "," << offset.y);
            placeCamera(pose);
            vz::Object& marker = label(offset, buttons.object());
            buttons.DoBillBoard();
            EXPECT_LT(degreesBetween(marker.forward(), marker.position() - eye.position()), 0.05f);
            // No roll against the camera: the marker's right lies across the camera's up.
            EXPECT_NEAR(vz::dot(marker.right(), eye.up()), 0, 1e-5f);
        }
}

// Near the edge of the view the two ways part: parallel to the screen, or turned to the eye.
TEST_F(BillboardsTest, AtTheEdgeOfTheViewOnlyDoBillBoardTurnsTowardsTheEye) {
    placeCamera({{0, 0, 0}, {0, 0, 0}});
    auto& facing = make("Facing").addComponent<CameraFacingBillboard>();
    auto& buttons = make("Marker").addComponent<BillboardButtons>();
    const Vec3 edge{-4, 0, 4};  // 45 degrees to the right, inside the 16:9 view
    facing.object().setLocalPosition(edge);
    buttons.object().setLocalPosition(edge);
    steps(1, 0.02f);
    buttons.DoBillBoard();
    EXPECT_EQ(facing.object().forward(), Vec3::forward());
    EXPECT_NEAR(degreesBetween(buttons.object().forward(), Vec3::forward()), 45, 0.01f);
    EXPECT_EQ(buttons.object().forward(), edge.normalized());
}

TEST_F(BillboardsTest, ASceneSetCameraIsFacedInsteadOfTheMainOne) {
    vz::Object& other = make("Side");
    other.addComponent<vz::Camera>();
    other.setLocalEulerAngles({0, 90, 0});
    auto& billboard = make("Label").addComponent<CameraFacingBillboard>();
    set(billboard, "m_Camera", vztest::nodeRef("Side"));
    steps(1, 0.02f);
    EXPECT_EQ(billboard.camera(), other.getComponent<vz::Camera>());
    EXPECT_EQ(billboard.object().rotation(), other.rotation());
}

TEST_F(BillboardsTest, DoScaleButtonScalesOnlyThroughAScalerBesideIt) {
    placeCamera({{0, 0, 0}, {0, 0, 0}});
    vz::Object& withScaler = make("Scaled");
    withScaler.setLocalPosition({0, 0, 4});
    withScaler.addComponent<ScaleRelativeToCamera>();
    auto& scaled = withScaler.addComponent<BillboardButtons>();
    auto& plain = make("Plain").addComponent<BillboardButtons>();
    plain.object().setLocalPosition({0, 0, 4});
    scaled.DoScaleButton();
    plain.DoScaleButton();
    EXPECT_EQ(withScaler.localScale(), (Vec3{0.6f, 0.6f, 0.6f}));
    EXPECT_EQ(plain.object().localScale(), Vec3::one());
}

class NoCameraTest : public vztest::CoreTest {};

TEST_F(NoCameraTest, WithoutACameraBillboardsStayAndDoBillBoardAbortsWithOneLine) {
    auto& billboard = make("Label").addComponent<CameraFacingBillboard>();
    billboard.object().setLocalEulerAngles({0, 30, 0});
    auto& buttons = make("Marker").addComponent<BillboardButtons>();
    buttons.object().setLocalEulerAngles({0, 40, 0});
    steps(2, 0.02f);
    // A camera that turns up later is not taken: both looked for one as they woke.
    make("Late").addComponent<vz::Camera>();
    viewer.send("Marker", "DoBillBoard");
    viewer.send("Marker", "DoScaleButton");
    steps(2, 0.02f);
    EXPECT_EQ(billboard.object().localEulerAngles(), (Vec3{0, 30, 0}));
    EXPECT_EQ(buttons.object().localEulerAngles(), (Vec3{0, 40, 0}));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].rfind("my.vzweb.BillboardButtons.DoBillBoard: ", 0), 0u) << errors()[0];
}

}  // namespace
