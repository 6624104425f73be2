#pragma once
// Demo: the car's voice to the host. It echoes a host text back and reports, a little after a
// door stops, that the door has settled.
#include <string>

#include "base/BaseMonBehaviour.h"
#include "platform/registry.h"

namespace vzviewer {

class DemoReporter : public BaseMonBehaviour {
    VZ_COMPONENT(DemoReporter)
  public:
    float settleDelay = 0.5f;  // seconds from a door stopping to its "DoorSettled" report

    // Host operation: sends "VR:Demo:Echo:<text>".
    void Echo(const std::string& text);
    // Sends "VR:Demo:DoorSettled:<door>" settleDelay seconds from now.
    void doorStopped(const std::string& door);
};

}  // namespace vzviewer
