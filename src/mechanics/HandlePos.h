#pragma once
// Slides a door handle out of the body and back along its local position.
#include "platform/math.h"
#include "platform/object.h"
#include "platform/registry.h"

class HandlePos : public vz::Component {
    VZ_COMPONENT(HandlePos)
  public:
    vz::Vec3 Targetpos;  // popped out, local
    vz::Vec3 Motopos;    // home, local

    // Each starts a new move without stopping a running one: when two overlap, the later one
    // wins every frame.
    void DoHandleUP();
    void Dohandledown();

  private:
    void moveTo(vz::Vec3 local);
};
