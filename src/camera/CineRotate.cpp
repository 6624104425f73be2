/*
 * Feeds the rig's axis input only while the primary button is held, so views turn by dragging.
 * With more than one touch, or with the pointer over the interface, the axis reads 0.
 */
#include "camera/CineRotate.h"

#include "camera/CameraBase.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/rig.h"

VZ_REGISTER(CineRotate, "CineRotate", )

void CineRotate::start() {
    engine().rig().addAxisInput(*this,
                                [this](std::string_view axis) { return GetMouseInput(axis); });
}

float CineRotate::GetMouseInput(std::string_view axisName) const {
    const vz::Input& input = engine().input();
    if (input.touchCount() > 1 || !input.getMouseButton(0)) return 0;
    const auto* base = object().getComponent<CameraBase>();
    if (base && base->pointerOverInterface()) return 0;
    return input.getAxis(axisName);
}
