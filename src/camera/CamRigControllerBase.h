#pragma once
// What both generations' view controllers hold and do: six virtual cameras switched by raising
// one within their shared priority, a switch behind a fade of a black mask, the intro from
// view 0 to the outside view, the outside aim turned toward a part of the vehicle, and the zoom
// set for whichever view becomes live.
//
// Controller is the controller class itself. It says how many views it records
// (kRecordedViews, from view 1 on) and adds its generation's steps through these members:
// takeSurface() before the views are recorded, syncHotspots() at the end of Init and of every
// switch request, afterIntro() once the intro has raised the outside view, and
// CallJsthecam(name) when a requested switch has finished.
#include <cstdint>
#include <vector>

#include "base/BaseMonBehaviour.h"
#include "camera/CameraView.h"
#include "camera/CameraViewController.h"
#include "platform/math.h"
#include "platform/registry.h"
#include "platform/rig.h"
#include "platform/ui.h"

class CameraZoom;

template <typename Controller>
class CamRigControllerBase : public BaseMonBehaviour, public CameraViewController {
  public:
    template <typename T>
    static void describe(vz::TypeBuilder<T>& t) {
        VZ_FIELDS(t, Mask, Maskfadetime, camerasVirtuals, brain);
    }

    // Once: records the views' aims and start positions, takes the zoom beside it and follows
    // the rig's camera changes.
    void inition_2();
    // Starts the intro: opaque mask now, outside view and fade-out 0.1 s later.
    void Init();
    void CameraViewChange(CameraView view);
    // Turns the outside view's aim to (xpos, ypos) in 1 s.
    void V1Goto(int xpos, int ypos);
    // Both axes of the inside views' aims that were recorded.
    void SetCamRoatatespeed(int i);
    static void SetCamRoatatespeed(vz::VirtualCamera& aim, int i);
    // View num 1 to 5, when its aim was recorded; anything else does nothing.
    void SetHVvalue(int num, int h, int v);
    static void SetHVvalue_2(int h, int v, vz::VirtualCamera& aim);
    bool isinside() const override;
    void MaskFade();
    void MaskUnFade();

    static bool IsInner() { return isInner; }

    vz::Ref<vz::Image> Mask;
    float Maskfadetime = 0.5f;
    std::vector<vz::Ref<vz::VirtualCamera>> camerasVirtuals;  // by View
    vz::Ref<vz::VirtualCamera> lastVcam;
    vz::Ref<vz::CameraBrain> brain;
    vz::Ref<CameraZoom> cameraZoom;  // beside it; optional
    // Each generation's own, and they outlive scenes.
    static CameraPosState cameraPosState;
    static bool isInner;
    // The aims of views 1 to 5 (the aim is part of the virtual camera); those not recorded stay
    // empty.
    vz::Ref<vz::VirtualCamera> V1pov, V2pov, V3pov, V4pov, V5pov;
    vz::Vec3 V1motopos, V2motopos, V3motopos, V4motopos, V5motopos;
    bool camerachanging = false;
    bool inited = false;

  protected:
    void onCreate() override;
    void update() override;

    // No blend runs and the last requested view is live.
    bool lastOnposition() const;
    vz::VirtualCamera& view(CameraView v) const;

  private:
    struct ViewSlot {
        vz::Ref<vz::VirtualCamera> CamRigControllerBase::*aim;
        vz::Vec3 CamRigControllerBase::*start;
    };
    static const ViewSlot kViews[5];  // views 1 to 5

    Controller& self() { return static_cast<Controller&>(*this); }
    void introAction();
    void maskshow();
    void Onoutcartemp2outcarnormal(vz::VirtualCamera* incoming);
    void enterInsideView(const ViewSlot& slot, vz::VirtualCamera& camera);
};

class CamRigController;
namespace Vz::vzapp {
class CamRigController;
}  // namespace Vz::vzapp
extern template class CamRigControllerBase<CamRigController>;
extern template class CamRigControllerBase<Vz::vzapp::CamRigController>;
