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
};

}  // namespace vz
