#include "mechanics/VZAPP_AnimationControl.h"

#include "camera/CameraZoom.h"
#include "platform/engine.h"

namespace Vz::vzapp {

VZ_REGISTER(VZAPP_AnimationControl, "VZAPP_AnimationControl", describe(t);
            VZ_FIELDS(t, KTAHandles, KTA_Wheels, V1))

namespace {

constexpr const char* kIsOn = "IsOn";
constexpr const char* kOutsideView = "View1";

}  // namespace

void VZAPP_AnimationControl::start() {
    // Camera set-up follows this lookup, so a scene without the tag must not stop here.
    findSurface();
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

void VZAPP_AnimationControl::OnClickTopwindow() {
    toggleTopWindow();
}

void VZAPP_AnimationControl::OnClickTopwindow(bool B) {
    setTopWindow(B);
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

}  // namespace Vz::vzapp
