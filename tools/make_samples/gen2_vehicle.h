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

namespace samples {

using NodeList = std::vector<const SceneNode*>;

// Door, window and handle slots follow the command numbering: doors LF, RF, LR, RR; windows
// LF, LR, RF, RR (window slots 1 to 4).
struct Gen2Vehicle {
    const SceneNode* lookTarget = nullptr;
    std::array<const SceneNode*, 4> doors{};
    std::array<const SceneNode*, 4> doorCovers{};
    const SceneNode* driverSeat = nullptr;
    std::array<const SceneNode*, 4> windows{};
    std::array<vz::Vec3, 4> windowClosed{}, windowOpen{};
    std::array<const SceneNode*, 4> panes{};
    std::array<const SceneNode*, 2> sunshades{};  // left rear, right rear
    std::array<vz::Vec3, 2> sunshadeDown{}, sunshadeUp{};
    std::array<const SceneNode*, 4> handles{};  // doors LF, RF, LR, RR
    const SceneNode *tailgate = nullptr, *strutL = nullptr, *strutR = nullptr;
    const SceneNode* bonnet = nullptr;
    const SceneNode *mirrorL = nullptr, *mirrorR = nullptr;
    const SceneNode *roofFront = nullptr, *roofBack = nullptr;
    const SceneNode *roofWindow = nullptr, *topCover = nullptr, *footStep = nullptr;
    const SceneNode* fridge = nullptr;
    std::array<const SceneNode*, 3> fridges{};
    const SceneNode *rearScreen = nullptr, *rearScreenPivot = nullptr;
    const SceneNode *flapFuel = nullptr, *flapCharge = nullptr;
    const SceneNode *chargeCable = nullptr, *dischargeCable = nullptr;
    std::array<const SceneNode*, 2> stations{};
    const SceneNode* wheelGroup = nullptr;
    std::array<const SceneNode*, 4> wheels{}, rims{};  // LF, RF, LR, RR
    NodeList pedals;
    const SceneNode *trimAce = nullptr, *trimLux = nullptr;
    NodeList highDetail, lowDetail;
    NodeList exteriorLow, exteriorHigh, interiorLow, interiorHigh;
    SceneNode* plateGroup = nullptr;
    NodeList plates;  // each carries its printed texts
    std::array<const SceneNode*, 4> wrapMounts{};
    // Lamp groups by field name, in the lamp controller's declaration order.
    std::vector<std::pair<std::string, NodeList>> lamps;
    // What the material switcher paints or shows.
    NodeList paintedParts, interiorParts, seats, roofParts, mirrorHousings, trimStrips;
    NodeList spoilers;
};

// Builds the vehicle under root, with its animation clips, their state machines and the
// components that belong to single parts (handle movers, plate texts).
Gen2Vehicle buildGen2Vehicle(Package& pkg, SceneNode& root);

}  // namespace samples
