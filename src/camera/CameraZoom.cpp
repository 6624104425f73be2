/*
 * Turns scroll and pinch input into a wanted zoom and moves the live view toward it. Init picks
 * the mode and the camera when a view becomes live. Each update then reads the input and either
 * tweens the framing distance or moves the inside camera from its recorded position along the main
 * camera's forward direction. All of this pauses while needzoom is off or the rig blends.
 */
#include "camera/CameraZoom.h"

#include <cmath>

#include "camera/Gestures.h"
#include "camera/Limits.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/tween.h"

VZ_REGISTER(CameraZoom, "CameraZoom",
            VZ_FIELDS(t, minDistance, maxDistance, mindisin, maxdisin, zoomSpeed, zoomSpeedin,
                      oldPosition1, oldPosition2, desiredDistance, startDistance, desiredDisIn,
                      needzoom, isInnerZoom, motopos, dis, rotatetime, zoomSpeedinAPI,
                      zoomSpeedAPI))

namespace {

constexpr float kScrollDeadZone = 0.05f;
constexpr float kDistanceSettled = 0.01f;
constexpr float kDistanceMoveTime = 1;
// Looking left or steeply down inside, the camera moves back to its seat.
constexpr float kLowestForwardTilt = -25;
constexpr float kBackMoveTime = 1;
constexpr float kForwardMoveTime = 0.1f;
constexpr float kMoveTimeShrink = 1;  // seconds for the move time to shrink back

}  // namespace

void CameraZoom::onCreate() {
    if (vz::Camera* main = vz::Camera::main(engine())) {
        mainCamera = &main->object();
        brain = main->object().getComponent<vz::CameraBrain>();
    }
    // The interface is not itself a component type, so the components are tried in turn and the
    // first that implements it is kept.
    for (vz::Component* c : object().getComponents<vz::Component>())
        if (dynamic_cast<CameraViewController*>(c)) {
            CMC = c;
            break;
        }
}

const CameraViewController& CameraZoom::viewController() const {
    return dynamic_cast<const CameraViewController&>(*CMC);
}

void CameraZoom::Init(vz::VirtualCamera& virtualCamera, bool inner, vz::Vec3 prepos) {
    pov = virtualCamera;
    motopos = prepos;
    isInnerZoom = inner;
    if (inner) {
        innerCamera = virtualCamera;
        // An earlier visit's offset is dropped. The 0 lies below mindisin, so the first zoom step
        // brings the offset within the limits.
        desiredDisIn = 0;
        return;
    }
    framing = virtualCamera.hasFraming() ? &virtualCamera : nullptr;
    if (framing) desiredDistance = startDistance = virtualCamera.distance;
}

void CameraZoom::Reset() {
    if (!isInnerZoom) desiredDistance = startDistance;
}

void CameraZoom::SetZoomState(bool b) {
    needzoom = b;
}

// Starting from 1, two calls with 50 leave 0.25. After a call with 0 the factor stays 0, whatever
// follows.
void CameraZoom::SetAPIzoom(int i) {
    zoomSpeedAPI = static_cast<float>(i) * 0.01f * zoomSpeedAPI;
}

void CameraZoom::SetAPIZoominside(int i) {
    zoomSpeedinAPI = static_cast<float>(i) * 0.01f * zoomSpeedinAPI;
}

void CameraZoom::AdoptDistance(float distance) {
    desiredDistance = startDistance = distance;
}

void CameraZoom::update() {
    if (!needzoom || brain->isBlending()) return;
    ZoomOnPC();
    if (engine().input().touchCount() >= 2) ZoomOnPhone();
    if (isInnerZoom) {
        ZoomWithDistance_2();
    } else if (framing && std::abs(desiredDistance - framing->distance) > kDistanceSettled) {
        SetTweener();
    }
}

void CameraZoom::stepInside(float delta) {
    desiredDisIn = clampToLimits(desiredDisIn + delta, mindisin, maxdisin);
}

void CameraZoom::stepOutside(float distance) {
    desiredDistance = clampToLimits(distance, minDistance, maxDistance);
}

void CameraZoom::ZoomOnPC() {
    const float s = engine().input().getAxis("Mouse ScrollWheel");
    if (std::abs(s) <= kScrollDeadZone) return;
    // Inside, the step is a fixed length per scroll amount; outside it grows with the distance. At
    // distance 40 with default speeds, a scroll of 0.1 leads to 39.2.
    if (isInnerZoom)
        stepInside(s * zoomSpeedin * zoomSpeedinAPI);
    else
        stepOutside(desiredDistance - std::abs(desiredDistance) * s * zoomSpeed * zoomSpeedAPI);
}

void CameraZoom::ZoomOnPhone() {
    const std::optional<bool> spreading =
        pinchSpreading(engine().input(), oldPosition1, oldPosition2);
    if (!spreading) return;
    if (isInnerZoom) {
        const float k = zoomSpeedin * zoomSpeedinAPI;
        stepInside(*spreading ? k : -k);
    } else {
        // With default speeds, one spreading step takes a distance of 40 to 32 and one closing
        // step takes it to 48.
        const float f = zoomSpeed * zoomSpeedAPI;
        stepOutside(desiredDistance * (*spreading ? 1 - f : 1 + f));
    }
}

void CameraZoom::SetTweener() {
    // The lambdas hold their own reference, so a running tween keeps to its camera even if Init
    // changes framing.
    vz::Ref<vz::VirtualCamera> camera = framing;
    engine().tweens().value(
        camera->object(), [camera] { return camera->distance; },
        [camera](float v) { camera->distance = v; }, desiredDistance, kDistanceMoveTime);
}

void CameraZoom::ZoomWithDistance_2() {
    if (!viewController().isinside()) return;
    // Must come before the move, because it also updates the rotatetime passed below.
    const vz::Vec3 target = ZoomWithDistance();
    engine().tweens().localMove(innerCamera->object(), target, rotatetime);
}

// Turning away sets only dis to 0 and keeps desiredDisIn, so the camera moves forward again when
// the view turns back. The slow return time then shrinks gradually to the short one instead of
// jumping.
vz::Vec3 CameraZoom::ZoomWithDistance() {
    dis = desiredDisIn;
    if (pov->pan.value < 0 || pov->tilt.value < kLowestForwardTilt) {
        dis = 0;
        rotatetime = kBackMoveTime;
    } else {
        vz::Ref<CameraZoom> self = this;
        engine().tweens().value(
            object(), [self] { return self->rotatetime; },
            [self](float v) { self->rotatetime = v; }, kForwardMoveTime, kMoveTimeShrink);
    }
    return motopos + dis * mainCamera->forward();
}
