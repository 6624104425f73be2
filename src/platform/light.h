#pragma once
// A light a scene package names (glTF KHR_lights_punctual, or declared as a component). It
// shines along its object's -Z, as glTF lights do. Intensities are glTF's: lux for a
// directional light, candela for point and spot lights.
#include <array>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace vz {

enum class LightType { Directional, Point, Spot };

template <>
struct EnumNames<LightType> {
    static constexpr std::array<const char*, 3> names{"Directional", "Point", "Spot"};
};

class Light : public Component {
    VZ_COMPONENT(Light)
  public:
    LightType type = LightType::Directional;
    Color color = Color::white();  // linear
    float intensity = 1;
    float range = 0;           // metres; 0 or less: no cut-off
    float innerConeAngle = 0;  // spot lights, degrees from the axis
    float outerConeAngle = 45;
    bool castShadows = true;  // directional and spot lights
};

}  // namespace vz
