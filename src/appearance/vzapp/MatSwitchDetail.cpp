/*
 * Registers the second-generation variant table under its own qualified name.
 */
#include "appearance/vzapp/MatSwitchDetail.h"

namespace Vz::vzapp {

VZ_REGISTER(MatSwitchDetail, "Vz.vzapp.MatSwitchDetail", describe(t))

}  // namespace Vz::vzapp
