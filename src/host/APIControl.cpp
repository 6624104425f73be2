/*
 * Sets up the scene's components at creation and handles the configuration and display commands.
 * onCreate runs initALL to the end before it announces the viewer, so the host hears of it only
 * once the set-up has succeeded. Commands then act through the components linked here, and reports
 * leave through VZNativeCaller, either directly or with the button prefix that CallJs adds.
 * Display commands go straight to DisplaySettings and keep no state here.
 */
#include "host/APIControl.h"

#include "appearance/Ambientlight.h"
#include "appearance/MatSwitch.h"
#include "base/VZNativeCaller.h"
#include "camera/CamRigController.h"
#include "camera/CameraZoom.h"
#include "controls/Controller3D.h"
#include "controls/btncontrol.h"
#include "mechanics/AnimationControl.h"
#include "mechanics/CarPhysicsOpeation.h"
#include "platform/abort.h"
#include "platform/camera.h"
#include "platform/engine.h"

VZ_REGISTER(APIControl, "APIControl", describe(t); describeSensors(t);
            VZ_FIELDS(t, CPO, CMC, C3D, MS, AC, CZ, isInCar);
            VZ_OPS(t, CallJs, initALL, ConfigureSwitch, SetResolution, ChangeLandscape,
                   VerticalScreen, DoorControl, WindowControl, TrunkControl, Fridge, Rear_HMI,
                   CloseAllDoors, DoRearSeat, DoFrontSeats, ChangeCarType, SetLineState, InitSceen,
                   SmallDesk, RVBTopWindow, LegHolder, InTopWindow, Setdeskstate,
                   OnclickRVBTopcover, GoinToOut, GoinToDrv, GoinToRow2Car, GoinToRow2CarL,
                   GoinToRow3Car, InitIndrv, GetCamState, SetCamRotSpeed, SetRevertRotate,
                   SetOutsideFOV, SetInsideFOV, SetZoomState, SetCamZoomSpeed,
                   SetCamZoomSpeedInside, SetAmbientPow, SetAmbientColor, BtnControl,
                   SetInsideBtnScale, SetOutSideBtnScale))

void APIControl::onCreate() {
    initALL();
    CallJs("ViewerStarted");
}

void APIControl::CallJs(const std::string& str) {
    VZNativeCaller::CallNative("VR:ButtonClicked:" + str);
}

void APIControl::initALL() {
    ALC = object().getComponent<Ambientlight>();
    if (MS) MS->inition();
    // The main camera is searched only when no controller was assigned, so a scene that sets CMC
    // does not meet the exceptions of mainCameraParent.
    if (!CMC) CMC = mainCameraParent().getComponent<CamRigController>();
    takeHotspotSet();
    isInCar = false;
    // Comes last, when the hotspot set has been taken and the flag says outside, because the view
    // controller synchronises that set and the set reads the flag.
    CMC->Init();
}

vz::Object& APIControl::mainCameraParent() const {
    vz::Camera* main = vz::Camera::main(engine());
    if (!main) throw vz::MissingReference("there is no main camera");
    vz::Object* parent = main->object().parent();
    if (!parent) throw vz::MissingReference("the main camera has no parent");
    return *parent;
}

void APIControl::takeHotspotSet() {
    BTNC = C3D->getBTNC();
}

void APIControl::ConfigureSwitch(const std::string& code) {
    // Runs before both reports, so a code that makes it throw is not reported as done.
    const ConfigureCode parsed = switchConfiguration(code);
    // A body colour also picks the screen texture of that paint.
    if (parsed.target() == ConfigureCode::Target::Body) CPO->SetScreenTex(parsed.number());
    if (parsed.target() == ConfigureCode::Target::Pedal)
        CPO->SetKTAPedalActive(parsed.pedalActive());
    // Two reports go out in this order: "VR:ButtonClicked:ConfigureSwitchDone", then the message
    // built from the parsed code.
    CallJs("ConfigureSwitchDone");
    VZNativeCaller::CallNative(parsed.doneMessage());
}

void APIControl::SetResolution(const std::string& str) {
    DisplaySettings::setResolution(engine(), str);
}

void APIControl::ChangeLandscape() {
    DisplaySettings::changeLandscape(engine());
}

void APIControl::VerticalScreen() {
    DisplaySettings::verticalScreen(engine());
}
