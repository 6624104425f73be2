#pragma once
// Turns the host's hotspot text into a call of the hotspot set on the same object, and hands
// the set to the command surface at start-up.
#include <string>
#include <vector>

#include "base/BaseMonBehaviour.h"
#include "platform/ref.h"
#include "platform/registry.h"

class btncontrol;

class Controller3D : public BaseMonBehaviour {
    VZ_COMPONENT(Controller3D)
  public:
    // "<name>,<state>": the state is on exactly when it is "1". Without a ',' it aborts and
    // changes nothing.
    void SetBtnState(const std::string& str);
    btncontrol& getBTNC();

  private:
    vz::Ref<btncontrol> BTNC;  // the set on the same object, found at the first call
    std::vector<std::string> strArr;
};
