#pragma once
// The size of a dimension-line text label, set by the host through LineControl.
#include "platform/object.h"
#include "platform/registry.h"

class CameraScale : public vz::Component {
    VZ_COMPONENT(CameraScale)
  public:
    // The label's local scale becomes (i, i, i).
    void SetTextScale(float i);
};
