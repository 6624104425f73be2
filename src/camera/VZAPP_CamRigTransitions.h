#pragma once
// Turns the outside view's aim to the aim of another virtual camera, for the door and charging
// commands that face a side of the vehicle.
#include <string_view>
#include <vector>

#include "platform/object.h"
#include "platform/registry.h"
#include "platform/rig.h"

namespace Vz::vzapp {

class VZAPP_CamRigTransitions : public vz::Component {
    VZ_COMPONENT(VZAPP_CamRigTransitions)
  public:
    // The stored component, or the scene's one found now when none is stored or it is gone;
    // nullptr when the scene has none.
    static VZAPP_CamRigTransitions* Instance(const vz::Engine& engine);
    // For the callers that go on with their own work whatever happens here: a scene without
    // the component, or a transition that fails, is one error line.
    static void Request(vz::Engine& engine, int currentCam, int targetCam, float duration);

    // Turns the aim of virtualCameras[currentCam] to that of virtualCameras[targetCam]. Dropped
    // while a transition runs or while the current aim is being dragged horizontally.
    void OnChargSateChange(int currentCam, int targetCam, float duration);

    // 0: the camera whose aim turns; the others only provide target aims.
    std::vector<vz::Ref<vz::VirtualCamera>> virtualCameras;
    bool isChanging = false;

  private:
    void finish();

    static vz::Ref<VZAPP_CamRigTransitions> instance;
    vz::Ref<vz::VirtualCamera> currentAim_;  // whose horizontal input comes back at the end
};

}  // namespace Vz::vzapp
