#include "host/VZAPP_APIControl.h"

#include <nlohmann/json.hpp>

#include "host/VZNativeCaller.h"
#include "platform/abort.h"
#include "platform/engine.h"
#include "platform/parse.h"

namespace Vz::vzapp {

VZ_REGISTER(VZAPP_APIControl, "VZAPP_APIControl", describe(t);
            t.field("MS", &VZAPP_APIControl::MS)
                .field("AC", &VZAPP_APIControl::AC)
                .field("antialiasing", &VZAPP_APIControl::antialiasing)
                .op("CallNative", &VZAPP_APIControl::CallNative)
                .op("SetLog", &VZAPP_APIControl::SetLog)
                .op("FetchState", &VZAPP_APIControl::FetchState)
                .op("initALL", &VZAPP_APIControl::initALL)
                .op("ConfigureSwitch", &VZAPP_APIControl::ConfigureSwitch)
                .op("ControlCarMats", &VZAPP_APIControl::ControlCarMats)
                .op("SwithAntialiasing", &VZAPP_APIControl::SwithAntialiasing)
                .op("SetCameraBGColor", &VZAPP_APIControl::SetCameraBGColor)
                .op("getSystemInfo", &VZAPP_APIControl::getSystemInfo)
                .op("InTopWindow", &VZAPP_APIControl::InTopWindow)
                .op("SetKTA_WheelRotation", &VZAPP_APIControl::SetKTA_WheelRotation))

namespace {

constexpr const char* kStartCode = "ex_color_5_Aster";

}  // namespace

VZAPP_APIControl::SystemInfoBean VZAPP_APIControl::SystemInfoBean::of(
    const vz::GraphicsDevice& device) {
    return {device.name, device.version, std::to_string(device.memoryMB),
            device.multiThreaded ? "True" : "False", std::to_string(device.renderTargets)};
}

std::string VZAPP_APIControl::SystemInfoBean::toJson() const {
    nlohmann::ordered_json j;
    j["graphicsDeviceName"] = graphicsDeviceName;
    j["graphicsDeviceVersion"] = graphicsDeviceVersion;
    j["graphicsMemorySize"] = graphicsMemorySize;
    j["graphicsMultiThreaded"] = graphicsMultiThreaded;
    j["supportedRenderTargetCount"] = supportedRenderTargetCount;
    // A device name is outside input: replacing bad UTF-8 keeps the dump from throwing.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void VZAPP_APIControl::onCreate() {
    // Each step needs the one before: without MS the first aborts and nothing is announced.
    ConfigureSwitch(kStartCode);
    initALL();
    VZNativeCaller::CallNative("VZAPP 20221124 loader load");
    // Taking the main virtual camera's aim follows once the camera rig exists.
}

void VZAPP_APIControl::CallNative(const std::string& str) {
    VZNativeCaller::CallNative(str);
}

void VZAPP_APIControl::SetLog(const std::string& log) {
    engine().log().info("VZAPP20220812" + log);
}

void VZAPP_APIControl::FetchState(const std::string& dummy) {
    VZNativeCaller::CallNative("VR:FetchDone:ex_color_" + std::to_string(MS->bodynum) +
                               ";in_color_" + std::to_string(MS->doornum) + ";wheels_" +
                               std::to_string(MS->wheelnum));
}

void VZAPP_APIControl::initALL() {
    if (MS) MS->inition();
    for (const char* slot : {"1_1", "2_1", "3_1", "4_1"}) ControlCarMats(slot);
}

void VZAPP_APIControl::ConfigureSwitch(const std::string& code) {
    // A "pedal" code reaches the mechanics once they exist; until then it only reports done.
    VZNativeCaller::CallNative(switchConfiguration(code).doneMessage());
}

void VZAPP_APIControl::ControlCarMats(const std::string& text) {
    engine().log().info("ControlCarMats:" + text);
    auto pieces = vz::split(text, "_");
    const int slot = vz::parseInt(vz::checked(pieces, 0));
    const int variant = vz::parseInt(vz::checked(pieces, 1));
    MS->SwitchMat(slot, variant);
}

void VZAPP_APIControl::SwithAntialiasing(const std::string& index) {
    const int selector = vz::parseInt(index);
    antialiasing->SWITCH(selector);
}

void VZAPP_APIControl::SetCameraBGColor(const std::string& color) {
    DisplaySettings::setCameraBGColor(engine(), color);
}

void VZAPP_APIControl::getSystemInfo() {
    VZNativeCaller::CallNative("SystemInfo:info:" +
                               SystemInfoBean::of(engine().display().device).toJson());
}

void VZAPP_APIControl::InTopWindow(const std::string& index) {
    const int value = vz::parseInt(index);
    if (value == currentTopWindowIndex) return;
    if (value == 1)
        AC->OnClickTopwindow();
    else
        AC->OnClickTopwindow(false);
    currentTopWindowIndex = value;
}

void VZAPP_APIControl::SetKTA_WheelRotation(const std::string& state) {
    AC->SetWheelRotation(state == "1");
}

}  // namespace Vz::vzapp
