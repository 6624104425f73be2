/*
 * Registers the plate face with its three text references.
 */
#include "appearance/VZCarPlate.h"

namespace Vz::vzapp {

VZ_REGISTER(VZCarPlate, "VZCarPlate", VZ_FIELDS(t, province); VZ_FIELDS(t, first);
            VZ_FIELDS(t, rest))

}  // namespace Vz::vzapp
