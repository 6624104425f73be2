/*
 * Adds the shared showroom pieces to a scene, either as nodes with their components or as field
 * lists for the caller to declare. References between pieces are made from the nodes themselves,
 * so a target must exist before the piece that refers to it and belong to the same scene, or
 * Package::write() rejects its path. Materials and sprites are referred to by name: a mesh needs
 * its material at once, the others only by the time of write().
 */
#include "showroom_parts.h"

#include "fields.h"

namespace samples {

using vz::Value;

// The disc is 0.02 thick and centred at y = -0.01, so its top lies at y = 0. A second scene
// calling this with the same package gets the same mesh. The material "ShowroomFloor" must already
// be in the package.
void addShowroomFloor(Package& pkg, SceneGraph& scene) {
    scene.add("Showroom")
        .add("Floor")
        .show(pkg.cylinder("Floor", "ShowroomFloor", 6, 0.02f, Axis::Y, {0, -0.01f, 0}));
}

Interface buildInterface(SceneGraph& scene) {
    SceneNode& ui = scene.add("UI").note("screen-space canvas").with("Canvas");
    // The two null pointers are filled in below. The nodes belong to the scene, so the pointers
    // hold only as long as it lives.
    Interface i{&ui, nullptr, nullptr};
    // Its own canvas, drawn behind the vehicle: over the scene it would hide the car.
    i.background = &ui.add("Background")
                        .note("full-screen background image on a canvas behind the scene")
                        .with("Canvas", {{"behindScene", true}})
                        .with("Image", {{"color", field::color(vz::Color::white())},
                                        {"sprite", field::sprite("Backdrop")}});
    // Full-screen: as a ray target it would take every tap meant for the hotspots.
    i.mask = &ui.add("Mask")
                  .note("fade mask, transparent, no ray target")
                  .with("Image",
                        {{"color", field::color(vz::Color::clear())}, {"raycastTarget", false}});
    return i;
}

// Returns the new camera node, not the rig, so calls chained to the result apply to the camera.
SceneNode& mainCamera(SceneNode& rig, const std::string& note) {
    return rig.add("MainCamera")
        .at({-6.5f, 2.2f, 5})
        .note(note)
        .with("Camera")
        .with("CameraBrain",
              {{"blendTime", 2}, {"blendCurve", field::curve({{0, 0, 0, 0}, {1, 1, 0, 0}})}})
        .with("FXAA");
}

// Declares the components on the rig itself and returns it. The generation is put directly before
// the type name, so "Vz.vzapp." gives "Vz.vzapp.CineRotate" and must bring its own final dot;
// CameraZoom has the same name in both generations.
SceneNode& addOrbitAndZoom(SceneNode& rig, const Interface& ui, const std::string& generation) {
    return rig
        .with("CameraZoom", {{"minDistance", 5},
                             {"maxDistance", 14},
                             {"mindisin", 0.01f},
                             {"maxdisin", 0.75f},
                             {"zoomSpeed", 0.2f},
                             {"zoomSpeedin", 0.15f},
                             {"needzoom", true}})
        .with(generation + "CineRotate")
        .with(generation + "CameraBase", {{"minAngle", 5},
                                          {"maxAngle", 88},
                                          {"canvas", field::node(*ui.canvas)},
                                          {"eventSystem", nullptr}});
}

Value::Members axis(float value, float maxSpeed, const char* input, bool invert, float min,
                    float max, bool wrap) {
    return {{"value", value}, {"maxSpeed", maxSpeed}, {"inputAxis", input}, {"invert", invert},
            {"min", min},     {"max", max},           {"wrap", wrap}};
}

// The returned node is the new virtual camera, for others to refer to. Follow and look-at share
// one target. Pan covers the full circle and wraps from 180 to -180, while tilt is inverted, does
// not wrap and has the limits -5 and 60.
const SceneNode& orbitCamera(SceneNode& rig, const ViewSpec& view, const SceneNode& target) {
    const char* pan = view.input ? "Mouse X" : "";
    const char* tilt = view.input ? "Mouse Y" : "";
    return rig.add(view.name).at(view.at).note(view.note).with(
        "VirtualCamera", {{"priority", view.priority},
                          {"fieldOfView", view.fov},
                          {"follow", field::node(target)},
                          {"lookAt", field::node(target)},
                          {"distance", view.distance},
                          {"pan", axis(view.pan, 300, pan, false, -180, 180, true)},
                          {"tilt", axis(view.tilt, 2, tilt, true, -5, 60, false)}});
}

// SKMR and Tranmat are declared even though they hold nothing here, so that each table lists the
// same fields. Empty renderers or objects likewise become empty arrays.
Value::Members matDetail(const std::vector<const SceneNode*>& renderers,
                         const std::vector<const SceneNode*>& objects,
                         const std::vector<std::string>& materials) {
    return {{"SKMR", Value::Array{}},
            {"MR", field::nodes(renderers)},
            {"G", field::nodes(objects)},
            {"Tranmat", nullptr},
            {"Mats", field::materials(materials)}};
}

// Adds three child nodes but only returns the switcher's fields; the caller still has to declare
// the component with them. Calling it twice in one scene repeats the child names, which
// Package::write() refuses.
Value::Members matSwitchFields(SceneNode& node, const VehicleCommon& v,
                               const std::string& detailType) {
    // Returns the address of the new child, which stays valid because nodes are held by pointer.
    auto detail = [&](const char* name, const char* note, Value::Members fields) {
        return &node.add(name).note(note).with(detailType, std::move(fields));
    };
    // numbered("BodyPaint", 8) gives BodyPaint0 to BodyPaint7, so the starting bodynum 5 below
    // stands for BodyPaint5.
    const SceneNode* body = detail("SwitchBody", "body colours 0 to 7",
                                   matDetail(v.paintedParts, {}, numbered("BodyPaint", 8)));
    const SceneNode* interior = detail("SwitchInterior", "interior colours 0 to 2",
                                       matDetail(v.interiorParts, {}, numbered("Interior", 3)));
    // The rims are copied into a vector because matDetail() takes its renderers in that form.
    const SceneNode* rims = detail(
        "SwitchRims", "wheel designs 0 to 2",
        matDetail({v.rims.begin(), v.rims.end()}, {}, {"RimSilver", "RimBlack", "RimBronze"}));
    // The three tables go into lists of one element, as these fields hold arrays of nodes.
    return {{"Wheels", field::nodes(v.wheels)},
            {"WheelsMS", field::nodes(std::vector{rims})},
            {"wheelnum", 0},
            {"DM1", field::nodes(std::vector{interior})},
            {"doornum", 0},
            {"CB", field::nodes(std::vector{body})},
            {"bodynum", 5}};
}

// The single parts are dereferenced unchecked, so driver seat, tailgate, bonnet, mirrors, roof
// panels, fridge and rear screen with its pivot must all be set in v; the lists may be empty. Both
// generations take their values from here, so a change affects both.
Value::Members commonPhysicsFields(const VehicleCommon& v) {
    const vz::Vec3 zero{0, 0, 0}, one{1, 1, 1};
    // The keys must match the registered field names letter for letter, odd spellings included.
    // Signs carry the direction of turn: the tailgate has 80 about z, the struts -55 and the
    // bonnet -50.
    return {
        {"carDoors", field::nodes(v.doors)},
        {"DoorCover", field::nodes(v.doorCovers)},
        {"DoorClose", field::curve({{0, 0, 0, 0.4f}, {0.8f, 0.95f, 0.5f, 0.5f}, {1, 1, 0, 0}})},
        {"DoorCloseTime", 3},
        {"carDoorsRoateVector3", field::vec(zero)},
        {"driverSeat", field::node(*v.driverSeat)},
        {"WindowR", field::nodes(v.windows)},
        {"WindowRotatePow", 8},
        {"WindowScale", field::vec(one)},
        {"Windowtime", 1},
        {"window", field::nodes(v.panes)},
        {"trunkLid", field::node(*v.tailgate)},
        {"trunkLidRoateVector3", field::vec({0, 0, 80})},
        {"Trunkbar", field::nodes(std::vector{v.strutL, v.strutR})},
        {"Trunkrotation", field::vec({0, 0, -55})},
        {"TrunkrotationMoto", field::vec(zero)},
        {"Trunkscale", field::vec({1, 1.6f, 1})},
        {"bonnet", field::node(*v.bonnet)},
        {"bonnetRoateVector3", field::vec({0, 0, -50})},
        {"left_Sidemirror", field::node(*v.mirrorL)},
        {"right_Sidemirror", field::node(*v.mirrorR)},
        {"mirrorRoateVector3", field::vec({0, 70, 0})},
        {"TopWindowFront", field::node(*v.roofFront)},
        {"TopWindowBack", field::node(*v.roofBack)},
        {"Fridge", field::node(*v.fridge)},
        {"FridgeTarget", field::vec({0.3f, 0, 0})},
        {"Rear_HMI", field::node(*v.rearScreen)},
        {"Rear_HMI_Pivot", field::node(*v.rearScreenPivot)},
        {"HMITarget", field::vec({0, -0.16f, 0})},
        {"Pivottarget", field::vec({0, -0.04f, 0})},
        {"RHMITime", 2},
        {"KTAPedal", field::nodes(v.pedals)},
    };
}

// numbered("Interior", 3) gives Interior0, Interior1 and Interior2; a count of zero or less gives
// an empty list.
std::vector<std::string> numbered(const std::string& stem, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(stem + std::to_string(i));
    return out;
}

}  // namespace samples
