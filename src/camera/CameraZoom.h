#pragma once
// Zoom by pinch or scroll wheel. Outside it moves the framing distance of the outside view's
// virtual camera; inside it moves the inside view's virtual camera forward along the viewing
// direction. The view controller beside it switches the mode whenever a view becomes live.
#include "camera/CameraViewController.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/registry.h"
#include "platform/rig.h"

class CameraZoom : public vz::Component {
    VZ_COMPONENT(CameraZoom)
  public:
    // Outside framing distance limits and step (a fraction of the current distance).
    float minDistance = 20;
    float maxDistance = 60;
    // Inside forward offset limits and step, in scene units.
    float mindisin = 0.01f;
    float maxdisin = 0.75f;
    float zoomSpeed = 0.2f;
    float zoomSpeedin = 0.15f;
    // Both touches' screen positions when the second went down.
    vz::Vec2 oldPosition1;
    vz::Vec2 oldPosition2;
    float desiredDistance = 0;
    float startDistance = 0;  // the outside view's distance when it was last made live
    float desiredDisIn = 0;
    bool needzoom = true;
    bool isInnerZoom = false;
    vz::Vec3 motopos;  // the live view's recorded local start position
    float dis = 0;
    float rotatetime = 0.1f;  // seconds per inside move
    float zoomSpeedinAPI = 1;
    float zoomSpeedAPI = 1;

    // Switches the mode for a view that has just become live; prepos is its recorded local start
    // position.
    void Init(vz::VirtualCamera& virtualCamera, bool inner, vz::Vec3 prepos);
    // Outside: the wanted distance goes back to the one the view had when made live.
    void Reset();
    void SetZoomState(bool b);
    // The host's speed factors scale by i percent of their current value, so they multiply.
    void SetAPIzoom(int i);
    void SetAPIZoominside(int i);
    // Where the inside camera should stand this frame.
    vz::Vec3 ZoomWithDistance();
    void ZoomWithDistance_2();
    // A framing distance the host wrote directly becomes the one the outside zoom keeps, here
    // and whenever the outside view is made live again. Not clamped: the next zoom step brings
    // it within the limits.
    void AdoptDistance(float distance);

  protected:
    void onCreate() override;
    void update() override;

  private:
    void ZoomOnPC();
    void ZoomOnPhone();
    void SetTweener();
    void stepInside(float delta);
    void stepOutside(float distance);
    const CameraViewController& viewController() const;

    vz::Ref<vz::CameraBrain> brain;
    vz::Ref<vz::Object> mainCamera;
    vz::Ref<vz::Component> CMC;      // the view controller; aborts the inside move when unset
    vz::Ref<vz::VirtualCamera> pov;  // the live view, for its aim
    vz::Ref<vz::VirtualCamera> innerCamera;  // inside mode
    vz::Ref<vz::VirtualCamera> framing;      // outside mode, when the view has a framing distance
};
