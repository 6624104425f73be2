/*
 * Registers both lamp controller types with the platform in one call.
 */
#include "lighting/registration.h"

#include "lighting/CarLight.h"
#include "lighting/VZAPP_CarLight.h"
#include "platform/registry.h"

void registerLightingTypes() {
    vz::registerTypes<CarLight, Vz::vzapp::VZAPP_CarLight>();
}
