#pragma once
// Second-generation variant table of one visual element.
#include "appearance/MatSwitchDetailBase.h"

namespace Vz::vzapp {

class MatSwitchDetail : public ::MatSwitchDetailBase {
    VZ_COMPONENT(MatSwitchDetail)
};

}  // namespace Vz::vzapp
