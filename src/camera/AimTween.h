#pragma once
// A tween of one axis value of a virtual camera's pan/tilt aim.
#include "platform/rig.h"
#include "platform/tween.h"

// Default ease; the tween ends with the camera's object.
vz::Tween tweenAimAxis(vz::VirtualCamera& camera, vz::AimAxis vz::VirtualCamera::*axis, float to,
                       float duration);
