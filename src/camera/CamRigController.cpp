/*
 * Adds the first generation's steps to the shared view controller: finding the command surface,
 * refreshing its hotspots, going on to the driver's seat after the intro and reporting finished
 * switches. The base class calls these steps, and takeSurface has to come first because the others
 * go through API. The remaining methods set the drag axes and the lenses of the views.
 */
#include "camera/CamRigController.h"

#include <array>
#include <utility>

#include "base/VZNativeCaller.h"
#include "controls/btncontrol.h"
#include "host/APIControl.h"
#include "platform/abort.h"
#include "platform/engine.h"

VZ_REGISTER(CamRigController, "CamRigController", describe(t))

namespace {

// A finished switch's camera name and the text the host gets for it, in the order compared.
constexpr std::array<std::pair<const char*, const char*>, 6> kDoneTexts{{
    {"View1", "OutsideCamDone"},
    {"View2incar", "DrvCamDone"},
    {"View3incarR", "Row2RCamDone"},
    {"View4incar", "Row3CamDone"},
    {"View3incarL", "Row2CameDone"},
    {"View0", "View0TempDone"},
}};

constexpr CameraView kSeatViews[] = {CameraView::incarDirveSeat, CameraView::incarRow2,
                                     CameraView::incarRow3, CameraView::incarRow2L};

void setAxes(vz::VirtualCamera& aim, const char* horizontal, bool hInverted, const char* vertical,
             bool vInverted) {
    aim.pan.inputAxis = horizontal;
    aim.pan.invert = hInverted;
    aim.tilt.inputAxis = vertical;
    aim.tilt.invert = vInverted;
}

}  // namespace

void CamRigController::takeSurface() {
    vz::Object* surface = engine().findWithTag("APIcontrol");
    if (!surface) throw vz::MissingReference("no object is tagged APIcontrol");
    API = surface->getComponent<APIControl>();
}

void CamRigController::syncHotspots() {
    API->hotspotSet()->SwitchInsideout();
}

void CamRigController::afterIntro() {
    if (API->GetNeedDrv()) API->GoinToDrv();
}

// A camera name that is not in the table goes out unchanged. View2incar, for example, reaches the
// host as "VR:CamDone:DrvCamDone".
void CamRigController::CallJsthecam(const std::string& name) {
    std::string done = name;
    for (const auto& [camera, text] : kDoneTexts)
        if (name == camera) {
            done = text;
            break;
        }
    API->CallJs(done);
    VZNativeCaller::CallNative("VR:CamDone:" + done);
}

// Works on the recorded aims, so inition_2 must have run. For the same l the inside views get the
// opposite inversion of the outside view on both axes.
void CamRigController::Revert(bool l) {
    Revert2(*V1pov, l);
    for (const vz::Ref<vz::VirtualCamera>* aim : {&V2pov, &V3pov, &V4pov, &V5pov})
        Revert2_inside(**aim, l);
}

void CamRigController::Revert2(vz::VirtualCamera& aim, bool l) {
    if (l)
        setAxes(aim, "Mouse Y", true, "Mouse X", false);
    else
        setAxes(aim, "Mouse X", false, "Mouse Y", true);
}

void CamRigController::Revert2_inside(vz::VirtualCamera& aim, bool l) {
    if (l)
        setAxes(aim, "Mouse Y", false, "Mouse X", true);
    else
        setAxes(aim, "Mouse X", true, "Mouse Y", false);
}

// Goes through camerasVirtuals rather than the recorded aims, so it does not depend on inition_2.
void CamRigController::SetOutsideFOV(float f) {
    view(CameraView::outcarnormal).fieldOfView = f;
}

void CamRigController::SetInsideFOV(float f) {
    for (CameraView v : kSeatViews) view(v).fieldOfView = f;
}
