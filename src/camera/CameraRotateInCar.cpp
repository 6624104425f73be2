/*
 * Turns a seat camera by drag. Each update lets the drag change xDeg and yDeg, builds
 * desiredRotation from them, eases the object toward it and, if asked, slides its position.
 * Nothing moves while the rig blends or the pointer is over the interface. onCreate records the
 * start pose that onEnable restores.
 */
#include "camera/CameraRotateInCar.h"

#include <cmath>

#include "camera/Gestures.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/rig.h"
#include "platform/time.h"

VZ_REGISTER(CameraRotateInCar, "CameraRotateInCar", CameraBase::describe(t);
            VZ_FIELDS(t, xSpeed, ySpeed, rotateSpeed, maxSpeed, xDeg, yDeg, desiredRotation,
                      startRotation, MovingRange, rightDir, needchangepos, PosTemp, motopos))

float CameraRotateInCar::V2RotateTranslate(float F) {
    // For F = 350 the steps give 260, 80 and 100, the shorter way round from 90.
    return std::abs(std::abs(std::abs(F - 90) - 180) - 180);
}

void CameraRotateInCar::onCreate() {
    brain = mainCameraBrain(engine());
    startRotation = desiredRotation = object().localRotation();
    motopos = PosTemp = object().localPosition();
}

void CameraRotateInCar::onEnable() {
    const vz::Vec3 start = startRotation.eulerAngles();
    yDeg = start.x;
    xDeg = start.y;
    // Recorded local, restored as world: the same for a seat camera under an unturned rig.
    object().setRotation(startRotation);
    object().setLocalPosition(motopos);
}

// Without this, the first update after enabling again would ease back toward the direction last
// dragged to.
void CameraRotateInCar::onDisable() {
    desiredRotation = startRotation;
}

void CameraRotateInCar::update() {
    if (brain->isBlending() || CheckGuiRaycastObjects()) return;
    const vz::Input& input = engine().input();
    if (std::optional<vz::Touch> pointer = dragPointer(input)) drag(*pointer);
    const float dt = engine().time().deltaTime;
    // The factor is the share of the remaining turn made this frame: a rotateSpeed of 2 at 0.02 s
    // gives 4 percent.
    object().setRotation(vz::nlerp(object().rotation(), desiredRotation, rotateSpeed * dt));
    if (needchangepos) slide();
}

void CameraRotateInCar::drag(const vz::Touch& pointer) {
    vz::Log& log = engine().log();
    if (std::optional<vz::Vec2> offset =
            joystickOffset(pointer, startPos, direction, maxSpeed, log)) {
        const float dt = engine().time().deltaTime;
        xDeg -= offset->x * xSpeed * dt;
        yDeg += offset->y * ySpeed * dt;
        logAngles(log, xDeg, yDeg);
    }
    yDeg = ClampAngle(yDeg);
    desiredRotation = vz::Quat::euler({yDeg, xDeg, 0});
}

void CameraRotateInCar::slide() {
    const float f = V2RotateTranslate(object().eulerAngles().y);
    // With the default MovingRange, a yaw of 0 is 90 degrees off and slides by 0.225.
    PosTemp.z = rightDir ? motopos.z - MovingRange * f : motopos.z + MovingRange * f;
    object().setLocalPosition(PosTemp);
}
