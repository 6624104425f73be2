#pragma once
// One printed face of a licence plate: the number's three printed parts.
#include "platform/ref.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace Vz::vzapp {

class VZCarPlate : public vz::Component {
    VZ_COMPONENT(VZCarPlate)
  public:
    vz::Ref<vz::Text> province;  // the first character
    vz::Ref<vz::Text> first;     // the second
    vz::Ref<vz::Text> rest;      // the remaining six
};

}  // namespace Vz::vzapp
