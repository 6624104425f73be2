#pragma once
// The second generation's drag input: the same as the first generation's.
#include "camera/CineRotate.h"

namespace Vz::vzapp {

class CineRotate : public ::CineRotate {
    VZ_COMPONENT(CineRotate)
};

}  // namespace Vz::vzapp
