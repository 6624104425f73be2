#pragma once
// Keeps a label or marker parallel to the screen: after every frame's updates the object takes
// the camera's orientation, wherever it sits in the view.
#include "platform/object.h"
#include "platform/registry.h"

namespace vz {
class Camera;
}

class CameraFacingBillboard : public vz::Component {
    VZ_COMPONENT(CameraFacingBillboard)
  public:
    vz::Camera* camera() const { return m_Camera.get(); }

  protected:
    // An empty m_Camera takes the main camera here, once; without one the billboard stays still.
    void start() override;
    void afterUpdate() override;

  private:
    vz::Ref<vz::Camera> m_Camera;
};
