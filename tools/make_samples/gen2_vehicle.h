#pragma once
// The vehicle of the scene Gen2Showroom: procedural geometry of a second-generation vehicle with
// sliding rear doors, every moving part as its own node, in the closed state the mechanics
// expect at start-up (doors shut, windows up, lamps off, parts stowed).
//
// Axes: the vehicle's front points to -X, its left side to +Z, up is +Y; metres.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "package.h"
#include "scene_node.h"
#include "vehicle_parts.h"

namespace samples {

struct Gen2Vehicle : VehicleCommon {
    std::array<const SceneNode*, 2> sunshades{};  // left rear, right rear
    std::array<vz::Vec3, 2> sunshadeDown{}, sunshadeUp{};
    const SceneNode *flapFuel = nullptr, *flapCharge = nullptr;
    const SceneNode *chargeCable = nullptr, *dischargeCable = nullptr;
    std::array<const SceneNode*, 2> stations{};
    NodeList highDetail, lowDetail;
    NodeList exteriorLow, exteriorHigh, interiorLow, interiorHigh;
    SceneNode* plateGroup = nullptr;
    NodeList plates;  // each carries its printed texts
    std::array<const SceneNode*, 4> wrapMounts{};
    // Lamp groups by field name, in the lamp controller's declaration order.
    std::vector<std::pair<std::string, NodeList>> lamps;
    NodeList spoilers;
};

// Builds the vehicle under root, with its animation clips, their state machines and the
// components that belong to single parts (handle movers, plate texts).
Gen2Vehicle buildGen2Vehicle(Package& pkg, SceneNode& root);

}  // namespace samples
