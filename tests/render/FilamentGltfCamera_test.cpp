// A glTF camera placed the way glTF tools place one (looking along its node's -Z) shows the
// showroom as the rig's camera at the same place and lens does. Needs an X display, as the other
// renderer tests.
#ifdef VZ_RENDER_FILAMENT

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/loader/package.h"
#include "platform/post_pass.h"
#include "support/core_fixture.h"
#include "support/image_compare.h"
#include "support/sample_picture.h"
#include "support/temp_folder.h"

namespace {

constexpr float kDt = 1.0f / 30;
constexpr vztest::ImageTolerance kSameLook{24, 0.02};

std::string numbers(std::initializer_list<float> values) {
    std::string out = "[";
    for (float v : values) out += (out.size() > 1 ? ", " : "") + std::to_string(v);
    return out + "]";
}

// One node with a glTF camera, at the pose and lens of the given camera.
std::string packageAt(const vz::Camera& like) {
    const vz::Vec3 p = like.object().position();
    // The rig's camera looks along its +Z; a glTF node looking the same way is turned half a
    // turn about its Y.
    const vz::Quat q = like.object().rotation() * vz::Quat::angleAxis(180, vz::Vec3::up());
    return R"({"asset": {"version": "2.0"}, "scenes": [{"name": "Tool", "nodes": [0]}],
      "cameras": [{"type": "perspective", "perspective": {"yfov": )" +
           std::to_string(like.fieldOfView * vz::kDeg2Rad) +
           R"(, "aspectRatio": 1.7777778, "znear": )" + std::to_string(like.nearClip) +
           R"(, "zfar": )" + std::to_string(like.farClip) + R"(}}],
      "nodes": [{"name": "ToolCamera", "camera": 0, "translation": )" +
           numbers({p.x, p.y, p.z}) + R"(, "rotation": )" + numbers({q.x, q.y, q.z, q.w}) + "}]}";
}

class FilamentGltfCameraTest : public vztest::SamplePictureTest {};

TEST_F(FilamentGltfCameraTest, ShowsTheVehicleAsTheRigsCameraAtItsPlaceDoes) {
    open("Gen2Showroom", 320, 180, kDt);
    if (!renderer_) return;
    vz::Camera* rig = vz::Camera::main(viewer.engine());
    ASSERT_NE(rig, nullptr);
    // The glTF camera's object has no anti-aliasing passes: compare with the rig's without them.
    rig->object().getComponent<vz::FXAA>()->setEnabled(false);
    rig->object().getComponent<vz::Antialiasing>()->setEnabled(false);
    viewer.step(kDt);
    const vz::Pixels rigView = frame();

    vztest::TempFolder folder("vz_gltf_camera_picture");
    const auto path = folder.path() / "tool.gltf";
    std::ofstream(path) << packageAt(*rig);
    std::vector<std::string> problems;
    auto package = vz::Package::load(path, problems);
    ASSERT_TRUE(package);
    EXPECT_THAT(problems, ::testing::IsEmpty());
    package->buildScene("Tool", viewer.engine().createScene("Tool"));
    rig->setEnabled(false);
    ASSERT_NE(vz::Camera::main(viewer.engine()), nullptr);
    ASSERT_EQ(vz::Camera::main(viewer.engine())->object().path(), "ToolCamera/Camera");

    viewer.step(kDt);
    EXPECT_GT(renderer_->drawnRenderables(), 20u);
    EXPECT_TRUE(vztest::imagesMatch(rigView, frame(), kSameLook,
                                    ::testing::TempDir() + "gltf_camera.diff.png"));
    EXPECT_THAT(vztest::errorLines(viewer), ::testing::IsEmpty());
}

}  // namespace

#endif  // VZ_RENDER_FILAMENT
