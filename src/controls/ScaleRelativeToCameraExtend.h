#pragma once
// The scaler under another name, for scenes that place it beside the plain one.
#include "controls/ScaleRelativeToCamera.h"

class ScaleRelativeToCameraExtend : public ScaleRelativeToCamera {
    VZ_COMPONENT(ScaleRelativeToCameraExtend)
  public:
    void Scale() override;
};
