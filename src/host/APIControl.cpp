#include "host/APIControl.h"

#include "appearance/MatSwitch.h"
#include "base/VZNativeCaller.h"

VZ_REGISTER(APIControl, "APIControl", describe(t); VZ_FIELDS(t, MS, isInCar);
            VZ_OPS(t, CallJs, initALL, ConfigureSwitch, SetResolution, ChangeLandscape,
                   VerticalScreen))

void APIControl::onCreate() {
    initALL();
    CallJs("ViewerStarted");
}

void APIControl::CallJs(const std::string& str) {
    VZNativeCaller::CallNative("VR:ButtonClicked:" + str);
}

void APIControl::initALL() {
    if (MS) MS->inition();
    isInCar = false;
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
