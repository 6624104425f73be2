#pragma once
// The scene "Gen2Showroom": the second-generation vehicle on a showroom floor, with its command
// surface, mechanics, lamps, material switcher, wraps, plate, camera rig and interface, every
// second-generation component wired to the parts it drives.
#include <string>

#include "gen2_vehicle.h"
#include "package.h"
#include "showroom_parts.h"

namespace samples {

// What a scene built as the showroom (a test scene) wires its own nodes to.
struct Gen2Scene {
    SceneGraph* scene;
    const SceneNode *api, *light;
    Interface ui;
    Gen2Vehicle vehicle;
};

Gen2Scene addGen2Showroom(Package& pkg, const std::string& name = "Gen2Showroom");

}  // namespace samples
