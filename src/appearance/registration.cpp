/*
 * Hands the appearance component types to the registry in a single call.
 */
#include "appearance/registration.h"

#include "appearance/Ambientlight.h"
#include "appearance/CarConfiguration.h"
#include "appearance/CarDayTime.h"
#include "appearance/CarRoad.h"
#include "appearance/CarWeatherDayNight.h"
#include "appearance/CarWrapControl.h"
#include "appearance/MatSwitch.h"
#include "appearance/MatSwitchDetail.h"
#include "appearance/VZAPP_CarPlate.h"
#include "appearance/VZCarPlate.h"
#include "appearance/vzapp/MatSwitch.h"
#include "appearance/vzapp/MatSwitchDetail.h"
#include "platform/registry.h"

void registerAppearanceTypes() {
    // Both generations of MatSwitch and MatSwitchDetail are listed: the namespace separates the
    // classes, and the "Vz.vzapp." prefix separates their registered names. A new component has to
    // be added to this list to be registered by this call.
    vz::registerTypes<Ambientlight, CarConfiguration, CarDayTime, CarRoad, CarWeatherDayNight,
                      CarWrapControl, MatSwitch, MatSwitchDetail, Vz::vzapp::VZAPP_CarPlate,
                      Vz::vzapp::VZCarPlate, Vz::vzapp::MatSwitch, Vz::vzapp::MatSwitchDetail>();
}
