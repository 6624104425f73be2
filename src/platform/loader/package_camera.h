#pragma once
// A node's glTF camera as one of the viewer's cameras.
#include <string_view>

namespace vz {

class Camera;
class Object;
class Scene;

namespace gltf {
struct Camera;
}

// glTF cameras look along their node's -Z, the viewer's along their object's +Z. The camera
// therefore sits on a child of the node, named kGltfCameraObject and turned half a turn about
// its Y: the rig, the ray tests and everything else that reads a camera's object keep one rule.
inline constexpr std::string_view kGltfCameraObject = "Camera";

// The child and its camera, projected as the glTF camera says (which must be usable).
Camera& attachGltfCamera(Scene& scene, Object& node, const gltf::Camera& camera);

}  // namespace vz
