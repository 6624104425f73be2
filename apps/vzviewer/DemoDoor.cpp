/*
 * Swings an object between its starting local rotation and an open one. The public swing
 * operations all go through swing, which replaces the tween in motion_ and has the new one tell
 * the reporter when it completes.
 */
#include "vzviewer/DemoDoor.h"

#include "platform/engine.h"
#include "platform/parse.h"

namespace vzviewer {

VZ_REGISTER(DemoDoor, "DemoDoor", VZ_FIELDS(t, openAngles, swingTime, reporter);
            VZ_OPS(t, Open, Close, Toggle, SwingTime))

void DemoDoor::onCreate() {
    closedAngles_ = object().localEulerAngles();
}

void DemoDoor::onDestroy() {
    // The completion callback refers to this component, which may go before its object.
    motion_.Kill();
}

void DemoDoor::Open() {
    swing(true);
}

void DemoDoor::Close() {
    swing(false);
}

void DemoDoor::Toggle() {
    swing(!open_);
}

void DemoDoor::SwingTime(const std::string& seconds) {
    swingTime = vz::parseFloat(seconds);
}

void DemoDoor::swing(bool open) {
    // Holds the target, not the pose reached: Toggle during an opening swing turns the door back.
    open_ = open;
    motion_.Kill();
    motion_ = engine()
                  .tweens()
                  .localRotate(object(), open ? openAngles : closedAngles_, swingTime)
                  .ease(vz::Ease::InOutSine)
                  .onComplete([this] { reporter->doorStopped(object().name()); });
}

}  // namespace vzviewer
