#pragma once
// The surroundings of "Gen1Showroom": weather, sky and road templates with their day and night
// sky pictures, the ambient light on the command surface's object, and the configurator and the
// host cycle receiver next to the mechanics.
#include "gen1_vehicle.h"
#include "package.h"
#include "platform/value.h"
#include "scene_node.h"

namespace samples {

struct Gen1SurroundingsHosts {
    SceneNode& api;      // carries APIControl
    SceneNode& physics;  // carries CarPhysicsOpeation
    const Gen1Vehicle& vehicle;
    vz::Value::Members lampFields;  // the lamp controller's fields
};

void addGen1Surroundings(Package& pkg, SceneGraph& scene, const Gen1SurroundingsHosts& hosts);

}  // namespace samples
