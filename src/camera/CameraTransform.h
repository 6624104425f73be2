#pragma once
// Sits on the main camera's object and tells, every frame, whether the camera moved since the
// frame before: the hotspot buttons hide while it does.
#include "platform/math.h"
#include "platform/object.h"
#include "platform/registry.h"

class CameraTransform : public vz::Component {
    VZ_COMPONENT(CameraTransform)
  public:
    bool rotating = false;
    vz::Vec3 prerot;  // local Euler angles at the last detected motion
    vz::Vec3 prepos;  // local position at the last detected motion

    bool GetRotateState() const { return rotating; }

  protected:
    void update() override;
};
