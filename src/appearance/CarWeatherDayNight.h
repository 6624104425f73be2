#pragma once
// One weather effect and one sky at a time, each a copy of a scene template. Asking for the
// weather shown switches it off; a number outside the list clears it. Skies never toggle: the
// same number again gives a fresh copy.
#include <cstdint>
#include <vector>

#include "base/CarBase.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/registry.h"

class CarWeatherDayNight : public CarBase {
    VZ_COMPONENT(CarWeatherDayNight)
  public:
    static constexpr int32_t kNone = 100;  // my_number while no weather is shown

    std::vector<vz::Ref<vz::Object>> weather = std::vector<vz::Ref<vz::Object>>(6);
    std::vector<vz::Ref<vz::Object>> dayTimeArray = std::vector<vz::Ref<vz::Object>>(4);

    void OnClickWeatherShow(int number);
    void OnClickSkybox(int number);

    int32_t shownWeather() const { return my_number; }

  private:
    vz::Ref<vz::Object> weatherobj;
    int32_t my_number = kNone;
    vz::Ref<vz::Object> skiobj;
};
