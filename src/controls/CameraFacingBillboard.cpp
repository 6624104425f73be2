/*
 * Turns the object to match the camera after each update.
 */
#include "controls/CameraFacingBillboard.h"

#include "platform/camera.h"

VZ_REGISTER(CameraFacingBillboard, "CameraFacingBillboard", VZ_FIELDS(t, m_Camera))

void CameraFacingBillboard::start() {
    if (!m_Camera) m_Camera = vz::Camera::main(engine());
}

void CameraFacingBillboard::afterUpdate() {
    if (!m_Camera) return;
    const vz::Object& eye = m_Camera->object();
    // Aims along the camera's view direction, not at the camera itself.
    object().lookAt(object().position() + eye.forward(), eye.up());
}
