/*
 * Registers the second scaler; its Scale() does the same depth scaling.
 */
#include "controls/ScaleRelativeToCameraExtend.h"

#include "platform/camera.h"

VZ_REGISTER(ScaleRelativeToCameraExtend, "ScaleRelativeToCameraExtend", describe(t))

void ScaleRelativeToCameraExtend::Scale() {
    scaleByDepth();
}
