#include "host/VZAPP_HostCycleReceiver.h"

#include <string>

#include "lighting/VZAPP_CarLight.h"
#include "mechanics/VZAPP_CarPhysicsOpeation.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace Vz::vzapp {

VZ_REGISTER(VZAPP_HostCycleReceiver, "VZAPP_HostCycleReceiver",
            VZ_OPS(t, AndroidChangeWeather, AndroidChangeRoad, AndroidChangeCarSkin,
                   AndroidChangeCarPhysicsOpeation, AndroidOpenDoor))

namespace {

constexpr const char* kStepLabel = "AndroidOpenDoor:";
constexpr int32_t kWeathers = 6;
constexpr int32_t kRoads = 4;
constexpr int32_t kSkins = 5;
constexpr int32_t kPhysicsSteps = 4;  // values 0 to 4 are logged; 1 toggles the tailgate

// The next value of a counter that shows "none" (-1) once it reaches its limit.
void advance(int32_t& counter, int32_t limit) {
    counter = counter + 1 >= limit ? -1 : counter + 1;
}

}  // namespace

void VZAPP_HostCycleReceiver::onCreate() {
    _CarLight = object().getComponent<VZAPP_CarLight>();
    _CarPhysicsOpeation = object().getComponent<VZAPP_CarPhysicsOpeation>();
}

void VZAPP_HostCycleReceiver::AndroidChangeWeather() {
    engine().log().error("AndroidChangeWeather:");
    advance(weatherIndex, kWeathers);
}

void VZAPP_HostCycleReceiver::AndroidChangeRoad() {
    engine().log().error(kStepLabel);
    advance(roadIndex, kRoads);
}

void VZAPP_HostCycleReceiver::AndroidChangeCarSkin() {
    engine().log().error(kStepLabel);
    advance(skinIndex, kSkins);
}

void VZAPP_HostCycleReceiver::AndroidChangeCarPhysicsOpeation() {
    ++physicsIndex;
    engine().log().error(kStepLabel + std::to_string(physicsIndex));
    if (physicsIndex >= kPhysicsSteps)
        physicsIndex = -1;
    else if (physicsIndex == 1)
        _CarPhysicsOpeation->OnClickTrunkLid();
}

void VZAPP_HostCycleReceiver::AndroidOpenDoor() {
    engine().log().error(kStepLabel);
}

}  // namespace Vz::vzapp
