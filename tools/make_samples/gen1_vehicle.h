#pragma once
// The vehicle of the scene Gen1Showroom: the common parts of the sample vehicle with four swing
// doors, plus what only the first generation moves: a flap on each side, the exterior top line,
// three trims with a screen texture per paint colour, a front seat that lays down with its leg
// rest, a second row that slides with its leg holder, a folding third row, a small table, and
// lamps one object (or group) each. Built in the closed state the mechanics expect at start-up.
#include <string>
#include <utility>
#include <vector>

#include "package.h"
#include "scene_node.h"
#include "vehicle_parts.h"

namespace samples {

struct Gen1Vehicle : VehicleCommon {
    const SceneNode *flapLeft = nullptr, *flapRight = nullptr;
    const SceneNode* topLine = nullptr;
    NodeList carLux, carAce, carEco;
    const SceneNode *frontSeat = nullptr, *frontBackrest = nullptr;
    const SceneNode* legRest = nullptr;
    std::array<const SceneNode*, 2> legRestParts{};
    const SceneNode* row2 = nullptr;
    vz::Vec3 row2Target;
    NodeList backSeats;
    const SceneNode* rearSeat = nullptr;
    vz::Vec3 rearSeatRotate;
    const SceneNode *legHolder = nullptr, *table = nullptr, *roofCover = nullptr;
    // The lamp controller's object fields by name, and its list of turn lamps.
    std::vector<std::pair<std::string, const SceneNode*>> lamps;
    NodeList turnLights;
};

// Builds the vehicle under root, with its animation clips and state machines.
Gen1Vehicle buildGen1Vehicle(Package& pkg, SceneNode& root);

}  // namespace samples
