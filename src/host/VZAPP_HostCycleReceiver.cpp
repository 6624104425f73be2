/*
 * Answers the host's argument-less step commands by moving counters and writing log lines. Three
 * steps log first and then let advance move their own counter; the mechanics step turns its new
 * value into a call on the component that onCreate fetched. That reference is used without a
 * check, so onCreate has to run before the first mechanics step.
 */
#include "host/VZAPP_HostCycleReceiver.h"

#include <string>

#include "host/HostCycleSteps.h"
#include "lighting/VZAPP_CarLight.h"
#include "mechanics/VZAPP_CarPhysicsOpeation.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace Vz::vzapp {

VZ_REGISTER(VZAPP_HostCycleReceiver, "VZAPP_HostCycleReceiver",
            VZ_OPS(t, AndroidChangeWeather, AndroidChangeRoad, AndroidChangeCarSkin,
                   AndroidChangeCarPhysicsOpeation, AndroidOpenDoor))

using hostcycle::advance;
using hostcycle::kStepLabel;

void VZAPP_HostCycleReceiver::onCreate() {
    _CarLight = object().getComponent<VZAPP_CarLight>();
    _CarPhysicsOpeation = object().getComponent<VZAPP_CarPhysicsOpeation>();
}

void VZAPP_HostCycleReceiver::AndroidChangeWeather() {
    engine().log().error("AndroidChangeWeather:");
    advance(weatherIndex, hostcycle::kWeathers);
}

void VZAPP_HostCycleReceiver::AndroidChangeRoad() {
    engine().log().error(kStepLabel);
    advance(roadIndex, hostcycle::kRoads);
}

void VZAPP_HostCycleReceiver::AndroidChangeCarSkin() {
    engine().log().error(kStepLabel);
    advance(skinIndex, hostcycle::kSkins);
}

void VZAPP_HostCycleReceiver::AndroidChangeCarPhysicsOpeation() {
    // Advanced before logging because the line carries the new value. From -1 the first call gives
    // 0 and the second gives 1, which toggles the tailgate.
    const int32_t value = hostcycle::advancePhysics(physicsIndex);
    engine().log().error(kStepLabel + std::to_string(value));
    if (value == 1) _CarPhysicsOpeation->OnClickTrunkLid();
}

void VZAPP_HostCycleReceiver::AndroidOpenDoor() {
    engine().log().error(kStepLabel);
}

}  // namespace Vz::vzapp
