/*
 * Assembles the second-generation showroom scene in two passes. The first adds bare nodes, then
 * builds the vehicle, floor, camera rig, interface and wrap film templates, and the second
 * attaches components whose fields point at those nodes. The vehicle result carries node pointers
 * and positions from the vehicle builder into helpers that turn them into named field lists for
 * the mechanics, lamps and material switcher. The vehicle has to come before the rig, because the
 * cameras aim at its look target. Several lists are matched by position, so their order is part of
 * the wiring.
 */
#include "gen2_showroom.h"

#include "fields.h"
#include "gen2_vehicle.h"
#include "showroom_parts.h"

namespace samples {
namespace {

using vz::Value;
using vz::Vec3;

// Free text attached to the scene. It restates values set in code, such as the view priorities 11
// and 12 and the door travel (0.75, 0, 0.12), so a change to one of those has to be repeated here
// by hand.
constexpr const char* kDescription = R"(
A second-generation vehicle with sliding rear doors (`cartype` `SVA`) on a showroom floor.
"APIControl" carries the command surface `VZAPP_APIControl`; the lamp commands go to "CarLight",
the window-position lists and the cycle steps to "CarPhysics" (the cycle receiver takes the
mechanics from its own object), `LoadUVTexture` to "CarWrap", the state-cache setters to
"DataCache" and the loader commands to "SceneLoader".

Axes: the vehicle's front points to -X, its left side to +Z, up is +Y; metres. The front doors
turn about the local z of their pivots, which points down: +60 opens the left door, -60 the
right one. The rear doors slide on rails whose local z points out of the left side and local x
to the rear (`carDoorsMoveVector3` is (0.75, 0, 0.12)). Both flaps sit on the left rear quarter,
in the sliding door's path. Windows drop 0.4 into their doors.

The scene starts in the state the mechanics expect: doors shut, windows up, sunshades down, the
roof sunshade drawn (roll scales 14 and 30), flaps shut, rear screen and fridge stowed at their
mounts' origins, stations and cables hidden, every lamp off (inactive). It shows model style 1
(high detail and `ExteriorHigh`), trim Ace and fridge variant 0, and is painted `BodyPaint5`,
the colour start-up selects. The outside view "View1" (priority 12) is live from the start;
"View0" (priority 11) is the intro view that `V0GotoV1` expects. The main camera carries the FXAA
and `Antialiasing` passes that `SetFXAA` and `SwithAntialiasing` switch.
)";

// Plain pointers into the scene graph, owning nothing. The root is not const because controllers
// are attached to it after the rig is built; the cameras are only referred to by fields.
struct Rig {
    SceneNode* root;
    const SceneNode *mainCamera, *view0, *view1, *transition1, *transition2;
};

Rig buildRig(SceneGraph& scene, const Gen2Vehicle& v) {
    SceneNode& root = scene.add("CameraRig").note("view rig");
    Rig rig{&root, nullptr, nullptr, nullptr, nullptr, nullptr};
    // The API's "antialiasing" field looks this component up on the camera by the type name
    // "Antialiasing", so the two strings must stay equal.
    rig.mainCamera = &mainCamera(root, "main camera, with both anti-aliasing passes")
                          .with("Antialiasing", {{"mode", "FXAA3Console"}});
    // Dereferenced without a check: the vehicle must already be built, with its look target set.
    const SceneNode& target = *v.lookTarget;
    // The two transition cameras mirror each other across the vehicle: z 7 goes with angle 110, z
    // -7 with -110. Their priority 0 keeps them below the two views at 11 and 12.
    const ViewSpec views[] = {
        {"View0", {-6, 2, 7}, 11, 40, 10, -30, 15, true, "intro view (view 0)"},
        {"View1",
         {-6.5f, 1.8f, 4.5f},
         12,
         35,
         8,
         20,
         12,
         true,
         "outside orbit view (view 1), live at start"},
        {"TransitionCam1",
         {3, 1.6f, 7},
         0,
         35,
         8,
         110,
         8,
         false,
         "aim toward the left rear and charging side"},
        {"TransitionCam2",
         {3, 1.6f, -7},
         0,
         35,
         8,
         -110,
         8,
         false,
         "aim toward the right rear side"},
    };
    // The cameras are picked by row number, so inserting or reordering rows in the table above
    // means changing these indices too.
    rig.view0 = &orbitCamera(root, views[0], target);
    rig.view1 = &orbitCamera(root, views[1], target);
    rig.transition1 = &orbitCamera(root, views[2], target);
    rig.transition2 = &orbitCamera(root, views[3], target);
    return rig;
}

// Film pieces copied onto the wrap mounts at start-up, one per mount.
std::vector<const SceneNode*> buildWrapTemplates(Package& pkg, SceneGraph& scene) {
    SceneNode& root = scene.add("Templates").inactive().note("copied at run time; inactive root");
    // Same order as the vehicle's wrap mounts: hood, roof, left side, right side. The film is
    // 0.005 thick along the axis that faces away from the body, which is y for hood and roof and z
    // for the sides.
    const std::pair<const char*, Vec3> pieces[] = {{"WrapHood", {0.9f, 0.005f, 1.7f}},
                                                   {"WrapRoof", {2.4f, 0.005f, 1.7f}},
                                                   {"WrapSideL", {2.2f, 0.5f, 0.005f}},
                                                   {"WrapSideR", {2.2f, 0.5f, 0.005f}}};
    std::vector<const SceneNode*> out;
    for (auto& [name, size] : pieces)
        out.push_back(
            &root.add(name).show(pkg.box(name, "WrapFilm", size)).note("wrap film piece"));
    return out;
}

// The tables both generations switch (body, interior, rims), then the numbered slots 0 to 4
// (MMs) that start-up sets to variant 1 in slots 1 to 4.
void wireMatSwitch(SceneNode& node, const Gen2Vehicle& v) {
    const char* type = "Vz.vzapp.MatSwitchDetail";
    Value::Members fields = matSwitchFields(node, v, type);
    // Adds a child node with one detail component and returns the child, so that the slot list
    // below can refer to it.
    auto detail = [&](const char* name, const char* note, Value::Members detailFields) {
        return &node.add(name).note(note).with(type, std::move(detailFields));
    };
    // The position in this array is the slot number, so a new entry belongs at the end. Slot 3
    // passes spoilers as objects and leaves the materials empty; the other slots pass parts with
    // two materials each.
    const SceneNode* slots[] = {
        detail("SwitchSeats", "slot 0: seat colours",
               matDetail(v.seats, {}, {"SeatBlack", "SeatTan"})),
        detail("SwitchRoof", "slot 1: roof colours",
               matDetail(v.roofParts, {}, {"RoofBlack", "RoofWhite"})),
        detail("SwitchMirrors", "slot 2: mirror caps",
               matDetail(v.mirrorHousings, {}, {"MirrorBlack", "Chrome"})),
        detail("SwitchSpoiler", "slot 3: spoiler shapes (objects only)",
               matDetail({}, v.spoilers, {})),
        detail("SwitchTrim", "slot 4: belt-line trim",
               matDetail(v.trimStrips, {}, {"Chrome", "TrimBlack"})),
    };
    // The slot list is appended to the shared tables so that a single component receives both.
    fields.emplace_back("MMs", field::nodes(slots));
    node.with("Vz.vzapp.MatSwitch", std::move(fields));
}

// The fields both generations' mechanics share, then the second generation's own.
Value::Members physicsFields(const Gen2Vehicle& v, const SceneNode& api, const Interface& ui) {
    const Vec3 zero{0, 0, 0}, one{1, 1, 1};
    Value::Members fields{
        {"cartype", "SVA"},
        {"API", field::node(api)},
        {"carWrapsNode", field::nodes(v.wrapMounts)},
    };
    // Fields are appended without looking for a name that is already there, so the shared list and
    // the lists here must not use the same name twice.
    for (auto& f : commonPhysicsFields(v)) fields.push_back(std::move(f));
    // The sunshade lists run in parallel, entry 0 left and entry 1 right; both rotations are zero
    // because the shades only shift, from y -0.16 to 0.27. The mirrors turn by opposite signs,
    // being on opposite sides, while both flaps take the same -70, being on the same side.
    // "leftCharge" therefore holds the fuel flap and "rightCharge" the charge-port flap, although
    // both are on the left.
    Value::Members own{
        // Rear doors slide 0.12 out, 0.75 back.
        {"carDoorsMoveVector3", field::vec({0.75f, 0, 0.12f})},
        // Windows drop 0.4 into their doors.
        {"windowScale", field::vec({1, 0.7f, 1})},
        {"motowindowScale", field::vec(one)},
        {"windowOpenpro", 0.2f},
        {"OldWindowMove", field::vecs({v.windowClosed.begin(), v.windowClosed.end()})},
        {"WindowMove", field::vecs({v.windowOpen.begin(), v.windowOpen.end()})},
        {"moveObjs", field::nodes(v.sunshades)},
        {"MovePosStart", field::vecs({v.sunshadeDown.begin(), v.sunshadeDown.end()})},
        {"MovePosEnd", field::vecs({v.sunshadeUp.begin(), v.sunshadeUp.end()})},
        {"MoveRotStart", field::vecs({zero, zero})},
        {"MoveRotEnd", field::vecs({zero, zero})},
        {"MoveOpenValue", field::floats({0, 0})},
        {"MoveSpeed", field::floats({50, 50})},
        {"curve", field::curve({{0, 0, 0, 1.6f}, {0.6f, 0.85f, 0.8f, 0.8f}, {1, 1, 0.2f, 0}})},
        {"LmirroRotate", field::vec({0, 70, 0})},
        {"RmirroRotate", field::vec({0, -70, 0})},
        {"LmotoMirroRotate", field::vec(zero)},
        {"RmotoMirroRotate", field::vec(zero)},
        {"Fridges", field::nodes(v.fridges)},
        // Flaps: closed at their mount's rest, open 70 degrees outward about the mount's up.
        {"leftCharge", field::node(*v.flapFuel)},
        {"rightCharge", field::node(*v.flapCharge)},
        {"leftchargeRoateVector3", field::vec({0, 0, -70})},
        {"chargeRoateVector3", field::vec({0, 0, -70})},
        {"zeroStartRoateVecYouXiang", field::vec(zero)},
        {"Chargeline", field::node(*v.chargeCable)},
        {"DisChargingline", field::node(*v.dischargeCable)},
        {"ChargelineMat", field::material("CableGlow")},
        {"ChargeBarMat", field::material("ChargeBarGlow")},
        {"DisCharginglineMat", field::material("DischargeCableGlow")},
        {"DisChargingBarMat", field::material("DischargeBarGlow")},
        {"ChargelineMatColor", field::color({0, 0.9f, 0.3f, 1})},
        {"ChargeBarMatColor", field::color({0, 1, 0.4f, 1})},
        {"DisCharginglineMatColor", field::color({1, 0.6f, 0, 1})},
        {"DisChargingBarMatColor", field::color({1, 0.7f, 0.1f, 1})},
        {"ChargingStation", field::nodes(v.stations)},
        {"ChargingLevel", 0},
        // Wheels roll forward (toward -X) for a positive spin about their local z.
        {"AllWheel", field::nodes(v.wheels)},
        {"baseSpeed", 10},
        {"moveSpeed", 0},
        {"maxSpeed", 100},
        {"wheelRotate", field::vec({0, 0, 1})},
        {"_Ace", field::node(*v.trimAce)},
        {"_Lux", field::node(*v.trimLux)},
        {"highModelObjects", field::nodes(v.highDetail)},
        {"lowModelObjects", field::nodes(v.lowDetail)},
        {"dow_low", field::nodes(v.exteriorLow)},
        {"dow_high", field::nodes(v.exteriorHigh)},
        {"int_low", field::nodes(v.interiorLow)},
        {"int_high", field::nodes(v.interiorHigh)},
        {"IMG", field::node(*ui.background, "Image")},
    };
    for (auto& f : own) fields.push_back(std::move(f));
    return fields;
}

// Each lamp group's name becomes the field name unchanged, so the names in the vehicle's lamp
// table must match the fields of the lamp controller. "HandleLight" is the exception: it is a
// material, not a list of nodes.
Value::Members lightFields(const Gen2Vehicle& v) {
    Value::Members fields;
    for (auto& [name, lamps] : v.lamps) fields.emplace_back(name, field::nodes(lamps));
    fields.emplace_back("HandleLight", field::material("HandleLight"));
    return fields;
}

}  // namespace

// The name is a parameter so that the same showroom can be built again under another scene name.
// The result holds pointers into the graph made here, so it is of use only while that graph
// exists.
Gen2Scene addGen2Showroom(Package& pkg, const std::string& name) {
    SceneGraph& scene = pkg.addScene(name);
    scene.describe(kDescription);
    // Left without its component for now. The command surface refers to the mechanics and the
    // mechanics refer back to it, so both nodes must exist before either can be wired.
    SceneNode& api = scene.add("APIControl").note("second-generation command surface");
    scene.add("SceneLoader").note("scene loader").with("SceneLoader");
    SceneNode& physics = scene.add("CarPhysics").note("vehicle mechanics and host cycle receiver");
    SceneNode& light = scene.add("CarLight").note("lamp controller");
    SceneNode& wrap = scene.add("CarWrap").note("wrap control");
    SceneNode& animation = scene.add("AnimationControl").note("animator-driven parts");
    SceneNode& matSwitch = scene.add("MatSwitch").note("material switcher");
    scene.add("DataCache").note("persistent state cache").with("DataCache");
    SceneNode& vehicle = scene.add("Vehicle").note("the vehicle");
    const Gen2Vehicle v = buildGen2Vehicle(pkg, vehicle);
    addShowroomFloor(pkg, scene);
    const Rig rig = buildRig(scene, v);
    // Used three times below: the background image goes to the mechanics, the mask to the rig
    // controller, and the whole interface to the caller.
    const Interface ui = buildInterface(scene);
    const auto templates = buildWrapTemplates(pkg, scene);

    api.with("VZAPP_APIControl", {{"CPO", field::node(physics)},
                                  {"MS", field::node(matSwitch)},
                                  {"AC", field::node(animation)},
                                  {"mainVcam", field::node(*rig.view1)},
                                  {"carPlate", field::node(*v.plateGroup)},
                                  {"wrap", field::node(wrap)},
                                  {"antialiasing", field::node(*rig.mainCamera, "Antialiasing")}});
    // Both components sit on one node because the cycle receiver takes the mechanics from its own
    // object.
    physics.with("VZAPP_CarPhysicsOpeation", physicsFields(v, api, ui))
        .with("VZAPP_HostCycleReceiver");
    light.with("VZAPP_CarLight", lightFields(v));
    // Films, positions, rotations and scales match by index: hood, roof, left, right. Each film is
    // offset 0.003 away from the body: up in y for the first two, +z on the left side and -z on
    // the right. The mounts themselves are listed in the mechanics' "carWrapsNode".
    wrap.with("CarWrapControl",
              {{"carPhysics", field::node(physics)},
               {"carWrapMat", field::material("WrapFilm")},
               {"carWraps", field::nodes(templates)},
               {"wrapsPos",
                field::vecs({{0, 0.003f, 0}, {0, 0.003f, 0}, {0, 0, 0.003f}, {0, 0, -0.003f}})},
               {"wrapsRot", field::vecs({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}})},
               {"wrapsScale", field::vecs({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}})}});
    animation.with("VZAPP_AnimationControl", {{"AC_RVBTopWindow", field::node(*v.roofWindow)},
                                              {"RVB_TopCover", field::node(*v.topCover)},
                                              {"AC_KTAFootSetp", field::node(*v.footStep)},
                                              {"KTAHandles", field::nodes(v.handles)},
                                              {"KTA_Wheels", field::node(*v.wheelGroup)},
                                              {"V1", field::node(*rig.view1)}});
    wireMatSwitch(matSwitch, v);
    // Attached to a node that the vehicle builder made, which is possible because plateGroup
    // points to a non-const node. Both lists name the same nodes, front plate first, then rear.
    v.plateGroup->with("VZAPP_CarPlate", {{"plates", field::nodes(v.plates)},
                                          {"plateTexts", field::nodes(v.plates)}});

    // The index in "camerasVirtuals" is the view number: 0 and 1 are the two views built here and
    // the four nulls keep slots 2 to 5 empty. The vector's element type is written out because it
    // cannot be deduced from a mix of node pointers and nullptr.
    rig.root->with(
        "Vz.vzapp.CamRigController",
        {{"Mask", field::node(*ui.mask)},
         {"Maskfadetime", 0.5f},
         {"camerasVirtuals", field::nodes(std::vector<const SceneNode*>{
                                 rig.view0, rig.view1, nullptr, nullptr, nullptr, nullptr})},
         {"brain", field::node(*rig.mainCamera)}});
    // Starts with the outside view, followed by the left and the right transition camera.
    addOrbitAndZoom(*rig.root, ui, "Vz.vzapp.")
        .with("VZAPP_CamRigTransitions",
              {{"virtualCameras",
                field::nodes(std::vector{rig.view1, rig.transition1, rig.transition2})}});
    // The values follow the member order of Gen2Scene. The vehicle is copied, but that copies
    // pointers, so the caller sees the same nodes as the components wired above.
    return {&scene, &api, &light, ui, v};
}

}  // namespace samples
