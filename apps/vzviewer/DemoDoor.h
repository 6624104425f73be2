#pragma once
// Demo: a door on its hinge. Host operations swing it open and shut with a tween; a new swing
// replaces the running one, and the car's reporter hears when a swing ends.
#include <string>

#include "platform/math.h"
#include "platform/ref.h"
#include "platform/registry.h"
#include "platform/tween.h"
#include "vzviewer/DemoReporter.h"

namespace vzviewer {

class DemoDoor : public vz::Component {
    VZ_COMPONENT(DemoDoor)
  public:
    vz::Vec3 openAngles{0, 70, 0};  // local Euler degrees of the open door
    float swingTime = 1;            // seconds for a full swing
    vz::Ref<DemoReporter> reporter;

    // Host operations.
    void Open();
    void Close();
    void Toggle();
    // Sets swingTime from a decimal number.
    void SwingTime(const std::string& seconds);

  protected:
    void onCreate() override;
    void onDestroy() override;

  private:
    void swing(bool open);

    bool open_ = false;
    vz::Vec3 closedAngles_;  // the pose the scene gave the door
    vz::Tween motion_;
};

}  // namespace vzviewer
