#pragma once
// The driver's-seat look-around camera of "Gen1Showroom".
#include "scene_node.h"
#include "showroom_parts.h"

namespace samples {

// "DriverLookAround" under the rig: a virtual camera at the driver's eye, below every view, that
// the in-car look-around turns by itself.
const SceneNode& addSeatLookAround(SceneNode& rig, const Interface& ui);

}  // namespace samples
