/*
 * Declares a panel that drives the command surface with texts and the lamp controller with on/off
 * buttons. Both components are references that may be unset, and the private helpers check them
 * before each call. The panel keeps one state per lamp button and never reads the lamps back, so a
 * button follows its own presses and not changes made elsewhere.
 */
#pragma once
// Second-generation test panel: the first generation's groups and more, fields that forward
// typed-in texts to the command surface, and a button for every lamp group.
#include <cstdint>
#include <string>

#include "host/TestBtn.h"
#include "lighting/VZAPP_CarLight.h"

namespace Vz::vzapp {

// A forward declaration is enough for the reference and the pointer-to-member parameter. The lamp
// controller's header is included in full because groupButton names its nested type Lamps.
class VZAPP_APIControl;

// The leading colons are needed: at this point the bare name already means the class being
// declared, not the first-generation panel.
class TestBtn : public ::TestBtn {
    VZ_COMPONENT(TestBtn)
  public:
    vz::Ref<VZAPP_APIControl> apiControl;
    vz::Ref<VZAPP_CarLight> carLight;
    // Each group belongs to one of the Onclick methods below, which passes it to the inherited
    // ToggleGroup.
    Objects windows;
    Objects backWindows;
    Objects lights;
    Objects fridegs;
    Objects speed;
    Objects ChargingStations;

    void Onclickwindow();
    void OnclickBackWindow();
    void OnclickLight();
    void OnclickFridge();
    void OnclickSpeed();
    void OnclickChargingStation();

    // The text commands share one signature, the one forward expects, and report nothing back to
    // the caller.
    void ConfigureSwitch(const std::string& msg);
    void ControlLFDoor(const std::string& msg);
    void ControlLRDoor(const std::string& msg);
    void ControlRFDoor(const std::string& msg);
    void ControlRRDoor(const std::string& msg);
    void ControlLFDoorTranslation(const std::string& msg);
    void ControlLRDoorTranslation(const std::string& msg);
    void ControlRFDoorTranslation(const std::string& msg);
    void ControlRRDoorTranslation(const std::string& msg);
    void ControlLFWindow(const std::string& msg);
    void ControlLRWindow(const std::string& msg);
    void ControlRFWindow(const std::string& msg);
    void ControlRRWindow(const std::string& msg);
    void ControlLRWindowSunshine(const std::string& msg);
    void ControlRRWindowSunshine(const std::string& msg);
    void ControlBonnet(const std::string& msg);
    void ControlLRealViewMirror(const std::string& msg);
    void ControlRRealViewMirror(const std::string& msg);
    void ControlTailGate(const std::string& msg);
    void ControlSunShade(const std::string& msg);
    void ControlFridgeType(const std::string& msg);
    void ControlChargeDoor(const std::string& msg);
    void ControlGasDoor(const std::string& msg);
    void ControlCharging(const std::string& msg);
    void ControlDischarging(const std::string& msg);
    void ControlChargingSpeed(const std::string& msg);
    void ChangeChargingStation(const std::string& msg);
    void ControlHighOrLowModel(const std::string& msg);
    void ControlSetLuxOrAce(const std::string& msg);
    void SwithAntialiasing(const std::string& msg);
    void ControlVehicleSpeed(const std::string& msg);

    void OnDippedLights();
    void OnlightFront_Far();
    void OnturnLight_F();
    void OnturnLight_B();
    void OnSBL();
    void OnHighBrakeLight();
    void OnBrake_lights_B();
    void OnReversing_lights();
    void OnFog_lights();
    void OnlicenseLight();
    void OnADAS_lights();
    void OnWelcomeLight();
    void OnSideTurnSignalsLight();
    void OnExteriorDoorHandleLight();
    void OnHazardWarningFlash();
    void OnHALO_lights();
    void OnSidePositionLight();
    void OnChargeLight();

  private:
    static int32_t TransState(int32_t state);
    // Calls the given command on apiControl with msg unchanged, or does nothing when apiControl is
    // unset.
    void forward(void (VZAPP_APIControl::*command)(const std::string&), const std::string& msg);
    // Flips state and sends it as "0" or "1" to the lamp command.
    void lampButton(int32_t& state, void (VZAPP_CarLight::*command)(const std::string&));
    // Flips state and switches the lamp group, a member of the controller, to it.
    void groupButton(int32_t& state, VZAPP_CarLight::Lamps VZAPP_CarLight::*group);

    // The states start at 0, so the first press sends 1. If a lamp was already switched on by
    // another route, that press sends 1 again and the second one switches it off.
    int32_t dippedLightState = 0;
    int32_t frontFarLightState = 0;
    int32_t turnLightF = 0;
    int32_t turnLightB = 0;
    int32_t sbl = 0;
    int32_t highBrakeLight = 0;
    int32_t brake_lights_B = 0;
    int32_t reversinglight = 0;
    int32_t fogLight = 0;
    int32_t licenselight = 0;
    int32_t adaslight = 0;
    int32_t welcomelight = 0;
    int32_t sideTurnSignalslight = 0;
    int32_t doorHandlelight = 0;
    int32_t hazardWarningFlash = 0;
    int32_t haloLight = 0;
    int32_t sidePositionlight = 0;
    // Cast to the controller's ChargingState, so the numbers 0 and 1 must remain valid enumerators
    // there.
    int32_t chargelight = 0;
};

}  // namespace Vz::vzapp
