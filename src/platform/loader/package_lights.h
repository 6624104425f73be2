#pragma once
// A node's KHR_lights_punctual light as the object's Light component.
#include "platform/loader/gltf.h"

namespace vz {

class Object;

// Nothing for a light that was reported as unusable.
void addPunctualLight(Object& o, const gltf::PunctualLight& light);

}  // namespace vz
