/*
 * Sizes a label evenly on its three axes.
 */
#include "controls/CameraScale.h"

VZ_REGISTER(CameraScale, "CameraScale", )

void CameraScale::SetTextScale(float i) {
    object().setLocalScale({i, i, i});
}
