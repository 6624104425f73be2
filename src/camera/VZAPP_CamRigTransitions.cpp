/*
 * Swings the pan and tilt of one virtual camera to those of another with two tweens of equal
 * length. Request() finds the component through Instance() and runs OnChargSateChange() under the
 * engine's guard; finish() ends the transition when the pan tween completes. From start to finish,
 * isChanging blocks further transitions and the pan axis has no input.
 */
#include "camera/VZAPP_CamRigTransitions.h"

#include "camera/AimTween.h"
#include "platform/abort.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/parse.h"

namespace Vz::vzapp {

VZ_REGISTER(VZAPP_CamRigTransitions, "VZAPP_CamRigTransitions", VZ_FIELDS(t, virtualCameras))

namespace {

constexpr const char* kRestoredInput = "Mouse X";

}  // namespace

vz::Ref<VZAPP_CamRigTransitions> VZAPP_CamRigTransitions::instance;

VZAPP_CamRigTransitions* VZAPP_CamRigTransitions::Instance(const vz::Engine& engine) {
    // Several engines may share the process (tests, a re-created host view): a stored component
    // of another engine is as good as gone.
    VZAPP_CamRigTransitions* stored = instance.get();
    // The engine is compared as well as the reference, so a component stored for one engine is
    // never handed to another.
    if (!stored || &stored->engine() != &engine)
        instance = engine.findObjectOfType<VZAPP_CamRigTransitions>();
    return instance.get();
}

void VZAPP_CamRigTransitions::Request(vz::Engine& engine, int currentCam, int targetCam,
                                      float duration) {
    engine.guard("VZAPP_CamRigTransitions.OnChargSateChange", [&] {
        VZAPP_CamRigTransitions* transitions = Instance(engine);
        if (!transitions) throw vz::MissingReference("the scene has no VZAPP_CamRigTransitions");
        transitions->OnChargSateChange(currentCam, targetCam, duration);
    });
}

void VZAPP_CamRigTransitions::OnChargSateChange(int currentCam, int targetCam, float duration) {
    vz::VirtualCamera& current = *vz::checked(virtualCameras, currentCam);
    const vz::VirtualCamera& target = *vz::checked(virtualCameras, targetCam);
    vz::Log& log = engine().log();
    log.info(vz::formatFloat(current.pan.value));
    log.info(vz::formatFloat(target.pan.value));
    if (isChanging || current.pan.inputValue() != 0) return;

    // Without an input axis, a drag cannot pull the pan away from the tween.
    current.pan.inputAxis.clear();
    isChanging = true;
    currentAim_ = &current;
    // The callback holds a reference and tests it, because the component may be gone before the
    // tween ends.
    tweenAimAxis(current, &vz::VirtualCamera::pan, target.pan.value, duration)
        .onComplete([self = vz::Ref<VZAPP_CamRigTransitions>(this)] {
            if (self) self->finish();
        });
    // Tilt has no callback: it runs for the same duration, and pan's completion speaks for both.
    tweenAimAxis(current, &vz::VirtualCamera::tilt, target.tilt.value, duration);
}

void VZAPP_CamRigTransitions::finish() {
    isChanging = false;
    // The axis becomes "Mouse X" whatever name it had before the transition.
    currentAim_->pan.inputAxis = kRestoredInput;
}

}  // namespace Vz::vzapp
