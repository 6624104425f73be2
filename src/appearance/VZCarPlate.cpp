#include "appearance/VZCarPlate.h"

namespace Vz::vzapp {

VZ_REGISTER(VZCarPlate, "VZCarPlate", t.field("province", &VZCarPlate::province);
            t.field("first", &VZCarPlate::first); t.field("rest", &VZCarPlate::rest))

}  // namespace Vz::vzapp
