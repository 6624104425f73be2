/*
 * Translates the second-generation host's text commands into calls on the car's components. A
 * command typically parses its text, then hands the number to the component that owns the effect,
 * so a bad number aborts before anything moves. Creation applies the start paint and material
 * slots, announces the surface and takes the camera pointer that the drag-speed command needs.
 * Replies go out through VZNativeCaller. Little state is kept here: the last top-window number and
 * the last door or window number.
 */
#include "host/VZAPP_APIControl.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "appearance/CarWrapControl.h"
#include "appearance/VZAPP_CarPlate.h"
#include "appearance/vzapp/MatSwitch.h"
#include "base/VZNativeCaller.h"
#include "camera/VZAPP_CamRigTransitions.h"
#include "mechanics/VZAPP_AnimationControl.h"
#include "mechanics/VZAPP_CarPhysicsOpeation.h"
#include "platform/abort.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/parse.h"

namespace Vz::vzapp {

// describe(t) brings in the frame-rate and anti-aliasing commands of the shared base; the lists
// after it are this surface's own. The base's in-process operations, pedal and slideRearDoor are
// not registered.
VZ_REGISTER(VZAPP_APIControl, "VZAPP_APIControl", describe(t);
            VZ_FIELDS(t, CPO, MS, AC, mainVcam, carPlate, wrap, antialiasing);
            VZ_OPS(t, CallNative, SetLog, FetchState, initALL, ConfigureSwitch, ControlCarMats,
                   SwithAntialiasing, SetCameraBGColor, getSystemInfo, DoorControl, ControlLFDoor,
                   ControlRFDoor, ControlLRDoor, ControlRRDoor, ControlLFDoorTranslation,
                   ControlRFDoorTranslation, ControlLRDoorTranslation, ControlRRDoorTranslation,
                   WindowControl, ControlLFWindow, ControlLRWindow, ControlRFWindow,
                   ControlRRWindow, ControlLRSunShine, ControlRRSunShine, ControlGasDoor,
                   ControlChargeDoor, ControlBonnet, ControlTailGate, ControlSunShade,
                   ControlLRealViewMirror, ControlRRealViewMirror, ControlFridgeType,
                   ChangeChargingStation, ControlCharging, ControlDischarging, ControlChargingSpeed,
                   ControlVehicleSpeed, ControlVehicleMaxSpeed, ControlSetLuxOrAce,
                   ControlHighOrLowModel, SetBackGround, SetMainCameraRenderCountCallback,
                   SetLicensePlate, SetPPF, InTopWindow, SetKTA_WheelRotation, SetCamRoatatespeed,
                   ControlCameraAngle, SetCamDis, SetCamFOV))

namespace {

// Reads as Body, number 5. The last piece is not used for the choice but must be there, since a
// code of three pieces switches nothing.
constexpr const char* kStartCode = "ex_color_5_Aster";

// 1 flowing, 2 connected without flow, anything else off: (connected, flowing).
std::pair<bool, bool> energyMode(int32_t mode) {
    return {mode == 1 || mode == 2, mode == 1};
}

}  // namespace

// Every value becomes text, numbers and the flag included: 8192 MB is sent as "8192", and the flag
// as "True" or "False" with a capital.
VZAPP_APIControl::SystemInfoBean VZAPP_APIControl::SystemInfoBean::of(
    const vz::GraphicsDevice& device) {
    return {device.name, device.version, std::to_string(device.memoryMB),
            device.multiThreaded ? "True" : "False", std::to_string(device.renderTargets)};
}

// Gives one line of JSON with the keys in the order they are added here.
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
    // Comes last, so an unset camera aborts only after the announcement has gone out.
    V1pov = &*mainVcam;
}

void VZAPP_APIControl::CallNative(const std::string& str) {
    VZNativeCaller::CallNative(str);
}

void VZAPP_APIControl::SetLog(const std::string& log) {
    engine().log().info("VZAPP20220812" + log);
}

// Answers from the numbers MS holds at this moment and ignores its argument. With 5, 2 and 3 the
// host gets "VR:FetchDone:ex_color_5;in_color_2;wheels_3".
void VZAPP_APIControl::FetchState(const std::string& dummy) {
    VZNativeCaller::CallNative("VR:FetchDone:ex_color_" + std::to_string(MS->bodynum) +
                               ";in_color_" + std::to_string(MS->doornum) + ";wheels_" +
                               std::to_string(MS->wheelnum));
}

void VZAPP_APIControl::initALL() {
    if (MS) MS->inition();
    // Goes through the text command, so each slot is parsed and logged as if the host had sent it:
    // "3_1" puts variant 1 on slot 3.
    for (const char* slot : {"1_1", "2_1", "3_1", "4_1"}) ControlCarMats(slot);
}

void VZAPP_APIControl::ConfigureSwitch(const std::string& code) {
    // The shared part switches body, interior or wheels; the pedal belongs to CPO and is handled
    // here. "pedal_x_1_y" shows it, and any other number hides it.
    const ConfigureCode parsed = switchConfiguration(code);
    if (parsed.target() == ConfigureCode::Target::Pedal)
        CPO->SetKTAPedalActive(parsed.pedalActive());
    // Sent last, so an abort above gives no reply. A code that names nothing is still answered, so
    // the reply means handled, not changed.
    VZNativeCaller::CallNative(parsed.doneMessage());
}

void VZAPP_APIControl::ControlCarMats(const std::string& text) {
    engine().log().info("ControlCarMats:" + text);
    auto pieces = vz::split(text, "_");
    // Both numbers are read before MS is called, so half a code changes nothing. Further pieces
    // are ignored: "2_1_x" acts as "2_1".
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
    // A repeated number does not restart the movement. The comparison is by number, not by open or
    // closed: 2 after 0 runs the closing call again.
    if (value == currentTopWindowIndex) return;
    if (value == 1)
        AC->OnClickTopwindow();
    else
        AC->OnClickTopwindow(false);
    // Stored only after the call, so if that aborts, the same command can be sent again and is not
    // taken for a repeat.
    currentTopWindowIndex = value;
}

void VZAPP_APIControl::SetKTA_WheelRotation(const std::string& state) {
    // Compared as text, so no input aborts in parsing; anything but exactly "1" turns the rotation
    // off.
    AC->SetWheelRotation(state == "1");
}

void VZAPP_APIControl::pedal(bool b) {
    AC->OnClickFootStep(b);
}

void VZAPP_APIControl::DoorControl(const std::string& index) {
    temp = vz::parseInt(index);
    // The door is operated first and its state asked afterwards, so the foot step and handles
    // follow the new state. Asking earlier would give them the old one.
    CPO->OnClickOpenOrCloseCarDoor(temp);
    const bool open = CPO->IsDoorOpen();
    AC->OnClickFootStep(open);
    AC->DoHandle(open);
}

// The four door commands use 1 left front, 2 right front, 3 left rear and 4 right rear. Unlike
// DoorControl they pass an explicit state and leave the foot step and handles alone.
void VZAPP_APIControl::ControlLFDoor(const std::string& state) {
    CPO->OnClickOpenOrCloseCarDoor(1, vz::parseInt(state));
}

void VZAPP_APIControl::ControlRFDoor(const std::string& state) {
    CPO->OnClickOpenOrCloseCarDoor(2, vz::parseInt(state));
}

void VZAPP_APIControl::ControlLRDoor(const std::string& state) {
    CPO->OnClickOpenOrCloseCarDoor(3, vz::parseInt(state));
}

void VZAPP_APIControl::ControlRRDoor(const std::string& state) {
    CPO->OnClickOpenOrCloseCarDoor(4, vz::parseInt(state));
}

void VZAPP_APIControl::ControlLFDoorTranslation(const std::string& state) {
    CPO->OnClickOpenOrCloseCarDoorTranslation(1, vz::parseInt(state));
}

void VZAPP_APIControl::ControlRFDoorTranslation(const std::string& state) {
    CPO->OnClickOpenOrCloseCarDoorTranslation(2, vz::parseInt(state));
}

// Rear doors share a helper because sliding one open also turns the view to its side; the front
// doors slide without a camera request. The left door is 3 with side camera 1, the right door 4
// with side camera 2.
void VZAPP_APIControl::ControlLRDoorTranslation(const std::string& state) {
    slideRearDoor(3, 1, state);
}

void VZAPP_APIControl::ControlRRDoorTranslation(const std::string& state) {
    slideRearDoor(4, 2, state);
}

void VZAPP_APIControl::slideRearDoor(int index, int sideCamera, const std::string& state) {
    const int n = vz::parseInt(state);  // a bad text aborts before the view turns
    // The exact text, not the number: " 1" or "01" opens the door without turning the view.
    if (state == "1") VZAPP_CamRigTransitions::Request(engine(), 0, sideCamera, 1.0f);
    // Runs for every state, so closing moves the door and leaves the view where it is.
    CPO->OnClickOpenOrCloseCarDoorTranslation(index, n);
}

void VZAPP_APIControl::WindowControl(const std::string& index) {
    temp = vz::parseInt(index);
    // Passes only the window number; the commands below use the overload that also takes a
    // percentage.
    CPO->OnClickWindowRotation(temp);
}

void VZAPP_APIControl::ControlLFWindow(const std::string& percent) {
    // Parsed as an integer and then widened to the float the call takes, so windows are set in
    // whole percent.
    CPO->OnClickWindowRotation(1, float(vz::parseInt(percent)));
}

// Windows are numbered differently from doors: 2 is the left rear and 3 the right front. Sharing
// the door numbers would move the wrong window.
void VZAPP_APIControl::ControlLRWindow(const std::string& percent) {
    CPO->OnClickWindowRotation(2, float(vz::parseInt(percent)));
}

void VZAPP_APIControl::ControlRFWindow(const std::string& percent) {
    CPO->OnClickWindowRotation(3, float(vz::parseInt(percent)));
}

void VZAPP_APIControl::ControlRRWindow(const std::string& percent) {
    CPO->OnClickWindowRotation(4, float(vz::parseInt(percent)));
}

void VZAPP_APIControl::ControlLRSunShine(const std::string& opening) {
    // The second argument picks the side, 0 for left and 1 for right.
    CPO->SetMoveAnim(float(vz::parseInt(opening)), 0, 0);
}

void VZAPP_APIControl::ControlRRSunShine(const std::string& opening) {
    CPO->SetMoveAnim(float(vz::parseInt(opening)), 1, 0);
}

void VZAPP_APIControl::ControlGasDoor(const std::string& state) {
    // The host's gas door is what CPO calls the left charge flap; its charge door is the right
    // one.
    CPO->OnClickLeftCharge(vz::parseInt(state));
}

void VZAPP_APIControl::ControlChargeDoor(const std::string& state) {
    CPO->OnClickRightCharge(vz::parseInt(state));
}

// Writes through the pointer taken at creation, so a camera assigned to mainVcam later is not
// picked up.
void VZAPP_APIControl::SetCamRoatatespeed(const std::string& speed) {
    // Only the horizontal drag; the vertical keeps its speed.
    V1pov->pan.maxSpeed = vz::parseFloat(speed);
}

void VZAPP_APIControl::ControlCameraAngle(const std::string& degrees) {
    // Angle, distance and field of view go through AC, unlike the drag speed, which is set on the
    // camera itself.
    AC->SetV1pos(vz::parseFloat(degrees));
}

void VZAPP_APIControl::SetCamDis(const std::string& distance) {
    AC->SetV1Dis(vz::parseFloat(distance));
}

void VZAPP_APIControl::SetCamFOV(const std::string& degrees) {
    AC->SetV1FOV(vz::parseFloat(degrees));
}

void VZAPP_APIControl::ControlBonnet(const std::string& state) {
    CPO->OnClickBonnet(vz::parseInt(state));
}

void VZAPP_APIControl::ControlTailGate(const std::string& percent) {
    // Parsed as a float, so fractions of a percent count here, unlike for the windows and the sun
    // shade.
    CPO->OnClickTrunkLid(vz::parseFloat(percent));
}

void VZAPP_APIControl::ControlSunShade(const std::string& percent) {
    // Drives CPO's top window by percentage; InTopWindow works through AC instead, and neither
    // updates the other's state here.
    CPO->OnClickCarTopWindow(float(vz::parseInt(percent)));
}

void VZAPP_APIControl::ControlLRealViewMirror(const std::string& state) {
    // The flag picks the mirror: true is the left one, false the right.
    CPO->OnMirrorFold(vz::parseInt(state), true);
}

void VZAPP_APIControl::ControlRRealViewMirror(const std::string& state) {
    CPO->OnMirrorFold(vz::parseInt(state), false);
}

void VZAPP_APIControl::ControlFridgeType(const std::string& type) {
    CPO->SetFridgeType(vz::parseInt(type));
}

void VZAPP_APIControl::ChangeChargingStation(const std::string& station) {
    CPO->SetChargingStationLevl(vz::parseInt(station));
}

void VZAPP_APIControl::ControlCharging(const std::string& mode) {
    const auto [connected, flowing] = energyMode(vz::parseInt(mode));
    CPO->SetChargingline(connected, flowing);
}

// Takes the same mode numbers as ControlCharging but sets its own line; starting one does not stop
// the other from here.
void VZAPP_APIControl::ControlDischarging(const std::string& mode) {
    const auto [connected, flowing] = energyMode(vz::parseInt(mode));
    CPO->SetDisChargingline(connected, flowing);
}

void VZAPP_APIControl::ControlChargingSpeed(const std::string& speed) {
    CPO->SetCharginglineSpeed(vz::parseFloat(speed));
}

void VZAPP_APIControl::ControlVehicleSpeed(const std::string& fraction) {
    // Assigned straight to CPO's field, as the maximum speed is below: nothing is called, and the
    // value is stored as parsed, without clamping.
    CPO->moveSpeed = vz::parseFloat(fraction);
}

void VZAPP_APIControl::ControlVehicleMaxSpeed(const std::string& speed) {
    CPO->maxSpeed = vz::parseFloat(speed);
}

void VZAPP_APIControl::ControlSetLuxOrAce(const std::string& variant) {
    CPO->ChangeLuxOrAce(vz::parseFloat(variant));
}

void VZAPP_APIControl::ControlHighOrLowModel(const std::string& style) {
    CPO->ChangeHighModel(vz::parseInt(style));
}

void VZAPP_APIControl::SetBackGround(const std::string& pixels) {
    CPO->SetBackGroundIMGPos(vz::parseFloat(pixels));
}

void VZAPP_APIControl::SetMainCameraRenderCountCallback(const std::string& count) {
    // Logged before parsing, so that a bad text still shows what the host sent.
    engine().log().info("SetMainCameraRenderCountCallback:" + count);
    CPO->SetMainCameraRenderCountCallback(vz::parseInt(count));
}

void VZAPP_APIControl::SetLicensePlate(const std::string& plateNumber) {
    // The text goes on as written; nothing about the plate's form is checked at this level.
    carPlate->updatePlate(plateNumber);
}

void VZAPP_APIControl::SetPPF(const std::string& filePath) {
    wrap->LoadUVTexture(filePath);
}

}  // namespace Vz::vzapp
