/*
 * Turns a glTF punctual light into a Light component on the given object, converting its cone
 * angles from radians to degrees.
 */
#include "platform/loader/package_lights.h"

#include <numbers>

#include "platform/light.h"
#include "platform/object.h"

namespace vz {

void addPunctualLight(Object& o, const gltf::PunctualLight& in) {
    using Type = gltf::PunctualLight::Type;
    // Returns before addComponent, so an invalid light leaves the object without a Light.
    if (in.type == Type::Invalid) return;
    constexpr float kDegrees = 180 / std::numbers::pi_v<float>;
    auto& light = o.addComponent<Light>();
    light.type = in.type == Type::Point  ? LightType::Point
                 : in.type == Type::Spot ? LightType::Spot
                                         : LightType::Directional;
    light.color = {in.color[0], in.color[1], in.color[2], 1};
    light.intensity = in.intensity;
    light.range = in.range;
    // An angle of pi/4 becomes 45 degrees.
    light.innerConeAngle = in.innerConeAngle * kDegrees;
    light.outerConeAngle = in.outerConeAngle * kDegrees;
}

}  // namespace vz
