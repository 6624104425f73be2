/*
 * Turns and scales a marker with the main camera and the scaler that onCreate looks up once.
 */
#include "controls/vzweb/BillboardButtons.h"

#include "controls/ScaleRelativeToCamera.h"
#include "platform/camera.h"

namespace my::vzweb {

VZ_REGISTER(BillboardButtons, "my.vzweb.BillboardButtons", VZ_OPS(t, DoBillBoard, DoScaleButton))

void BillboardButtons::onCreate() {
    camera = vz::Camera::main(engine());
    scaleRelativeToCamera = object().getComponent<ScaleRelativeToCamera>();
}

void BillboardButtons::DoBillBoard() {
    const vz::Object& eye = camera->object();
    // The target is the eye mirrored through the marker: eye at z 0 and marker at z 5 give 10, so
    // forward points away from the eye.
    object().lookAt(object().position() * 2 - eye.position(), eye.up());
}

void BillboardButtons::DoScaleButton() {
    if (scaleRelativeToCamera) scaleRelativeToCamera->Scale();
}

}  // namespace my::vzweb
