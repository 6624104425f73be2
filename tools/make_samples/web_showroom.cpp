/*
 * Builds one scene in the package: a vehicle on a floor, a camera rig, an interface canvas and
 * label markers. The vehicle comes first because its builder returns the node that the orbit
 * camera circles, and the interface comes before the camera because the camera's settings point to
 * its canvas. The scene's nodes hold all the results; nothing is returned to the caller.
 */
#include "web_showroom.h"

#include "gen1_labels.h"

#include "fields.h"
#include "gen1_vehicle.h"
#include "showroom_parts.h"

namespace samples {
namespace {

using vz::Value;
using vz::Vec3;

constexpr const char* kDescription = R"(
The vehicle of "Gen1Showroom", at the same paths, on the showroom floor as the web variant shows
it: no command surface, no view controller. "WebCamera", the only virtual camera, carries the web
orbit camera `my.vzweb.CameraRotate`: one finger (or the held mouse button) turns it about
"LookTarget" like a joystick, two fingers pinch its distance between 4 and 12. It starts 8 from
the target at pitch 15 and yaw 120, ahead of the vehicle on its left, and its aim takes no
input: the orbit camera turns the object itself. The interface canvas "UI" is the one whose
elements under the pointer stop the drag.
)";

// Where the orbit starts: pitch, yaw and distance from the target.
constexpr Vec3 kStartAngles{15, 120, 0};
// Starting distance and pitch lie inside the limits set on the orbit component below, 8 within 4
// to 12 and 15 within 5 to 60, so keep them there when changing either side.
constexpr float kStartDistance = 8;

const SceneNode& webCamera(SceneNode& rig, const SceneNode& target, const Interface& ui) {
    // Stepping back from the target along the view direction means the same angles both place and
    // aim the camera, so the target starts centred. Here that is about 6.7 ahead of the target,
    // 2.1 above it and 3.9 to its left.
    const Vec3 eye =
        target.translation() - vz::Quat::euler(kStartAngles) * Vec3::forward() * kStartDistance;
    return rig.add("WebCamera")
        .at(eye)
        .turned(kStartAngles)
        .note("web orbit camera around LookTarget")
        .with("VirtualCamera", {{"priority", 10},
                                {"fieldOfView", 35},
                                {"pan", axis(0, 0, "", false, -180, 180, true)},
                                {"tilt", axis(0, 0, "", false, -70, 70, false)}})
        .with("my.vzweb.CameraRotate", {{"minAngle", 5},
                                        {"maxAngle", 60},
                                        {"canvas", field::node(*ui.canvas)},
                                        {"eventSystem", nullptr},
                                        {"target", field::node(target)},
                                        {"minDistance", 4},
                                        {"maxDistance", 12},
                                        {"zoomSpeed", 0.2f},
                                        {"rotateDampping", 6},
                                        {"zoomDampping", 4},
                                        {"xSpeed", 2},
                                        {"ySpeed", 2},
                                        {"maxSpeed", 40}});
}

}  // namespace

void addWebShowroom(Package& pkg) {
    SceneGraph& scene = pkg.addScene("WebShowroom");
    scene.describe(kDescription);
    scene.add("SceneLoader").note("scene loader").with("SceneLoader");
    SceneNode& vehicle = scene.add("Vehicle").note("the vehicle");
    const Gen1Vehicle v = buildGen1Vehicle(pkg, vehicle);
    addShowroomFloor(pkg, scene);
    SceneNode& rig = scene.add("CameraRig").note("camera rig");
    mainCamera(rig, "main camera, with the FXAA pass");
    const Interface ui = buildInterface(scene);
    // The look target is dereferenced here and is null by default in the vehicle's record, so the
    // vehicle builder must have filled it in.
    webCamera(rig, *v.lookTarget, ui);
    addWebBillboardMarkers(scene.add("Labels").note("web-style billboard markers"));
}

}  // namespace samples
