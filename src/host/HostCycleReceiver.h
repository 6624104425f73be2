#pragma once
// The first-generation host cycle receiver: argument-less step commands from the host, each
// advancing its own counter and handing the new value to the component that owns the effect
// (weather, road, body paint, tailgate), plus the hazard-lamp and main-beam toggles. Every
// step writes an error-level log line. The five owners are taken from the receiver's own
// object; a step whose owner is missing stops after its counter has advanced.
#include <cstdint>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/registry.h"

class CarWeatherDayNight;
class CarRoad;
class CarLight;
class CarConfiguration;
class CarPhysicsOpeation;

class HostCycleReceiver : public vz::Component {
    VZ_COMPONENT(HostCycleReceiver)
  public:
    // Weather 0 to 5, road 0 to 3, paint 0 to 4, each followed by -1 ("none"), then 0 again.
    void AndroidChangeWeather();
    void AndroidChangeRoad();
    void AndroidChangeCarSkin();
    // Logs 0, 1, 2, 3, 4, 0, ...; toggles the tailgate whenever the new value is 1.
    void AndroidChangeCarPhysicsOpeation();
    void AndroidChangeDoubleLight();
    void AndroidChangeFarLight();
    void AndroidOpenDoor();

  protected:
    // On creation, as the second generation's: a step may come in the frame the scene opened.
    void onCreate() override;

  private:
    vz::Ref<CarWeatherDayNight> _CarWeatherDayNight;
    vz::Ref<CarRoad> _CarRoad;
    vz::Ref<CarLight> _CarLight;
    vz::Ref<CarConfiguration> _CarConfiguration;
    vz::Ref<CarPhysicsOpeation> _CarPhysicsOpeation;
    int32_t weatherIndex = -1;
    int32_t roadIndex = -1;
    int32_t skinIndex = -1;
    int32_t physicsIndex = -1;
};
