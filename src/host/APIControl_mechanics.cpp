// The vehicle mechanics and animator commands of the first-generation surface. Several turn the
// outside view toward the part they move.
#include "camera/CamRigController.h"
#include "controls/btncontrol.h"
#include "host/APIControl.h"
#include "mechanics/AnimationControl.h"
#include "mechanics/CarPhysicsOpeation.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/parse.h"
#include "platform/scene_manager.h"

void APIControl::DoorControl(const std::string& index) {
    // The exact text, not the number: " 1" opens the door without turning the view.
    if (index == "1") CMC->V1Goto(130, 8);
    temp = vz::parseInt(index);
    CPO->OnClickOpenOrCloseCarDoor(temp);
    AC->OnClickFootStep(CPO->IsDoorOpen());
}

void APIControl::WindowControl(const std::string& index) {
    temp = vz::parseInt(index);
    CPO->OnClickWindowRotation(temp);
}

void APIControl::TrunkControl() {
    CPO->OnClickTrunkLid();
    CMC->V1Goto(90, 8);
}

void APIControl::Fridge() {
    CPO->OnClickFridge();
}

void APIControl::Rear_HMI() {
    CPO->OnclickRear_HMI();
    // The screen has not moved yet: away from its stowed place it is on its way back.
    if (!CPO->IsHMIinpos()) {
        BTNC->SetSIbtn(false);
        return;
    }
    DelyCall(
        CPO->RHMITime, [this] { BTNC->SetSIbtn(!CPO->IsHMIinpos()); }, false);
}

void APIControl::CloseAllDoors() {
    CPO->OnCloseAllDoors();
    CPO->OnCloseTrunkLid();
}

void APIControl::DoRearSeat() {
    CPO->DoRearSeats();
}

void APIControl::DoFrontSeats() {
    CPO->DoFrontSeats();
}

void APIControl::ChangeCarType(const std::string& type) {
    CPO->ChangeCar(type);
}

void APIControl::SetLineState(const std::string& str) {
    CPO->SetLine(str);
    CMC->V1Goto(-135, 15);
}

void APIControl::InitSceen() {
    // An active scene whose origin is unknown is loaded again by its name; failures are logged
    // by the scene manager.
    engine().sceneManager().reloadActiveScene();
}

void APIControl::SetScreenTex(int index) {
    CPO->SetScreenTex(index);
}

void APIControl::pedal(bool b) {
    AC->OnClickFootStep(b);
}

void APIControl::SmallDesk() {
    AC->OnClickDesk();
}

void APIControl::RVBTopWindow() {
    AC->OnClickTopwindow();
    CMC->V1Goto(90, 38);
}

void APIControl::LegHolder() {
    AC->OnClickSeat();
}

void APIControl::InTopWindow() {
    CPO->OnClickCarTopWindow();
}

void APIControl::Setdeskstate(const std::string& str) {
    AC->OnClickDesk(str == "true");
}

void APIControl::OnclickRVBTopcover() {
    AC->OnclickTopCover();
}

void APIControl::update() {
    const vz::Input& input = engine().input();
    if (input.getKeyDown("p")) CPO->ChangeCar("Lux");
    if (input.getKeyDown("m")) CPO->ChangeCar("Ace");
    CommandSurface::update();
}
