/*
 * Runs the host's step commands: each logs, moves its counter where it has one, and calls the
 * owner found on the same object at creation. The counters live only in this component, so they
 * start afresh with it and do not follow changes made to the car by other means.
 */
#include "host/HostCycleReceiver.h"

#include <string>

#include "appearance/CarConfiguration.h"
#include "appearance/CarRoad.h"
#include "appearance/CarWeatherDayNight.h"
#include "host/HostCycleSteps.h"
#include "lighting/CarLight.h"
#include "mechanics/CarPhysicsOpeation.h"
#include "platform/engine.h"
#include "platform/log.h"

VZ_REGISTER(HostCycleReceiver, "HostCycleReceiver",
            VZ_OPS(t, AndroidChangeWeather, AndroidChangeRoad, AndroidChangeCarSkin,
                   AndroidChangeCarPhysicsOpeation, AndroidChangeDoubleLight, AndroidChangeFarLight,
                   AndroidOpenDoor))

using hostcycle::advance;
using hostcycle::kStepLabel;

void HostCycleReceiver::onCreate() {
    _CarWeatherDayNight = object().getComponent<CarWeatherDayNight>();
    _CarRoad = object().getComponent<CarRoad>();
    _CarLight = object().getComponent<CarLight>();
    _CarConfiguration = object().getComponent<CarConfiguration>();
    _CarPhysicsOpeation = object().getComponent<CarPhysicsOpeation>();
}

void HostCycleReceiver::AndroidChangeWeather() {
    engine().log().error("AndroidChangeWeather:");
    // Advanced before use: from the initial -1 the first step shows 0, and after 5 the owner is
    // handed -1.
    advance(weatherIndex, hostcycle::kWeathers);
    _CarWeatherDayNight->OnClickWeatherShow(weatherIndex);
}

void HostCycleReceiver::AndroidChangeRoad() {
    engine().log().error(kStepLabel);
    advance(roadIndex, hostcycle::kRoads);
    _CarRoad->OnClickRoadShow(roadIndex);
}

void HostCycleReceiver::AndroidChangeCarSkin() {
    engine().log().error(kStepLabel);
    advance(skinIndex, hostcycle::kSkins);
    _CarConfiguration->OnClickCarColorChange(skinIndex);
}

void HostCycleReceiver::AndroidChangeCarPhysicsOpeation() {
    // The returned value is used, not the counter, which is already back at -1 when 4 is logged.
    // The second step yields 1, and so does the seventh.
    const int32_t value = hostcycle::advancePhysics(physicsIndex);
    engine().log().error(kStepLabel + std::to_string(value));
    // The owner is touched only here, so its absence does not matter on the other steps.
    if (value == 1) _CarPhysicsOpeation->OnClickTrunkLid();
}

void HostCycleReceiver::AndroidChangeDoubleLight() {
    engine().log().error(kStepLabel);
    // No counter here: the lamp's on or off state is left to its owner.
    _CarLight->OnClickDoubleFlash();
}

void HostCycleReceiver::AndroidChangeFarLight() {
    engine().log().error(kStepLabel);
    _CarLight->OnClickFarLight();
}

void HostCycleReceiver::AndroidOpenDoor() {
    engine().log().error(kStepLabel);
}
