#pragma once
// The first-generation view controller: the command surface switches between the intro, the
// outside orbit view and four seat views; each switch is hidden behind the mask's fade and
// reported to the host once the rig has finished blending. After the intro it can go straight
// to the driver's seat.
#include <cstddef>
#include <cstdint>
#include <string>

#include "camera/CamRigControllerBase.h"

class APIControl;

class CamRigController : public CamRigControllerBase<CamRigController> {
    VZ_COMPONENT(CamRigController)
  public:
    // Which drag axis turns which aim axis: true swaps them, outside and in every seat view.
    void Revert(bool l);
    static void Revert2(vz::VirtualCamera& aim, bool l);
    static void Revert2_inside(vz::VirtualCamera& aim, bool l);
    // Lens field of view of the outside view, and of the four seat views.
    void SetOutsideFOV(float f);
    void SetInsideFOV(float f);

    vz::Ref<APIControl> API;  // on the object tagged "APIcontrol", found on creation

  private:
    friend CamRigControllerBase;
    static constexpr size_t kRecordedViews = 5;

    void takeSurface();
    void syncHotspots();
    void afterIntro();
    // Sends the view's done text, "VR:ButtonClicked:<done>" then "VR:CamDone:<done>".
    void CallJsthecam(const std::string& name);
};
