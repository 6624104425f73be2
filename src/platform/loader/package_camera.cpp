#include "platform/loader/package_camera.h"

#include <algorithm>

#include "platform/camera.h"
#include "platform/loader/gltf.h"
#include "platform/scene.h"

namespace vz {

namespace {

// An infinite zfar: the renderer draws without a far plane and culls at the far clip, so this
// only needs to be past any scene.
constexpr float kFarForInfinite = 1e6f;

}  // namespace

Camera& attachGltfCamera(Scene& scene, Object& node, const gltf::Camera& gltfCamera) {
    Object& lens = scene.createObject(std::string(kGltfCameraObject), &node);
    lens.setLocalRotation(Quat::angleAxis(180, Vec3::up()));
    Camera& camera = lens.addComponent<Camera>();
    camera.fieldOfView = gltfCamera.yfov * kRad2Deg;
    camera.nearClip = gltfCamera.znear;
    camera.farClip =
        gltfCamera.zfar > 0 ? gltfCamera.zfar : std::max(kFarForInfinite, gltfCamera.znear * 2);
    camera.aspectRatio = gltfCamera.aspectRatio;
    return camera;
}

}  // namespace vz
