#pragma once
// The second generation's camera base: the same fields and operations as the first's.
#include "camera/CameraBase.h"

namespace Vz::vzapp {

class CameraBase : public ::CameraBase {
    VZ_COMPONENT(CameraBase)
};

}  // namespace Vz::vzapp
