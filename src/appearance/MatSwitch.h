#pragma once
// First-generation material switcher: body colour, interior colour and wheels.
#include "appearance/MatSwitchBase.h"
#include "appearance/MatSwitchDetail.h"

class MatSwitch : public MatSwitchBase<MatSwitchDetail> {
    VZ_COMPONENT(MatSwitch)
};
