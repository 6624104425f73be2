#pragma once
// Second-generation material switcher: the first generation's tables plus numbered material
// slots addressed by index.
#include <vector>

#include "appearance/MatSwitchBase.h"
#include "appearance/vzapp/MatSwitchDetail.h"

namespace Vz::vzapp {

class MatSwitch : public ::MatSwitchBase<MatSwitchDetail> {
    VZ_COMPONENT(MatSwitch)
  public:
    // Shows variant key in slot i; a slot outside MMs or without an entry is left alone.
    void SwitchMat(int i, int key);

    std::vector<vz::Ref<MatSwitchDetail>> MMs;
};

}  // namespace Vz::vzapp
