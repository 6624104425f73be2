// A node's glTF camera: a camera of the scene looking along the node's -Z, with the file's
// projection; a camera that cannot be drawn through is one problem line and left out.
#include "platform/loader/package_camera.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/loader/package.h"
#include "support/core_fixture.h"
#include "support/temp_folder.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// cameras holds the package's "cameras" array; node "Cam" names camera 0 and "Spare" camera 1.
std::string packageWith(const std::string& cameras, const std::string& camExtras = "") {
    // The camExtras text is pasted directly after the value 0 of "camera", so it has to begin with
    // a comma and hold further members of that node. The cameras text has to be a whole JSON array
    // with two entries, because "Spare" refers to index 1.
    return R"({"asset": {"version": "2.0"},
      "scenes": [{"name": "S", "nodes": [0, 1, 2]}],
      "cameras": )" +
           cameras + R"(,
      "nodes": [
        {"name": "Cam", "translation": [0, 1, 5], "camera": 0)" +
           camExtras + R"(},
        {"name": "Spare", "rotation": [0, 0.70710678, 0, 0.70710678], "camera": 1},
        {"name": "Plain"}]})";
}

// Sets zfar but no aspectRatio, so a camera read from it has a finite far end and an aspect ratio
// the file leaves open. The yfov is in radians, while the component's fieldOfView is compared in
// degrees.
const std::string kGood =
    R"({"type": "perspective", "perspective": {"yfov": 0.8, "znear": 0.1, "zfar": 50}})";

class GltfCameraTest : public vztest::CoreTest {
  protected:
    // Builds scene "S" into target.
    std::shared_ptr<vz::Package> load(const std::string& json, vz::Scene& target) {
        // Every call overwrites the same file. The stream on the next line is a temporary, closed
        // at the end of its statement, so the text is fully on disk before Package::load opens it.
        const auto path = folder.path() / "cameras.gltf";
        std::ofstream(path) << json;
        // Without this, the lines of an earlier load would still be in the list, and a test that
        // loads in a loop could not tell which package caused them.
        problems.clear();
        auto package = vz::Package::load(path, problems);
        // A failed load leaves target untouched and returns null, which the callers catch with
        // ASSERT_TRUE.
        if (package) package->buildScene("S", target);
        return package;
    }
    std::shared_ptr<vz::Package> load(const std::string& json) { return load(json, scene); }
    // The camera sits on a child object of the node, found by the path "node/child", and not on
    // the node itself. The result is null both when that child does not exist and when it carries
    // no Camera.
    static vz::Camera* cameraUnder(const vz::Scene& in, std::string_view node) {
        vz::Object* o = in.find(std::string(node) + "/" + std::string(vz::kGltfCameraObject));
        return o ? o->getComponent<vz::Camera>() : nullptr;
    }
    vz::Camera* cameraUnder(std::string_view node) { return cameraUnder(scene, node); }

    vztest::TempFolder folder{"vz_gltf_camera"};
    std::vector<std::string> problems;
};

TEST_F(GltfCameraTest, LooksAlongItsNodesMinusZWithTheFilesProjection) {
    // Between them the two cameras cover both optional fields: the first gives zfar and no
    // aspectRatio, the second aspectRatio and no zfar.
    ASSERT_TRUE(load(packageWith(
        "[" + kGood +
        R"(, {"type": "perspective", "perspective": {"yfov": 1, "aspectRatio": 1.5, "znear": 2}}])")));
    EXPECT_THAT(problems, IsEmpty());
    EXPECT_THAT(errors(), IsEmpty());

    vz::Camera* cam = cameraUnder("Cam");
    ASSERT_NE(cam, nullptr);
    // Two cameras are in the scene by now; the main one is that of "Cam", the first node.
    EXPECT_EQ(vz::Camera::main(engine()), cam);
    // 0.8 radians is about 45.84 degrees. The conversion rounds in float, hence a tolerance
    // instead of an exact match.
    EXPECT_NEAR(cam->fieldOfView, 0.8f * vz::kRad2Deg, 1e-4);
    EXPECT_FLOAT_EQ(cam->nearClip, 0.1f);
    EXPECT_FLOAT_EQ(cam->farClip, 50);
    // Zero stands for a file that gives no aspectRatio; compare the 1.5 of the second camera
    // below.
    EXPECT_EQ(cam->aspectRatio, 0);
    EXPECT_EQ(cam->object().position(), (vz::Vec3{0, 1, 5}));
    EXPECT_EQ(cam->object().forward(), (vz::Vec3{0, 0, -1}));
    EXPECT_EQ(cam->object().up(), (vz::Vec3{0, 1, 0}));
    // The middle of the display looks from the node toward the origin, as glTF places it.
    EXPECT_EQ(cam->screenPointToRay({960, 540}).direction, (vz::Vec3{0, 0, -1}));

    // Turned a quarter about Y, the node's -Z is the world's -X; no zfar is an open far end.
    vz::Camera* spare = cameraUnder("Spare");
    ASSERT_NE(spare, nullptr);
    EXPECT_EQ(spare->object().forward(), (vz::Vec3{-1, 0, 0}));
    EXPECT_FLOAT_EQ(spare->aspectRatio, 1.5f);
    EXPECT_GT(spare->farClip, 1e5f);
    // A node that names no camera gets no child object for one.
    EXPECT_EQ(scene.find("Plain")->children().size(), 0u);
}

// As a declared MeshRenderer configures the mesh's renderer: one camera, the node's glTF one.
TEST_F(GltfCameraTest, ADeclaredCameraConfiguresTheOneTheGltfCameraMade) {
    // The declared fields overlap the glTF camera in nearClip alone: 0.5 has to replace the file's
    // 0.1, while yfov, which the extras do not mention, has to survive.
    ASSERT_TRUE(load(packageWith("[" + kGood + ", " + kGood + "]",
                                 R"(, "extras": {"vz": {"components": [{"type": "Camera",
                                    "fields": {"backgroundColor": [1, 0, 0], "nearClip": 0.5}}]}})")));
    EXPECT_THAT(errors(), IsEmpty());
    // The declaration stands on the node, yet no second Camera may appear there; its fields end up
    // on the child's camera.
    EXPECT_EQ(scene.find("Cam")->getComponent<vz::Camera>(), nullptr);
    vz::Camera* cam = cameraUnder("Cam");
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->object().getComponents<vz::Camera>().size(), 1u);
    // The extras give three colour components, and the alpha comes out as 1.
    EXPECT_EQ(cam->backgroundColor, (vz::Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(cam->nearClip, 0.5f);
    EXPECT_NEAR(cam->fieldOfView, 0.8f * vz::kRad2Deg, 1e-4);
}

// The problem is a matcher, so a case can give either the whole line, as a plain string compared
// for equality, or a StartsWith where the rest of the wording is left open.
struct Malformed {
    std::string camera;
    ::testing::Matcher<std::string> problem;
};

// Each camera 0 below is one problem line naming it; its node loads without a camera, and the
// scene's other camera works.
TEST_F(GltfCameraTest, AMalformedCameraIsOneProblemLineAndTheRestLoads) {
    const std::string left = "; the camera is left out";
    // Several values sit on or just past a limit: yfov 0 and 3.2 lie outside the open range up to
    // pi (about 3.1416), and a zfar of 2 equal to znear is refused because it must be greater. The
    // 1e39 fits a double but exceeds the largest float, about 3.4e38, so it is reported as a
    // number out of range before any check on the angle.
    const Malformed cases[] = {
        {R"({"type": "orthographic", "orthographic": {"xmag": 1, "ymag": 1, "znear": 0.1, "zfar": 9}})",
         "cameras[0]: orthographic cameras are not supported" + left},
        {R"({"perspective": {"yfov": 0.8, "znear": 0.1}})", "cameras[0].type: missing" + left},
        {R"({"type": "fisheye", "perspective": {"yfov": 0.8, "znear": 0.1}})",
         StartsWith("cameras[0].type: unknown value \"fisheye\"")},
        {R"({"type": "perspective"})", "cameras[0].perspective: missing" + left},
        {R"({"type": "perspective", "perspective": 5})", StartsWith("cameras[0].perspective: ")},
        {R"({"type": "perspective", "perspective": {"znear": 0.1}})",
         "cameras[0].perspective.yfov: missing" + left},
        {R"({"type": "perspective", "perspective": {"yfov": 0, "znear": 0.1}})",
         "cameras[0].perspective.yfov: 0 is not between 0 and pi radians" + left},
        {R"({"type": "perspective", "perspective": {"yfov": 3.2, "znear": 0.1}})",
         "cameras[0].perspective.yfov: 3.2 is not between 0 and pi radians" + left},
        {R"({"type": "perspective", "perspective": {"yfov": "wide", "znear": 0.1}})",
         StartsWith("cameras[0].perspective.yfov: ")},
        {R"({"type": "perspective", "perspective": {"yfov": 1e39, "znear": 0.1}})",
         "cameras[0].perspective.yfov: number out of float range"},
        {R"({"type": "perspective", "perspective": {"yfov": 0.8}})",
         "cameras[0].perspective.znear: missing" + left},
        {R"({"type": "perspective", "perspective": {"yfov": 0.8, "znear": 0}})",
         "cameras[0].perspective.znear: 0 is not above 0" + left},
        {R"({"type": "perspective", "perspective": {"yfov": 0.8, "znear": -1}})",
         "cameras[0].perspective.znear: -1 is not above 0" + left},
        {R"({"type": "perspective", "perspective": {"zfar": 0.05, "yfov": 0.8, "znear": 0.1}})",
         "cameras[0].perspective.zfar: 0.05 is not above znear (0.1)" + left},
        {R"({"type": "perspective", "perspective": {"yfov": 0.8, "znear": 2, "zfar": 2}})",
         "cameras[0].perspective.zfar: 2 is not above znear (2)" + left},
        {R"({"type": "perspective", "perspective": {"yfov": 0.8, "aspectRatio": 0, "znear": 1}})",
         "cameras[0].perspective.aspectRatio: 0 is not above 0" + left},
    };
    for (const Malformed& c : cases) {
        SCOPED_TRACE(c.camera);
        // Each case builds into a scene of its own, closed at the end of the pass, so a "Cam" or
        // "Spare" found below cannot come from an earlier case.
        vz::Scene& target = engine().createScene("S");
        // The malformed camera is index 0 and kGood index 1, so "Spare" shows that a bad entry
        // does not stop the ones after it.
        ASSERT_TRUE(load(packageWith("[" + c.camera + ", " + kGood + "]"), target));
        // ElementsAre with one matcher also fixes the count: a second line about the same camera
        // would fail the case.
        EXPECT_THAT(problems, ElementsAre(c.problem));
        ASSERT_NE(target.find("Cam"), nullptr);
        EXPECT_EQ(target.find("Cam")->children().size(), 0u);
        EXPECT_NE(cameraUnder(target, "Spare"), nullptr);
        engine().closeScene(target);
    }
    EXPECT_THAT(errors(), IsEmpty());  // the scenes do not say it again
}

}  // namespace
