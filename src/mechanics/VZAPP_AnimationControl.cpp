#include "mechanics/VZAPP_AnimationControl.h"

#include "camera/CameraZoom.h"
#include "host/APIControl.h"
#include "platform/abort.h"
#include "platform/engine.h"

namespace Vz::vzapp {

VZ_REGISTER(VZAPP_AnimationControl, "VZAPP_AnimationControl",
            VZ_FIELDS(t, AC_RVBTopWindow, RVB_TopCover, AC_KTAFootSetp, KTAHandles, KTA_Wheels,
                      TopWindowOpen, TopcoverOpen, FootStepOpen, V1))

namespace {

constexpr const char* kIsOn = "IsOn";
constexpr float kTopWindowBusy = 6;
// Also how long an opening window waits for the cover to close.
constexpr float kTopCoverBusy = 10;
constexpr const char* kOutsideView = "View1";

}  // namespace

void VZAPP_AnimationControl::start() {
    // Camera set-up follows this lookup, so a scene without the tag must not stop here.
    vz::Object* tagged = engine().findWithTag("APIcontrol");
    API = tagged ? tagged->getComponent<APIControl>() : nullptr;
    takeOutsideView();
}

void VZAPP_AnimationControl::takeOutsideView() {
    if (!V1)
        if (vz::Object* view = engine().find(kOutsideView))
            V1 = view->getComponent<vz::VirtualCamera>();
    // Without an outside view the parts work on; the camera settings abort when used.
    V1pov = V1;
    V1CFT = V1 && V1->hasFraming() ? V1 : nullptr;
}

void VZAPP_AnimationControl::SetV1pos(float pos) {
    V1pov->pan.value = pos;
}

void VZAPP_AnimationControl::SetV1Dis(float dis) {
    V1CFT->distance = dis;
    // Otherwise the zoom would tween the distance back to its own within a second.
    if (CameraZoom* zoom = engine().findObjectOfType<CameraZoom>()) zoom->AdoptDistance(dis);
}

void VZAPP_AnimationControl::SetV1FOV(float FOV) {
    V1->fieldOfView = FOV;
}

void VZAPP_AnimationControl::OnclickTopCover() {
    if (Topcoverismoing) return;
    DelyCall(
        kTopCoverBusy, [this] { Topcoverismoing = false; }, false);
    Topcoverismoing = true;
    TopcoverOpen = !TopcoverOpen;
    RVB_TopCover->SetBool(kIsOn, TopcoverOpen);
}

void VZAPP_AnimationControl::OnClickTopwindow() {
    if (TopWindowismoving) return;
    DelyCall(
        kTopWindowBusy, [this] { TopWindowismoving = false; }, false);
    TopWindowismoving = true;
    TopWindowOpen = !TopWindowOpen;
    if (!TopcoverOpen) AC_RVBTopWindow->SetBool(kIsOn, TopWindowOpen);
    if (TopWindowOpen && TopcoverOpen) {
        OnclickTopCover();
        // The flag may have been flipped back meanwhile; the window takes its state then.
        DelyCall(
            kTopCoverBusy, [this] { AC_RVBTopWindow->SetBool(kIsOn, TopWindowOpen); }, false);
    }
}

void VZAPP_AnimationControl::OnClickTopwindow(bool B) {
    TopWindowOpen = B;
    AC_RVBTopWindow->SetBool(kIsOn, B);
}

void VZAPP_AnimationControl::OnClickFootStep() {
    // A step that cannot be set is logged and abandoned here, so that the door command calling
    // this still moves the handles afterwards.
    engine().guard(typeInfo().name + ".OnClickFootStep",
                   [this] { AC_KTAFootSetp->SetBool(kIsOn, IsDoorOpen()); });
}

void VZAPP_AnimationControl::OnClickFootStep(bool b) {
    FootStepOpen = b;
    if (AC_KTAFootSetp) OnClickFootStep();
}

void VZAPP_AnimationControl::DoHandle(bool b) {
    for (const vz::Ref<HandlePos>& handle : KTAHandles) {
        if (b)
            handle->DoHandleUP();
        else
            handle->Dohandledown();
    }
}

void VZAPP_AnimationControl::SetWheelRotation(bool l) {
    KTA_Wheels->SetBool(kIsOn, l);
}

bool VZAPP_AnimationControl::IsDoorOpen() const {
    if (!API) throw vz::MissingReference("API is unset");
    // The first-generation surface carries no vehicle mechanics yet.
    throw vz::MissingReference("APIControl.CPO is unset");
}

}  // namespace Vz::vzapp
