#pragma once
// Base of the components that schedule delayed actions.
#include <functional>

#include "platform/object.h"
#include "platform/routine.h"

class BaseMonBehaviour : public vz::Component {
  protected:
    // Runs action once after `time` seconds of scaled (or, with isTimeIndependent, unscaled)
    // frame time. The first step runs inside this call with the current frame's delta, so a
    // delay shorter than that runs before the call returns; a time of 0 or less never runs.
    // The action is dropped if the component's object goes first.
    void DelyCall(float time, std::function<void()> action, bool isTimeIndependent);

  private:
    vz::Routine delayed(float time, std::function<void()> action, bool unscaled);
};
