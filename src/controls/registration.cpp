#include "controls/registration.h"

#include "controls/ButtonsList.h"
#include "controls/Controller3D.h"
#include "controls/SingleButton.h"
#include "controls/btncontrol.h"
#include "platform/registry.h"

void registerControlsTypes() {
    vz::registerTypes<SingleButton, btncontrol, Controller3D, ButtonsList>();
}
