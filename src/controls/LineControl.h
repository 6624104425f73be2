#pragma once
// The dimension lines' text labels, resized together.
#include <vector>

#include "platform/object.h"
#include "platform/registry.h"

class CameraScale;

class LineControl : public vz::Component {
    VZ_COMPONENT(LineControl)
  public:
    // SetTextScale(i) on every label, in order; an empty slot stops it there.
    void SetText(float i);

    std::vector<vz::Ref<CameraScale>> S;
};
