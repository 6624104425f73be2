#pragma once
// Base of the hand-written camera components: pitch limits and the test whether the pointer is
// over the on-screen interface.
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/registry.h"
#include "platform/ui.h"

class CameraBase : public vz::Component {
    VZ_COMPONENT(CameraBase)
  public:
    template <typename T>
    static void describe(vz::TypeBuilder<T>& t) {
        VZ_FIELDS(t, minAngle, maxAngle, canvas, eventSystem);
    }

    float minAngle = 5;
    float maxAngle = 88;
    vz::Ref<vz::Canvas> canvas;
    vz::Ref<vz::EventSystem> eventSystem;

    // The interface test for the drag input beside it; false while canvas is unset.
    bool pointerOverInterface() const { return canvas && CheckGuiRaycastObjects(); }

  protected:
    // More than one element of canvas lies under the pointer. A single hit does not count: a
    // full-screen background is always under it.
    bool CheckGuiRaycastObjects() const;
    // One wrap by 360 toward [-360, 360], then within [minAngle, maxAngle].
    float ClampAngle(float a) const;
    // The wrap alone.
    static float ClampAngleX(float a);

    vz::Vec2 startPos;
    vz::Vec2 direction;
};
