#pragma once
// Cameras: what the viewer is seen through. The main camera is the first enabled camera on an
// object active in the hierarchy, scenes in order, depth first.
#include "platform/math.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace vz {

class Camera : public Component {
    VZ_COMPONENT(Camera)
  public:
    Color backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 1};
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;

    // nullptr when no camera qualifies.
    static Camera* main(const Engine& engine);

    // The ray from the camera's position through a pixel of the display (origin bottom-left,
    // y up), through the vertical field of view and the display's aspect. The camera looks
    // along its +Z with its +Y up, so the screen's right is its -X.
    Ray screenPointToRay(Vec2 pixel) const;
};

}  // namespace vz
