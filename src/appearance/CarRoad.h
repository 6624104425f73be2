#pragma once
// One road surface under the car, a copy of a scene template placed at a fixed spot; a number
// outside the list clears it.
#include <vector>

#include "base/CarBase.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/registry.h"

class CarRoad : public CarBase {
    VZ_COMPONENT(CarRoad)
  public:
    std::vector<vz::Ref<vz::Object>> road = std::vector<vz::Ref<vz::Object>>(5);

    // The copy keeps its template's own active flag.
    void OnClickRoadShow(int number);

  private:
    vz::Ref<vz::Object> roadobj;
    vz::Vec3 startPos{0.2572203f, 0.4700012f, -14.6f};
    vz::Vec3 startRotation{0, 90, 0};  // Euler degrees
};
