#pragma once
// What the sample vehicles of both generations have in common: the body shell, swing doors
// with their windows and handles, roof with its window, cover, sunshade rolls and rear screen,
// the cabin's dashboard, floor, driver seat, pedals and fridge, tailgate and struts, bonnet,
// mirrors, wheels and foot step, built alike under the vehicle's root so that a part has one
// path, one mesh and one set of clips whichever generation's scene shows it.
//
// Axes: the vehicle's front points to -X, its left side to +Z, up is +Y; metres.
#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "package.h"
#include "scene_node.h"

namespace samples {

using NodeList = std::vector<const SceneNode*>;

// Door, window and handle slots follow the command numbering: doors LF, RF, LR, RR; windows
// LF, LR, RF, RR (window slots 1 to 4).
struct VehicleCommon {
    const SceneNode* lookTarget = nullptr;
    std::array<const SceneNode*, 4> doors{};
    std::array<const SceneNode*, 4> doorCovers{};
    const SceneNode* driverSeat = nullptr;
    std::array<const SceneNode*, 4> windows{};
    std::array<vz::Vec3, 4> windowClosed{}, windowOpen{};
    std::array<const SceneNode*, 4> panes{};
    std::array<const SceneNode*, 4> handles{};  // doors LF, RF, LR, RR
    const SceneNode *tailgate = nullptr, *strutL = nullptr, *strutR = nullptr;
    const SceneNode* bonnet = nullptr;
    const SceneNode *mirrorL = nullptr, *mirrorR = nullptr;
    const SceneNode *roofFront = nullptr, *roofBack = nullptr;
    const SceneNode *roofWindow = nullptr, *topCover = nullptr, *footStep = nullptr;
    const SceneNode* fridge = nullptr;
    std::array<const SceneNode*, 3> fridges{};
    const SceneNode *rearScreen = nullptr, *rearScreenPivot = nullptr;
    const SceneNode* wheelGroup = nullptr;
    std::array<const SceneNode*, 4> wheels{}, rims{};  // LF, RF, LR, RR
    NodeList pedals;
    const SceneNode *trimAce = nullptr, *trimLux = nullptr;
    // What the material switchers paint.
    NodeList paintedParts, interiorParts, seats, roofParts, mirrorHousings, trimStrips;
};

std::vector<float> flat(std::initializer_list<vz::Vec3> keys);
std::vector<float> flat(std::initializer_list<vz::Quat> keys);

// A state machine of one boolean parameter: idle at start, then the open clip while the
// parameter is true and the close clip once it turns false.
vz::Value::Members openCloseAnimator(const std::string& parameter, const std::string& openClip,
                                     const std::string& closeClip);
// The clips <name>Open and <name>Close, moving node between its local position and open.
void slideClips(Package& pkg, const SceneNode& node, const std::string& name, vz::Vec3 open,
                float seconds);
// The clips <name>Open and <name>Close, turning node from its rest to the Euler angles open.
void turnClips(Package& pkg, const SceneNode& node, const std::string& name, vz::Vec3 open,
               float seconds);

// Builds the common parts into a VehicleCommon; each generation's builder derives from it,
// calls the parts it has and adds its own.
class VehicleParts {
  public:
    static constexpr const char* kPaint = "BodyPaint5";  // the colour start-up selects
    static constexpr float kSideZ = 0.95f;               // outer face of the doors

  protected:
    VehicleParts(Package& pkg, SceneNode& root, VehicleCommon& common)
        : pkg_(pkg), root_(root), c_(common) {}

    SceneNode& part(SceneNode& parent, const std::string& name, vz::Vec3 at,
                    const std::string& material, vz::Vec3 size, vz::Vec3 center = {});

    void lookTarget();
    // Shell, pillars, windscreen, belt lines, door covers and quarter panes.
    SceneNode& body();
    // Door content in body-aligned axes: panel, window glass and handle. With handleMover the
    // handle carries its own mover (HandlePos).
    SceneNode& doorContent(SceneNode& door, const std::string& key, bool left, int slot,
                           int windowSlot, bool handleMover);
    // A door on a hinge at x whose local z points down: +60 about z swings a left door out and
    // -60 a right one. Gives the door's panel.
    SceneNode& swingDoor(const std::string& key, bool left, float x, int slot, int windowSlot,
                         bool handleMover);
    // Roof, roof window and top cover (state machines "IsOn"), sunshade rolls, rear screen.
    SceneNode& roof();
    // A seat cushion with its back on a pivot at the back's lower edge.
    SceneNode& seat(SceneNode& parent, const std::string& name, vz::Vec3 at, vz::Vec3 size);
    // Dashboard, floor, driver seat on its rail, pedals and fridge.
    SceneNode& cabin();
    SceneNode& tailgate();
    // Hinged at its rear edge; with an animator, its state machine's "open" lifts it.
    void bonnet(bool animator);
    void mirrors();
    // With spin, the group's state machine "IsOn" spins the rims.
    void wheels(bool spin);
    void footStep();
    // The trim pair, Ace shown.
    SceneNode& trims();
    // A lamp object of the shared lamp shape.
    SceneNode& lamp(SceneNode& parent, const std::string& name, vz::Vec3 at,
                    const std::string& material);

    Package& pkg_;
    SceneNode& root_;
    VehicleCommon& c_;
    SceneNode* tailgate_ = nullptr;
    SceneNode *mirrorL_ = nullptr, *mirrorR_ = nullptr;
};

}  // namespace samples
