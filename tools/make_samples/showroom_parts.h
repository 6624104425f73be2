#pragma once
// Pieces both showroom scenes are made of: the floor, the screen-space interface with its
// backdrop and fade mask, virtual cameras with their aims, and material-switch tables.
#include <string>
#include <vector>

#include "package.h"
#include "scene_node.h"
#include "vehicle_parts.h"

namespace samples {

struct Interface {
    SceneNode* canvas;  // a test panel adds to it
    const SceneNode *background, *mask;
};

void addShowroomFloor(Package& pkg, SceneGraph& scene);
// The canvas "UI" with the backdrop behind the scene and the transparent fade mask over it.
Interface buildInterface(SceneGraph& scene);

// "MainCamera" under the rig, where the outside view starts: camera, brain (2 s blends) and
// the FXAA pass.
SceneNode& mainCamera(SceneNode& rig, const std::string& note);

// The zoom, drag input and orbit limits beside the view controller on the rig: CameraZoom,
// then <generation>CineRotate and <generation>CameraBase (generation "" or "Vz.vzapp.").
SceneNode& addOrbitAndZoom(SceneNode& rig, const Interface& ui, const std::string& generation);

// One aim axis of a virtual camera.
vz::Value::Members axis(float value, float maxSpeed, const char* input, bool invert, float min,
                        float max, bool wrap);

struct ViewSpec {
    const char* name;
    vz::Vec3 at;
    int priority;
    float fov, distance, pan, tilt;
    bool input;  // the pointer turns its aim
    const char* note;
};
// A virtual camera framing target from view.distance (orbit views).
const SceneNode& orbitCamera(SceneNode& rig, const ViewSpec& view, const SceneNode& target);

// A MatSwitchDetail's fields: the renderers it paints, the objects it switches, the materials.
vz::Value::Members matDetail(const std::vector<const SceneNode*>& renderers,
                             const std::vector<const SceneNode*>& objects,
                             const std::vector<std::string>& materials);
// The detail tables of body colours 0 to 7, interior colours 0 to 2 and wheel designs 0 to 2,
// declared as detailType on children of node, and the material switcher's fields that hold
// them, starting from body colour 5, interior 0 and wheel design 0.
vz::Value::Members matSwitchFields(SceneNode& node, const VehicleCommon& v,
                                   const std::string& detailType);
// The mechanics' fields for the common parts, the same in both generations: swing doors
// opening about their hinge's z, windows tilting 8 degrees, tailgate and struts, bonnet,
// mirrors folding 70 degrees about their vertical axis, roof rolls, fridge, rear screen, pedals.
vz::Value::Members commonPhysicsFields(const VehicleCommon& v);
// stem0, stem1, ... stem<count - 1>.
std::vector<std::string> numbered(const std::string& stem, int count);

}  // namespace samples
