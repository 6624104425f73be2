#include "camera/CameraTransform.h"

VZ_REGISTER(CameraTransform, "CameraTransform", VZ_FIELDS(t, rotating, prerot, prepos))

void CameraTransform::update() {
    const vz::Vec3 rot = object().localEulerAngles();
    const vz::Vec3 pos = object().localPosition();
    // The platform's vector equality: a squared difference below 1e-10.
    if (rot == prerot && pos == prepos) {
        rotating = false;
        return;
    }
    prerot = rot;
    prepos = pos;
    rotating = true;
}
