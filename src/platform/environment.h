#pragma once
// The surroundings' light a scene package names: the strength of the studio environment that
// lights and reflects in the vehicle, whether it shows as the sky, and the camera's exposure. The
// first enabled one on an active object counts.
#include "platform/object.h"
#include "platform/registry.h"

namespace vz {

class Environment : public Component {
    VZ_COMPONENT(Environment)
  public:
    float intensity = 1;  // 0 or more
    float exposure = 1;   // a multiplier, more than 0
    bool skybox = false;

    // nullptr when no environment is named.
    static const Environment* find(const Engine& engine);
};

}  // namespace vz
