/*
 * Registers the second-generation view controller and hands the intro view over to the normal
 * outside view.
 */
#include "camera/vzapp/CamRigController.h"

#include "platform/engine.h"

namespace Vz::vzapp {

VZ_REGISTER(CamRigController, "Vz.vzapp.CamRigController", describe(t))

namespace {

constexpr int kV0ExpectedPriority = 11;
constexpr int kV0LoweredPriority = 9;
constexpr vz::Vec3 kV0Rotation{15, -120, 0};

}  // namespace

void CamRigController::V0GotoV1() {
    vz::VirtualCamera& intro = view(CameraView::outcartemp);
    // A repeated call does nothing, because the first one leaves the priority at 9.
    if (intro.priority != kV0ExpectedPriority) return;
    intro.priority = kV0LoweredPriority;
    engine().tweens().localMove(intro.object(),
                                view(CameraView::outcarnormal).object().localPosition(), 0);
    // Only the position comes from view 1; the rotation is this fixed one.
    intro.object().setLocalEulerAngles(kV0Rotation);
}

}  // namespace Vz::vzapp
