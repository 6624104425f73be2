#include "appearance/registration.h"

#include "appearance/CarWrapControl.h"
#include "appearance/MatSwitch.h"
#include "appearance/MatSwitchDetail.h"
#include "appearance/VZAPP_CarPlate.h"
#include "appearance/VZCarPlate.h"
#include "appearance/vzapp/MatSwitch.h"
#include "appearance/vzapp/MatSwitchDetail.h"

void registerAppearanceTypes() {
    CarWrapControl::staticType();
    MatSwitch::staticType();
    MatSwitchDetail::staticType();
    Vz::vzapp::VZAPP_CarPlate::staticType();
    Vz::vzapp::VZCarPlate::staticType();
    Vz::vzapp::MatSwitch::staticType();
    Vz::vzapp::MatSwitchDetail::staticType();
}
