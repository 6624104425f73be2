// The first-generation surface's camera view, look and zoom commands.
#include "base/VZNativeCaller.h"
#include "camera/CamRigController.h"
#include "camera/CameraZoom.h"
#include "controls/btncontrol.h"
#include "host/APIControl.h"
#include "platform/parse.h"

// The flag drops before the view changes, for the same reason as in goInside. Doors and seat
// buttons stay as they are.
void APIControl::GoinToOut() {
    isInCar = false;
    CMC->CameraViewChange(CameraView::outcarnormal);
}

void APIControl::GoinToDrv() {
    goInside(CameraView::incarDirveSeat, 0);
}

// The right seat of row 2 is button 2 and the left one is button 1, so the numbers follow the
// order of the seat buttons, not of these methods.
void APIControl::GoinToRow2Car() {
    goInside(CameraView::incarRow2, 2);
}

void APIControl::GoinToRow2CarL() {
    goInside(CameraView::incarRow2L, 1);
}

void APIControl::GoinToRow3Car() {
    goInside(CameraView::incarRow3, 3);
}

void APIControl::goInside(CameraView view, int seatButton) {
    // The flag comes first: the hotspot set synchronised by the switch reads it.
    isInCar = true;
    CloseAllDoors();
    CMC->CameraViewChange(view);
    // Switches off the button of the seat just taken and brings back the one of the seat that was
    // left.
    selectSeatButton(seatButton);
    // The seat view is entered looking ahead; a seat view's aim has the view's number.
    CMC->SetHVvalue(static_cast<int>(view), 90, 0);
}

void APIControl::selectSeatButton(int seatButton) {
    BTNC->SetSpecialBTN(seatButton);
}

// Only stores the wish, which GetNeedDrv hands out; no view changes here. Texts such as "true" or
// " 1" count as no.
void APIControl::InitIndrv(const std::string& state) {
    needIndrv = state == "1";
}

// Answers from the flag, which changes before the camera is told to switch, and not from where the
// camera stands.
std::string APIControl::GetCamePos() const {
    return isInCar ? "Inside" : "Outside";
}

// Inside the car this sends "VR:ButtonClicked:Inside", then "VR:CamState:Inside".
void APIControl::GetCamState() {
    const std::string pos = GetCamePos();
    CallJs(pos);
    VZNativeCaller::CallNative("VR:CamState:" + pos);
}

void APIControl::SetCamRotSpeed(const std::string& speed) {
    CMC->SetCamRoatatespeed(vz::parseInt(speed));
}

void APIControl::SetRevertRotate(const std::string& state) {
    CMC->Revert(state == "1");
}

void APIControl::SetOutsideFOV(const std::string& fov) {
    CMC->SetOutsideFOV(vz::parseFloat(fov));
}

void APIControl::SetInsideFOV(const std::string& fov) {
    CMC->SetInsideFOV(vz::parseFloat(fov));
}

void APIControl::SetZoomState(const std::string& state) {
    CZ->SetZoomState(state == "1");
}

void APIControl::SetCamZoomSpeed(const std::string& percent) {
    CZ->SetAPIzoom(vz::parseInt(percent));
}

void APIControl::SetCamZoomSpeedInside(const std::string& percent) {
    CZ->SetAPIZoominside(vz::parseInt(percent));
}
