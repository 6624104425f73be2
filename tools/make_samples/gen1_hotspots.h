#pragma once
// The hotspot buttons of "Gen1Showroom" and the set that shows them: outside buttons (the line,
// a door, the tailgate and the left-front door handle), in-car buttons (the screen and the four
// seat buttons), the special rear-screen button, the collider present with the outside group,
// and a turntable beside the vehicle.
#include "gen1_vehicle.h"
#include "package.h"
#include "scene_node.h"

namespace samples {

struct Gen1Hotspots {
    SceneNode* set = nullptr;  // carries btncontrol and Controller3D
    const SceneNode *lineIcon = nullptr, *lineLabel = nullptr;  // the line button's images
    const SceneNode* handleButton = nullptr;                    // on the left-front door handle
};

Gen1Hotspots buildGen1Hotspots(SceneGraph& scene, const Gen1Vehicle& v, const SceneNode& api);

// The turntable: a plate that turns to yaw 90 and back when tapped.
void addTurntable(Package& pkg, SceneGraph& scene);

}  // namespace samples
