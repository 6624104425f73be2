#include "host/APIControl.h"

#include "appearance/MatSwitch.h"
#include "base/VZNativeCaller.h"
#include "camera/CamRigController.h"
#include "camera/CameraZoom.h"
#include "platform/abort.h"
#include "platform/camera.h"
#include "platform/engine.h"

VZ_REGISTER(APIControl, "APIControl", describe(t); VZ_FIELDS(t, CMC, MS, CZ, isInCar);
            VZ_OPS(t, CallJs, initALL, ConfigureSwitch, SetResolution, ChangeLandscape,
                   VerticalScreen, GoinToOut, GoinToDrv, GoinToRow2Car, GoinToRow2CarL,
                   GoinToRow3Car, InitIndrv, GetCamState, SetCamRotSpeed, SetRevertRotate,
                   SetOutsideFOV, SetInsideFOV, SetZoomState, SetCamZoomSpeed,
                   SetCamZoomSpeedInside))

void APIControl::onCreate() {
    initALL();
    CallJs("ViewerStarted");
}

void APIControl::CallJs(const std::string& str) {
    VZNativeCaller::CallNative("VR:ButtonClicked:" + str);
}

void APIControl::initALL() {
    // The ambient light (ALC) would be taken from this object first; it is not connected yet,
    // and nothing here reads it.
    if (MS) MS->inition();
    if (!CMC) CMC = mainCameraParent().getComponent<CamRigController>();
    takeHotspotSet();
    isInCar = false;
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
    // BTNC = C3D.getBTNC(): the hotspot set is not connected yet, so this stops initALL here.
    throw vz::MissingReference("C3D is unset: the hotspot set is not connected yet");
}

void APIControl::ConfigureSwitch(const std::string& code) {
    // A body colour also goes to the mechanics' screen texture, and a "pedal" code to the
    // mechanics, once they exist.
    const ConfigureCode parsed = switchConfiguration(code);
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
