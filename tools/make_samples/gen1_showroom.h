#pragma once
// The scene "Gen1Showroom": the first-generation vehicle on the showroom floor, with its command
// surface, mechanics, animator parts, lamps, material switcher, the six-view camera rig with its
// fade mask and zoom, the hotspot buttons and their set, and a turntable.
#include "package.h"

namespace samples {

void addGen1Showroom(Package& pkg);

}  // namespace samples
