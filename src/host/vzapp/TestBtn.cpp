/*
 * Turns the presses and typed-in texts of a test panel into calls on two components. Texts go
 * through forward to the command surface, which parses them. Lamp buttons flip a 0 or 1 kept by
 * the panel and send it to the lamp controller, through lampButton where the controller has a
 * command for the lamp and through groupButton where the panel picks a lamp group. The group
 * buttons hand their objects to the inherited ToggleGroup. Either component may be unset: a text
 * is then dropped, while a lamp button still flips its state.
 */
#include "host/vzapp/TestBtn.h"

#include <functional>

#include "host/VZAPP_APIControl.h"

namespace Vz::vzapp {

// The fields listed are the two target components and the six object groups. The lamp states are
// left out, as they are private to the panel and start at 0. A new button or text command needs
// its name in the operations list as well as a method.
VZ_REGISTER(TestBtn, "Vz.vzapp.TestBtn", describe(t);
            VZ_FIELDS(t, apiControl, carLight, windows, backWindows, lights, fridegs, speed,
                      ChargingStations);
            VZ_OPS(t, Onclickwindow, OnclickBackWindow, OnclickLight, OnclickFridge, OnclickSpeed,
                   OnclickChargingStation, ConfigureSwitch, ControlLFDoor, ControlLRDoor,
                   ControlRFDoor, ControlRRDoor, ControlLFDoorTranslation, ControlLRDoorTranslation,
                   ControlRFDoorTranslation, ControlRRDoorTranslation, ControlLFWindow,
                   ControlLRWindow, ControlRFWindow, ControlRRWindow, ControlLRWindowSunshine,
                   ControlRRWindowSunshine, ControlBonnet, ControlLRealViewMirror,
                   ControlRRealViewMirror, ControlTailGate, ControlSunShade, ControlFridgeType,
                   ControlChargeDoor, ControlGasDoor, ControlCharging, ControlDischarging,
                   ControlChargingSpeed, ChangeChargingStation, ControlHighOrLowModel,
                   ControlSetLuxOrAce, SwithAntialiasing, ControlVehicleSpeed, OnDippedLights,
                   OnlightFront_Far, OnturnLight_F, OnturnLight_B, OnSBL, OnHighBrakeLight,
                   OnBrake_lights_B, OnReversing_lights, OnFog_lights, OnlicenseLight,
                   OnADAS_lights, OnWelcomeLight, OnSideTurnSignalsLight, OnExteriorDoorHandleLight,
                   OnHazardWarningFlash, OnHALO_lights, OnSidePositionLight, OnChargeLight))

void TestBtn::Onclickwindow() {
    ToggleGroup(windows);
}
void TestBtn::OnclickBackWindow() {
    ToggleGroup(backWindows);
}
void TestBtn::OnclickLight() {
    ToggleGroup(lights);
}
void TestBtn::OnclickFridge() {
    ToggleGroup(fridegs);
}
void TestBtn::OnclickSpeed() {
    ToggleGroup(speed);
}
void TestBtn::OnclickChargingStation() {
    ToggleGroup(ChargingStations);
}

void TestBtn::ConfigureSwitch(const std::string& msg) {
    // The pointer to member picks the command, so forward holds the check for a missing surface
    // once for all the text commands. The text is passed on as typed, with no range or format
    // check here.
    forward(&VZAPP_APIControl::ConfigureSwitch, msg);
}
void TestBtn::ControlLFDoor(const std::string& msg) {
    forward(&VZAPP_APIControl::ControlLFDoor, msg);
}
void TestBtn::ControlLRDoor(const std::string& msg) {
    forward(&VZAPP_APIControl::ControlLRDoor, msg);
}
void TestBtn::ControlRFDoor(const std::string& msg) {
    forward(&VZAPP_APIControl::ControlRFDoor, msg);
}
void TestBtn::ControlRRDoor(const std::string& msg) {
    forward(&VZAPP_APIControl::ControlRRDoor, msg);
}
void TestBtn::ControlLFDoorTranslation(const std::string& msg) {
    forward(&VZAPP_APIControl::ControlLFDoorTranslation, msg);
}
void TestBtn::ControlLRDoorTranslation(const std::string& msg) {
    forward(&VZAPP_APIControl::ControlLRDoorTranslation, msg);
}
void TestBtn::ControlRFDoorTranslation(const std::string& msg) {
    forward(&VZAPP_APIControl::ControlRFDoorTranslation, msg);
}
void TestBtn::ControlRRDoorTranslation(const std::string& msg) {
    forward(&VZAPP_APIControl::ControlRRDoorTranslation, msg);
}
void TestBtn::ControlLFWindow(const std::string& msg) {
    forward(&VZAPP_APIControl::ControlLFWindow, msg);
}
void TestBtn::ControlLRWindow(const std::string& msg) {
    // The surface numbers doors and windows differently: left rear is door 3 but window slot 2.
    // The panel uses the commands named by position, so it needs neither numbering.
    forward(&VZAPP_APIControl::ControlLRWindow, msg);
}
void TestBtn::ControlRFWindow(const std::string& msg) {
    forward(&VZAPP_APIControl::ControlRFWindow, msg);
}
void TestBtn::ControlRRWindow(const std::string& msg) {
    forward(&VZAPP_APIControl::ControlRRWindow, msg);
}
void TestBtn::ControlLRWindowSunshine(const std::string& msg) {
    // The panel's name for this command differs from the surface's, which is ControlLRSunShine.
    // The right side below differs in the same way, so match these two by what they call and not
    // by name.
    forward(&VZAPP_APIControl::ControlLRSunShine, msg);
}
void TestBtn::ControlRRWindowSunshine(const std::string& msg) {
    forward(&VZAPP_APIControl::ControlRRSunShine, msg);
}
void TestBtn::ControlBonnet(const std::string& msg) {
    forward(&VZAPP_APIControl::ControlBonnet, msg);
}
void TestBtn::ControlLRealViewMirror(const std::string& msg) {
    forward(&VZAPP_APIControl::ControlLRealViewMirror, msg);
}
void TestBtn::ControlRRealViewMirror(const std::string& msg) {
    forward(&VZAPP_APIControl::ControlRRealViewMirror, msg);
}
void TestBtn::ControlTailGate(const std::string& msg) {
    forward(&VZAPP_APIControl::ControlTailGate, msg);
}
void TestBtn::ControlSunShade(const std::string& msg) {
    forward(&VZAPP_APIControl::ControlSunShade, msg);
}
void TestBtn::ControlFridgeType(const std::string& msg) {
    forward(&VZAPP_APIControl::ControlFridgeType, msg);
}
void TestBtn::ControlChargeDoor(const std::string& msg) {
    forward(&VZAPP_APIControl::ControlChargeDoor, msg);
}
void TestBtn::ControlGasDoor(const std::string& msg) {
    forward(&VZAPP_APIControl::ControlGasDoor, msg);
}
void TestBtn::ControlCharging(const std::string& msg) {
    forward(&VZAPP_APIControl::ControlCharging, msg);
}
void TestBtn::ControlDischarging(const std::string& msg) {
    forward(&VZAPP_APIControl::ControlDischarging, msg);
}
void TestBtn::ControlChargingSpeed(const std::string& msg) {
    forward(&VZAPP_APIControl::ControlChargingSpeed, msg);
}
void TestBtn::ChangeChargingStation(const std::string& msg) {
    forward(&VZAPP_APIControl::ChangeChargingStation, msg);
}
void TestBtn::ControlHighOrLowModel(const std::string& msg) {
    forward(&VZAPP_APIControl::ControlHighOrLowModel, msg);
}
void TestBtn::ControlSetLuxOrAce(const std::string& msg) {
    forward(&VZAPP_APIControl::ControlSetLuxOrAce, msg);
}
void TestBtn::SwithAntialiasing(const std::string& msg) {
    forward(&VZAPP_APIControl::SwithAntialiasing, msg);
}

// The command writes the vehicle speed straight to the physics component.
void TestBtn::ControlVehicleSpeed(const std::string& msg) {
    forward(&VZAPP_APIControl::ControlVehicleSpeed, msg);
}

void TestBtn::OnDippedLights() {
    // The second argument is a pointer to a data member, the lamp group itself. The buttons that
    // use lampButton pass a pointer to a member function instead, so the two helpers are not
    // interchangeable.
    groupButton(dippedLightState, &VZAPP_CarLight::DippedLights);
}
void TestBtn::OnlightFront_Far() {
    groupButton(frontFarLightState, &VZAPP_CarLight::lightFront_Far);
}
void TestBtn::OnSBL() {
    groupButton(sbl, &VZAPP_CarLight::SBL);
}
void TestBtn::OnHighBrakeLight() {
    groupButton(highBrakeLight, &VZAPP_CarLight::HighBrakeLight);
}
void TestBtn::OnBrake_lights_B() {
    groupButton(brake_lights_B, &VZAPP_CarLight::Brake_lights_B);
}
void TestBtn::OnReversing_lights() {
    groupButton(reversinglight, &VZAPP_CarLight::Reversing_lights);
}
void TestBtn::OnFog_lights() {
    groupButton(fogLight, &VZAPP_CarLight::Fog_lights);
}
void TestBtn::OnlicenseLight() {
    groupButton(licenselight, &VZAPP_CarLight::licenseLight);
}
void TestBtn::OnADAS_lights() {
    groupButton(adaslight, &VZAPP_CarLight::ADAS_lights);
}
void TestBtn::OnWelcomeLight() {
    groupButton(welcomelight, &VZAPP_CarLight::WelcomeLight);
}
void TestBtn::OnturnLight_F() {
    // From here to the side position light the controller has a command of its own that takes the
    // state as text, so the panel does not switch the lamps of a group directly.
    lampButton(turnLightF, &VZAPP_CarLight::OnturnLight_F);
}
void TestBtn::OnturnLight_B() {
    lampButton(turnLightB, &VZAPP_CarLight::OnturnLight_B);
}
void TestBtn::OnSideTurnSignalsLight() {
    lampButton(sideTurnSignalslight, &VZAPP_CarLight::OnSideTurnSignalsLight);
}
void TestBtn::OnExteriorDoorHandleLight() {
    lampButton(doorHandlelight, &VZAPP_CarLight::OnExteriorDoorHandleLight);
}
void TestBtn::OnHazardWarningFlash() {
    lampButton(hazardWarningFlash, &VZAPP_CarLight::OnHazardWarningFlash);
}
void TestBtn::OnHALO_lights() {
    lampButton(haloLight, &VZAPP_CarLight::OnHALO_lights);
}
void TestBtn::OnSidePositionLight() {
    lampButton(sidePositionlight, &VZAPP_CarLight::OnSidePositionLight);
}
void TestBtn::OnChargeLight() {
    // This button does by hand what lampButton does, because the controller takes an enumerator
    // here and not a text. The state goes 0, 1, 0, so the button reaches just the enumerators with
    // the values 1 and 0.
    chargelight = TransState(chargelight);
    if (!carLight) return;
    carLight->SetChargingPortLight(static_cast<VZAPP_CarLight::ChargingState>(chargelight));
}

// Swaps 0 and 1 and returns any other number unchanged. The states start at 0 and are written only
// with this function's result, so they stay 0 or 1.
int32_t TestBtn::TransState(int32_t state) {
    if (state == 0) return 1;
    if (state == 1) return 0;
    return state;
}

void TestBtn::forward(void (VZAPP_APIControl::*command)(const std::string&),
                      const std::string& msg) {
    // Without a command surface the text is dropped silently; nothing is kept for later.
    if (!apiControl) return;
    // Not ->*: the sanitizer build of g++ 12 checks such a call through a slot it never wrote.
    std::invoke(command, *apiControl, msg);
}

void TestBtn::lampButton(int32_t& state, void (VZAPP_CarLight::*command)(const std::string&)) {
    // The flip comes before the check, so a press counts even with no controller. From 0, one
    // press without a controller leaves 1, and the next press, with one set, sends "0".
    state = TransState(state);
    if (!carLight) return;
    // The commands take text, so state 1 goes out as "1", the same form the host's texts have.
    std::invoke(command, *carLight, std::to_string(state));
}

// The group is named by a pointer to member and not by a reference, so it is looked up in the
// controller only after the check below; a caller can name a group while carLight is unset.
void TestBtn::groupButton(int32_t& state, VZAPP_CarLight::Lamps VZAPP_CarLight::*group) {
    state = TransState(state);
    if (!carLight) return;
    // get() supplies the raw pointer that the built-in ->* works on. The controller receives its
    // own group back together with the new state as text, for example "1" on the first press.
    carLight->ObjectsSetActive(carLight.get()->*group, std::to_string(state));
}

}  // namespace Vz::vzapp
