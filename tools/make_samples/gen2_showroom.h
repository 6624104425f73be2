#pragma once
// The scene "Gen2Showroom": the second-generation vehicle on a showroom floor, with its command
// surface, mechanics, lamps, material switcher, wraps, plate, camera rig and interface, every
// second-generation component wired to the parts it drives.
#include "package.h"

namespace samples {

void addGen2Showroom(Package& pkg);

}  // namespace samples
