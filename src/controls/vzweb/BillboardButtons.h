#pragma once
// A web-style marker: DoBillBoard turns it to face the camera's eye (a marker off-centre in the
// view turns towards the eye rather than lying parallel to the screen), DoScaleButton asks the
// scaler beside it for a screen-constant size. Both act only when called.
#include "platform/object.h"
#include "platform/registry.h"

namespace vz {
class Camera;
}
class ScaleRelativeToCamera;

namespace my::vzweb {

class BillboardButtons : public vz::Component {
    VZ_COMPONENT(BillboardButtons)
  public:
    // Looks at 2 x position - camera position, the camera's up as up.
    void DoBillBoard();
    // Scale() of the scaler on this object; nothing without one.
    void DoScaleButton();

    vz::Camera* cameraInUse() const { return camera.get(); }

  protected:
    // The main camera if there is one, and the scaler on this object if any.
    void onCreate() override;

  private:
    vz::Ref<vz::Camera> camera;
    vz::Ref<ScaleRelativeToCamera> scaleRelativeToCamera;
};

}  // namespace my::vzweb
