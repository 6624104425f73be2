#pragma once
// The second-generation host cycle receiver: argument-less step commands from the host, each
// advancing its own counter. Only the mechanics step still acts (it toggles the tailgate); the
// weather, road and skin counters advance without effect. Every step writes an error-level log
// line. The mechanics and the lamp controller are taken from the receiver's own object.
#include <cstdint>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/registry.h"

namespace Vz::vzapp {

class VZAPP_CarLight;
class VZAPP_CarPhysicsOpeation;

class VZAPP_HostCycleReceiver : public vz::Component {
    VZ_COMPONENT(VZAPP_HostCycleReceiver)
  public:
    // Counters run 0 up to one below their limit (6, 4, 5), then -1 for "none", then 0 again.
    void AndroidChangeWeather();
    void AndroidChangeRoad();
    void AndroidChangeCarSkin();
    // Logs 0, 1, 2, 3, 4, 0, ...; toggles the tailgate whenever the new value is 1.
    void AndroidChangeCarPhysicsOpeation();
    void AndroidOpenDoor();

  protected:
    // On creation rather than at the first frame: a host may send a step in the very frame the
    // scene finished loading, before any component's first frame.
    void onCreate() override;

  private:
    vz::Ref<VZAPP_CarLight> _CarLight;  // taken but never used
    vz::Ref<VZAPP_CarPhysicsOpeation> _CarPhysicsOpeation;
    int32_t weatherIndex = -1;
    int32_t roadIndex = -1;
    int32_t skinIndex = -1;
    int32_t physicsIndex = -1;
};

}  // namespace Vz::vzapp
