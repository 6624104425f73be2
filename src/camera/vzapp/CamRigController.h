#pragma once
// The second-generation view controller. Second-generation scenes use only its creation step,
// its camera-activated handler (the zoom follows the outside view) and its completion poll; the
// view switching and aim operations stay available for scenes that carry inside views.
#include <cstdint>
#include <vector>

#include "base/BaseMonBehaviour.h"
#include "camera/CameraViewController.h"
#include "platform/math.h"
#include "platform/registry.h"
#include "platform/rig.h"
#include "platform/ui.h"

class CameraZoom;

namespace Vz::vzapp {

// The index of the view's virtual camera in camerasVirtuals.
enum class CameraView : int32_t {
    outcartemp = 0,
    outcarnormal = 1,
    incarDirveSeat = 2,
    incarRow2 = 3,
    incarRow3 = 4,
    incarRow2L = 5,
};

enum class CameraPosState : int32_t { OutCar = 0, InCar = 1 };

class CamRigController : public BaseMonBehaviour, public CameraViewController {
    VZ_COMPONENT(CamRigController)
  public:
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
    // With view 0 at priority 11 exactly: it drops to 9 and takes view 1's place.
    void V0GotoV1();
    // No blend runs and the last requested view is live.
    bool lastOnposition() const;
    vz::VirtualCamera* Getlascame() const { return lastVcam.get(); }

    static bool IsInner() { return isInner; }

    vz::Ref<vz::Image> Mask;
    float Maskfadetime = 0.5f;
    std::vector<vz::Ref<vz::VirtualCamera>> camerasVirtuals;  // by CameraView
    vz::Ref<vz::VirtualCamera> lastVcam;
    vz::Ref<vz::CameraBrain> brain;
    vz::Ref<CameraZoom> cameraZoom;  // beside it; optional
    static CameraPosState cameraPosState;
    static bool isInner;
    // The aims of views 1 to 5 (the aim is part of the virtual camera); only view 1's is
    // recorded, the others stay empty.
    vz::Ref<vz::VirtualCamera> V1pov, V2pov, V3pov, V4pov, V5pov;
    vz::Vec3 V1motopos, V2motopos, V3motopos, V4motopos, V5motopos;
    bool camerachanging = false;
    bool inited = false;

  protected:
    void onCreate() override;
    void update() override;

  private:
    struct ViewSlot {
        vz::Ref<vz::VirtualCamera> CamRigController::*aim;
        vz::Vec3 CamRigController::*start;
    };
    static const ViewSlot kViews[5];  // views 1 to 5

    void introAction();
    void maskshow();
    void Onoutcartemp2outcarnormal(vz::VirtualCamera* incoming);
    void enterInsideView(const ViewSlot& slot, vz::VirtualCamera& camera);
    vz::VirtualCamera& view(CameraView v) const;
};

}  // namespace Vz::vzapp
