/*
 * Gives the camera components built on it their pitch limits and pointer test; ClampAngle wraps
 * first and limits afterwards.
 */
#include "camera/CameraBase.h"

#include "camera/Limits.h"
#include "platform/engine.h"
#include "platform/input.h"

VZ_REGISTER(CameraBase, "CameraBase", CameraBase::describe(t))

bool CameraBase::CheckGuiRaycastObjects() const {
    return canvas->raycast(engine().input().mousePosition()).size() > 1;
}

float CameraBase::ClampAngle(float a) const {
    return clampToLimits(ClampAngleX(a), minAngle, maxAngle);
}

// Takes off a single turn: 400 becomes 40, but 800 becomes 440.
float CameraBase::ClampAngleX(float a) {
    if (a < -360) a += 360;
    if (a > 360) a -= 360;
    return a;
}
