/*
 * Registers the second-generation camera base with the fields the first describes.
 */
#include "camera/vzapp/CameraBase.h"

namespace Vz::vzapp {

VZ_REGISTER(CameraBase, "Vz.vzapp.CameraBase", ::CameraBase::describe(t))

}  // namespace Vz::vzapp
