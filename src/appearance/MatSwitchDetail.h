#pragma once
// First-generation variant table of one visual element.
#include "appearance/MatSwitchDetailBase.h"

class MatSwitchDetail : public MatSwitchDetailBase {
    VZ_COMPONENT(MatSwitchDetail)
};
