/*
 * Registers the second-generation drag input, which adds no fields here.
 */
#include "camera/vzapp/CineRotate.h"

namespace Vz::vzapp {

VZ_REGISTER(CineRotate, "Vz.vzapp.CineRotate", )

}  // namespace Vz::vzapp
