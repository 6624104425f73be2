#pragma once
// The second-generation view controller. Second-generation scenes use only its creation step,
// its camera-activated handler (the zoom follows the outside view) and its completion poll; the
// view switching and aim operations stay available for scenes that carry inside views. It
// records the outside view only and tells nobody when a switch has finished.
#include <cstddef>
#include <cstdint>
#include <string>

#include "camera/CamRigControllerBase.h"

namespace Vz::vzapp {

using CameraView = ::CameraView;
using CameraPosState = ::CameraPosState;

class CamRigController : public CamRigControllerBase<CamRigController> {
    VZ_COMPONENT(CamRigController)
  public:
    // With view 0 at priority 11 exactly: it drops to 9 and takes view 1's place.
    void V0GotoV1();
    using CamRigControllerBase::lastOnposition;
    vz::VirtualCamera* Getlascame() const { return lastVcam.get(); }

  private:
    friend CamRigControllerBase;
    static constexpr size_t kRecordedViews = 1;

    void takeSurface() {}
    void syncHotspots() {}
    void afterIntro() {}
    void CallJsthecam(const std::string& name) {}
};

}  // namespace Vz::vzapp
