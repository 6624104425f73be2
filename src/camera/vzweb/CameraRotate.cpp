/*
 * Orbits the camera's object around target. Each afterUpdate() lets a pinch change the wanted
 * distance or a drag the wanted rotation, then place() eases the current values towards them and
 * sets the pose. onCreate() records the start pose and distance, which onEnable() and onDisable()
 * return to, so target must be set by then.
 */
#include "camera/vzweb/CameraRotate.h"

#include "camera/Gestures.h"
#include "camera/Limits.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/rig.h"
#include "platform/time.h"

namespace my::vzweb {

VZ_REGISTER(CameraRotate, "my.vzweb.CameraRotate", ::CameraBase::describe(t);
            VZ_FIELDS(t, target, maxDistance, minDistance, zoomSpeed, rotateDampping, zoomDampping,
                      xSpeed, ySpeed, maxSpeed, xDeg, yDeg, currentDistance, desiredDistance,
                      startDistance, desiredRotation, startRotation, startPosition, oldPosition1,
                      oldPosition2))

float CameraRotate::GetDistance() const {
    return (object().position() - target->position()).magnitude();
}

void CameraRotate::ResetAngle() {
    // Euler x is the pitch and goes to yDeg; Euler y is the yaw and goes to xDeg.
    const vz::Vec3 start = startRotation.eulerAngles();
    yDeg = start.x;
    xDeg = start.y;
}

void CameraRotate::onCreate() {
    brain = mainCameraBrain(engine());
    startPosition = object().localPosition();
    startRotation = object().localRotation();
    currentDistance = desiredDistance = startDistance = GetDistance();
}

void CameraRotate::onEnable() {
    ResetAngle();
    desiredRotation = startRotation;
    resetDistance();
}

void CameraRotate::onDisable() {
    desiredRotation = startRotation;
    object().setLocalRotation(startRotation);
    object().setLocalPosition(startPosition);
    resetDistance();
}

void CameraRotate::resetDistance() {
    currentDistance = desiredDistance = startDistance;
}

void CameraRotate::afterUpdate() {
    // This skips place() as well, so any easing still under way pauses too.
    if (brain->isBlending() || CheckGuiRaycastObjects()) return;
    const vz::Input& input = engine().input();
    if (input.touchCount() >= 2)
        pinch();
    else if (std::optional<vz::Touch> pointer = dragPointer(input))
        drag(*pointer);
    place();
}

void CameraRotate::drag(const vz::Touch& pointer) {
    vz::Log& log = engine().log();
    if (std::optional<vz::Vec2> offset =
            joystickOffset(pointer, startPos, direction, maxSpeed, log)) {
        const float dt = engine().time().deltaTime;
        // An offset of 40 pixels at xSpeed 10 and a frame of 0.02 s adds 8 degrees.
        xDeg += offset->x * xSpeed * dt;
        yDeg -= offset->y * ySpeed * dt;
        logAngles(log, xDeg, yDeg);
    }
    // Runs even when the pointer gave no offset, so after ResetAngle() a finger merely held down
    // is enough to make the reset angles the wanted rotation.
    yDeg = ClampAngle(yDeg);
    desiredRotation = vz::Quat::euler({yDeg, xDeg, 0});
}

void CameraRotate::pinch() {
    const std::optional<bool> spreading =
        pinchSpreading(engine().input(), oldPosition1, oldPosition2);
    if (!spreading) return;
    // Spreading the fingers brings the camera closer. With zoomSpeed 0.2 a distance of 30 becomes
    // 24, and the next step's 19.2 is held at a minDistance of 20.
    const float step = *spreading ? 1 - zoomSpeed : 1 + zoomSpeed;
    desiredDistance = clampToLimits(desiredDistance * step, minDistance, maxDistance);
}

void CameraRotate::place() {
    const float dt = engine().time().deltaTime;
    // The clamp keeps a long frame from overshooting: at zoomDampping 5, a 0.02 s frame covers a
    // tenth of the gap, and one of 0.2 s or more covers all of it.
    currentDistance += (desiredDistance - currentDistance) * vz::clamp01(zoomDampping * dt);
    const vz::Quat rotation = vz::nlerp(object().rotation(), desiredRotation, rotateDampping * dt);
    object().setRotation(rotation);
    // Stepping back from the target along the new view direction keeps the target centred while
    // the rotation is still easing.
    object().setPosition(target->position() - rotation * vz::Vec3::forward() * currentDistance);
}

}  // namespace my::vzweb
