#pragma once
// Feeds the one-finger drag, or the held primary mouse button, into the rig's aim input, so the
// live view turns; two or more touches never turn it (they zoom).
#include <string_view>

#include "platform/object.h"
#include "platform/registry.h"

class CineRotate : public vz::Component {
    VZ_COMPONENT(CineRotate)
  public:
    // The rig's axis input provider: the platform's axis while at most one touch is down and
    // the primary button is held, else 0; also 0 while the interface test of the CameraBase on
    // its object finds the pointer over the interface, so a press on a panel turns no view.
    float GetMouseInput(std::string_view axisName) const;

  protected:
    void start() override;
};
