#include "lighting/registration.h"

#include "lighting/CarLight.h"
#include "lighting/VZAPP_CarLight.h"

void registerLightingTypes() {
    CarLight::staticType();
    Vz::vzapp::VZAPP_CarLight::staticType();
}
