#pragma once
// Pins a screen element to a scene object: every frame the element takes the object's world
// position.
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/registry.h"

class PositionSet : public vz::Component {
    VZ_COMPONENT(PositionSet)
  public:
    vz::Ref<vz::Object> target;

  protected:
    void onCreate() override;
    void update() override;

  private:
    vz::Ref<vz::Object> rect;  // the screen element's own transform
};
