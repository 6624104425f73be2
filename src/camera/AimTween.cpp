/*
 * Animates a single aim axis by reading and writing its value through a member pointer, so pan and
 * tilt share one tween function.
 */
#include "camera/AimTween.h"

#include "platform/engine.h"

vz::Tween tweenAimAxis(vz::VirtualCamera& camera, vz::AimAxis vz::VirtualCamera::*axis, float to,
                       float duration) {
    vz::Ref<vz::VirtualCamera> aim(camera);
    return camera.engine().tweens().value(
        camera.object(), [aim, axis] { return ((*aim).*axis).value; },
        [aim, axis](float v) { ((*aim).*axis).value = v; }, to, duration);
}
