#pragma once
// Keeps an object at roughly one size on screen: its scale grows with its depth along the
// camera's view axis, clamped, as a factor of the scale it was created with. Acts only when
// Scale() is called (scene wiring, BillboardButtons.DoScaleButton).
#include "platform/math.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace vz {
class Camera;
}

class ScaleRelativeToCamera : public vz::Component {
    VZ_COMPONENT(ScaleRelativeToCamera)
  public:
    // Without a camera (none set, no main camera on creation) it does nothing.
    virtual void Scale();

    vz::Camera* camera() const { return m_Camera.get(); }
    vz::Vec3 initialScale() const { return m_InitialScale; }

    // The fields, for this type and those deriving from it (their .cpp includes the camera).
    template <typename T>
    static void describe(vz::TypeBuilder<T>& t) {
        t.field("m_Camera", &ScaleRelativeToCamera::m_Camera);
        t.field("m_ScaleFactor", &ScaleRelativeToCamera::m_ScaleFactor);
        t.field("m_ClampValues", &ScaleRelativeToCamera::m_ClampValues);
        t.field("m_InitialScale", &ScaleRelativeToCamera::m_InitialScale);
        t.op("Scale", &ScaleRelativeToCamera::Scale);
    }

  protected:
    // Takes the main camera when none is set, and the object's scale as the initial one.
    void onCreate() override;
    // k = clamp(m_ScaleFactor x depth, x, y); the local scale becomes k x m_InitialScale.
    void scaleByDepth();

    vz::Ref<vz::Camera> m_Camera;
    float m_ScaleFactor = 0.15f;  // per unit of depth, 0 to 1
    vz::Vec2 m_ClampValues{0.3f, 1};
    vz::Vec3 m_InitialScale = vz::Vec3::one();
};
