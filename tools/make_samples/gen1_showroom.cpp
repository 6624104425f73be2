/*
 * Assembles a complete showroom scene in a package and wires its parts together through component
 * fields. addGen1Showroom first creates the controller nodes, then builds vehicle, floor, cameras,
 * interface, hotspots and labels, and then attaches the components that refer to them. This order
 * matters because some references run both ways between a controller and a part. The helpers turn
 * the node pointers of the vehicle and the hotspots into field lists, and the caller gets pointers
 * into the finished scene for wiring of its own.
 */
#include "gen1_showroom.h"

#include "fields.h"
#include "gen1_hotspots.h"
#include "gen1_labels.h"
#include "gen1_look_around.h"
#include "gen1_surroundings.h"
#include "gen1_vehicle.h"
#include "showroom_parts.h"

namespace samples {
namespace {

using vz::Value;
using vz::Vec3;

// This text repeats by hand values that the code sets, such as the priorities 11 and 10, the view
// names and the button names, so a change to one of them needs a change here too.
constexpr const char* kDescription = R"(
The first-generation vehicle with four swing doors on the showroom floor. "APIControl", tagged
"APIcontrol", carries the command surface `APIControl`: mechanics, animator parts, camera views
and zoom all take their commands there. The lamp commands go to "CarLight", the window-position
lists to "CarPhysics" and the loader commands to "SceneLoader".

Axes as in "Gen2Showroom". Every door turns about the local z of its hinge, which points down:
+60 opens a left door, -60 a right one; the fuel flap (left) and the charge-port flap (right)
open the same way. The common parts (body, doors, windows, roof, tailgate, bonnet, mirrors,
cabin, wheels, foot step) are those of "Gen2Showroom", at the same paths. The front passenger
seat ("PassengerSeat", whose local x is its world x) lays down with its backrest, leg rest and
the leg rest's two foot rests; the second row ("Row2") slides back to (0.9, 0.45, 0) with the
leg holder; the third-row back folds forward 80 degrees.

The scene starts closed and stowed, lamps off, trim Ace (without its rear-space panel, which
shows only while the rear screen is out) and body colour 5, the screen showing `ScreenAce5`.
"View0" (priority 11) is live at start; the intro lowers it to 8 and raises "View1". Views 1 to
5 share priority 10; the four seat views stand in the cabin turned half round, so that their
horizontal aim 90 looks ahead. The mask is the controller's fade overlay.

"Hotspots" carries the hotspot set (`btncontrol`, `Controller3D`, the surface's `C3D`). Each
button holder is a world-space canvas whose first child is the `SingleButton` (tag "OutsideBtn"
or "InsideBtn") with its label below it. Outside ("OutsideButtons", shown with
"HotspotCollider", a box over the body that hides buttons behind it): the line button on
"LineIcon" (the mechanics' `LineBtn`), "HandleLFButton", which slides the left-front door handle
out on hover (the animator parts' `Handles`), and "TrunkButton". In the car ("InsideButtons"):
"ScreenButton" and the four seat buttons. "SpecialButton" follows the rear screen. The
`BtnControl` names are "LineButton", "HandleLFButton", "TrunkButton" and "ScreenButton". The
main camera carries `CameraTransform`. "Turntable", on the floor between the outside view and
the vehicle, turns to yaw 90 when tapped and back at the next tap.
)";

struct Rig {
    // Not const, unlike the other nodes here, because addGen1Showroom still attaches the rig's
    // controllers to it once the interface exists.
    SceneNode* root;
    const SceneNode* mainCamera;
    std::vector<const SceneNode*> views;  // by view number
};

// A seat view: at its object (no framing), turned half round, looking with the pointer.
const SceneNode& seatCamera(SceneNode& rig, const char* name, Vec3 eye, const char* note) {
    // The yaw of 180 and the starting pan of 90 add up to 270, which looks along -X, towards the
    // vehicle's front. Changing one without the other would start the view facing elsewhere.
    return rig.add(name)
        .at(eye)
        .turned({0, 180, 0})
        .note(note)
        .with("VirtualCamera", {{"priority", 10},
                                {"fieldOfView", 60},
                                {"pan", axis(90, 200, "Mouse X", true, -180, 180, true)},
                                {"tilt", axis(0, 100, "Mouse Y", false, -40, 40, false)}});
}

// The position in the views list is the view number, since the rig controller is given the list as
// it stands. A camera inserted in the middle would renumber those after it. The vehicle has to be
// built first: the orbit cameras take its look target.
Rig buildRig(SceneGraph& scene, const Gen1Vehicle& v) {
    SceneNode& root = scene.add("CameraRig").note("view rig");
    // The camera-motion detector tells the hotspot buttons when to fade.
    Rig rig{
        &root, &mainCamera(root, "main camera, with the FXAA pass").with("CameraTransform"), {}};
    const ViewSpec outside[] = {
        {"View0", {-6, 2, 7}, 11, 40, 10, -30, 15, true, "intro view (view 0), live at start"},
        {"View1", {-6.5f, 1.8f, 4.5f}, 10, 35, 8, 20, 12, true, "outside orbit view (view 1)"},
    };
    for (const ViewSpec& view : outside)
        rig.views.push_back(&orbitCamera(root, view, *v.lookTarget));
    // The eye is the same point as that of "DriverLookAround" in addSeatLookAround; move both
    // together to keep the two cameras in one place.
    rig.views.push_back(
        &seatCamera(root, "View2incar", {-0.15f, 1.15f, 0.42f}, "driver's seat view (view 2)"));
    rig.views.push_back(
        &seatCamera(root, "View3incarR", {0.8f, 1.15f, -0.42f}, "second row right view (view 3)"));
    rig.views.push_back(
        &seatCamera(root, "View4incar", {1.6f, 1.15f, 0}, "third row view (view 4)"));
    // The name says 3, but this camera is pushed sixth and so is view 5. The order here decides,
    // not the name.
    rig.views.push_back(
        &seatCamera(root, "View3incarL", {0.8f, 1.15f, 0.42f}, "second row left view (view 5)"));
    return rig;
}

// Gives eight names counted from 0: "Ace" yields "ScreenAce0" to "ScreenAce7".
std::vector<std::string> screenTextures(const char* trim) {
    return numbered(std::string("Screen") + trim, 8);
}

// Joins the command surface's node, the common fields and this vehicle's own fields, in that
// order. The single-node pointers are dereferenced here, so the builders must have filled them;
// lineIcon and lineLabel are null in a fresh Gen1Hotspots.
Value::Members physicsFields(const Gen1Vehicle& v, const SceneNode& api, const Gen1Hotspots& h) {
    Value::Members fields{{"API", field::node(api)}};
    for (auto& f : commonPhysicsFields(v)) fields.push_back(std::move(f));
    // LineUI and LineBtn name the same node, lineIcon, but pick different components on it: its
    // Image and its SingleButton. LineIMG takes the Image of the label. RightTex holds the list of
    // the trim shown at start, so another starting trim would change RightTex while RightTex_Ace
    // stays.
    Value::Members own{
        {"motoRoationVector3", field::vec({0, 0, 0})},
        {"leftCharge", field::node(*v.flapLeft)},
        {"rightCharge", field::node(*v.flapRight)},
        {"chargeRoateVector3", field::vec({0, 0, 0})},
        {"frontWindowscale", field::vec({14, 1, 1})},
        {"backWindowscale", field::vec({30, 1, 1})},
        {"targetWindowScale", 14},
        {"HMIRot", field::vec({0, 0, 90})},
        {"Line", field::node(*v.topLine)},
        {"Linenormal", field::sprite("Linenormal")},
        {"Lineon", field::sprite("Lineon")},
        {"LineoffText", field::sprite("LineoffText")},
        {"LineOnText", field::sprite("LineOnText")},
        {"LineUI", field::node(*h.lineIcon, "Image")},
        {"LineIMG", field::node(*h.lineLabel, "Image")},
        {"LineBtn", field::node(*h.lineIcon, "SingleButton")},
        {"carLux", field::nodes(v.carLux)},
        {"carAce", field::nodes(v.carAce)},
        {"carEco", field::nodes(v.carEco)},
        // The scene shows trim Ace.
        {"RightTex", field::textures(screenTextures("Ace"))},
        {"RightMat", field::material("TrimScreen")},
        {"RightTex_Lux", field::textures(screenTextures("Lux"))},
        {"RightTex_Ace", field::textures(screenTextures("Ace"))},
        {"rearSeat", field::node(*v.rearSeat)},
        {"rearSeatRotate", field::vec(v.rearSeatRotate)},
        {"FrontSeats", field::node(*v.frontSeat)},
        {"FrontBackrest", field::node(*v.frontBackrest)},
        {"Footdrag", field::node(*v.legRest)},
        {"Footdrag_1", field::node(*v.legRestParts[0])},
        {"Footdrag_2", field::node(*v.legRestParts[1])},
        {"BackSeats", field::nodes(v.backSeats)},
    };
    // Appending does not replace: a name that commonPhysicsFields already gives would end up in
    // the list twice.
    for (auto& f : own) fields.push_back(std::move(f));
    return fields;
}

// A lamp's name in v.lamps becomes the field's name, so the two have to agree. addGen1Showroom
// calls this twice, for "CarLight" and for the second lamp controller on "CarPhysics", which is
// how both reach the same lamps.
Value::Members lightFields(const Gen1Vehicle& v) {
    Value::Members fields;
    for (auto& [name, lamp] : v.lamps) fields.emplace_back(name, field::node(*lamp));
    fields.emplace_back("turnLights", field::nodes(v.turnLights));
    return fields;
}

}  // namespace

// The labels refer to the sprites "MarkerDot" and "SensorDot", which this function does not add
// itself: addLabelSprites belongs once to a package, and a package may hold several scenes built
// here.
Gen1Scene addGen1Showroom(Package& pkg, const std::string& name) {
    SceneGraph& scene = pkg.addScene(name);
    // Has to come before addGen1Surroundings, which appends its own text to the description; a
    // later call here would replace the joined text.
    scene.describe(kDescription);
    // Created without its component: buildGen1Hotspots needs this node, and the component's C3D
    // field needs the hotspot set in return. Adding the node first and its component later
    // resolves the circle.
    SceneNode& api =
        scene.add("APIControl").tag("APIcontrol").note("first-generation command surface");
    scene.add("SceneLoader").note("scene loader").with("SceneLoader");
    SceneNode& physics = scene.add("CarPhysics").note("vehicle mechanics");
    SceneNode& light = scene.add("CarLight").note("lamp controller");
    SceneNode& animation = scene.add("AnimationControl").note("animator-driven parts");
    SceneNode& matSwitch = scene.add("MatSwitch").note("material switcher");
    SceneNode& vehicle = scene.add("Vehicle").note("the vehicle");
    const Gen1Vehicle v = buildGen1Vehicle(pkg, vehicle);
    addShowroomFloor(pkg, scene);
    const Rig rig = buildRig(scene, v);
    // Needed before the rig's controllers are attached: the fade mask, the zoom and the seat
    // look-around take nodes from it.
    const Interface ui = buildInterface(scene);
    const Gen1Hotspots hotspots = buildGen1Hotspots(scene, v, api);
    addTurntable(pkg, scene);
    const Gen1Labels labels = buildGen1Labels(pkg, scene);

    // CMC and CZ both name the rig's root. These fields refer to nodes, which exist by now,
    // although the components on some of them are attached only further down.
    api.with("APIControl", {{"CPO", field::node(physics)},
                            {"CMC", field::node(*rig.root)},
                            {"MS", field::node(matSwitch)},
                            {"AC", field::node(animation)},
                            {"CZ", field::node(*rig.root)},
                            {"C3D", field::node(*hotspots.set)},
                            {"line", field::node(*labels.lines)},
                            {"radar", field::node(*labels.radar)}});
    physics.with("CarPhysicsOpeation", physicsFields(v, api, hotspots));
    light.with("CarLight", lightFields(v));
    // Handles is a list field, so the single door-handle button is wrapped in a list of one.
    animation.with("AnimationControl",
                   {{"AC_RVBTopWindow", field::node(*v.roofWindow)},
                    {"RVB_TopCover", field::node(*v.topCover)},
                    {"AC_KTAFootSetp", field::node(*v.footStep)},
                    {"RVB_CoverUI", field::node(*v.roofCover)},
                    {"AC_KTADesk", field::node(*v.table)},
                    {"AC_KTASeat", field::node(*v.legHolder)},
                    {"Row2", field::node(*v.row2)},
                    {"target", field::vec(v.row2Target)},
                    {"Handles", field::nodes(NodeList{hotspots.handleButton})}});
    matSwitch.with("MatSwitch", matSwitchFields(matSwitch, v, "MatSwitchDetail"));

    // The brain field takes the main camera's node, while camerasVirtuals takes the six views in
    // the order buildRig pushed them.
    rig.root->with("CamRigController", {{"Mask", field::node(*ui.mask)},
                                        {"Maskfadetime", 0.5f},
                                        {"camerasVirtuals", field::nodes(rig.views)},
                                        {"brain", field::node(*rig.mainCamera)}});
    addOrbitAndZoom(*rig.root, ui, "");
    // This camera stays out of rig.views and has no view number; its priority 9 lies below the 10
    // of the numbered views.
    addSeatLookAround(*rig.root, ui);
    // Attaches more components to the api and physics nodes, so both are passed on along with a
    // fresh copy of the lamp fields.
    addGen1Surroundings(pkg, scene, {api, physics, v, lightFields(v)});
    // The result points at nodes of the package's scene, so the package has to outlive it. The
    // views are copied in view-number order, without "DriverLookAround".
    return {&scene, ui, v, hotspots, NodeList(rig.views.begin(), rig.views.end())};
}

}  // namespace samples
