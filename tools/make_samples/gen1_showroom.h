#pragma once
// The scene "Gen1Showroom": the first-generation vehicle on the showroom floor, with its command
// surface, mechanics, animator parts, lamps, material switcher, the six-view camera rig with its
// fade mask and zoom, the hotspot buttons and their set, and a turntable.
#include <string>

#include "gen1_hotspots.h"
#include "gen1_vehicle.h"
#include "package.h"
#include "showroom_parts.h"

namespace samples {

// What a scene built as the showroom (a test scene) wires its own nodes to.
struct Gen1Scene {
    SceneGraph* scene;
    Interface ui;
    Gen1Vehicle vehicle;
    Gen1Hotspots hotspots;
    NodeList views;  // the rig's virtual cameras
};

Gen1Scene addGen1Showroom(Package& pkg, const std::string& name = "Gen1Showroom");

}  // namespace samples
