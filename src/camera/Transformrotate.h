#pragma once
// A turntable: a tap on the object (it carries a collider) turns it about its own vertical axis
// to the open yaw, the next tap back to the yaw it had at start, a fixed angle per frame.
#include "platform/math.h"
#include "platform/object.h"
#include "platform/registry.h"

class Transformrotate : public vz::Component {
    VZ_COMPONENT(Transformrotate)
  public:
    vz::Vec3 target;        // Euler angles of the open position; only y is used
    vz::Vec2 mousemotopos;  // pointer position when the press began
    vz::Vec3 temp;          // turn direction: (0, -1, 0) when target.y > 180, else (0, 1, 0)
    vz::Vec3 motorot;       // world Euler angles at start; y is the closed yaw
    int count = 0;          // frames the current press has been held
    int countlimit = 50;    // a shorter press is a tap
    vz::Ray ray;            // of the last tap test
    bool needrotate = false;
    bool isopen = false;
    float speed = 0.5f;  // degrees per frame

    // The turning step, run every frame after the tap test.
    void rotating();

  protected:
    void start() override;
    void update() override;

  private:
    void tapTest();
    bool tapHitsThis();
};
