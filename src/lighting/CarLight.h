#pragma once
// The first-generation lamp controller. Every lamp is an object switched on or off; any blinking
// is the object's own. Most operations are toggles, each with its own flag (flags of toggles
// that drive the same object are not kept in step). Interlocks: the hazard lamps and the two
// turn signals exclude each other, and a side's width lamp gives way to that side's turn signal
// or the hazard lamps.
#include <string>
#include <vector>

#include "base/CarBase.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/registry.h"

class CarLight : public CarBase {
    VZ_COMPONENT(CarLight)
  public:
    vz::Ref<vz::Object> FrontLightBeam;
    vz::Ref<vz::Object> leftDippedLights;
    vz::Ref<vz::Object> rightDippedLights;
    vz::Ref<vz::Object> widthLamp;
    vz::Ref<vz::Object> widthLamp_L;
    vz::Ref<vz::Object> widthLamp_R;
    vz::Ref<vz::Object> backLight;
    std::vector<vz::Ref<vz::Object>> turnLights;
    vz::Ref<vz::Object> turnLight_L;
    vz::Ref<vz::Object> turnLight_R;
    vz::Ref<vz::Object> doubleFlash;
    vz::Ref<vz::Object> headLight;
    vz::Ref<vz::Object> rearFogLight;
    vz::Ref<vz::Object> lightFrontL_Far;
    vz::Ref<vz::Object> lightFrontR_Far;

    void OnClickDippedLight();
    // "0" or "1"; sets the low beams without touching the toggle's flag.
    void onLowBeamStateChanged(const std::string& state);
    void OnClickFarLight();
    void OnClickWidthLamp();
    // "0" or "1"; sets the width and rear lamps without touching any flag.
    void onParkingLampStateChanged(const std::string& state);
    void FrontBigLight();
    void FrontLightBeamState(bool b);
    void RearLight();
    void TurnLight();
    void OnClickTurnLightLeft();
    void OnClickTurnLightRight();
    void OnClickDoubleFlash();
    void OnClickHeadLight();
    void OnClickRearFogLamp();
    void Lightv();

  private:
    struct Side {
        bool& signalOn;
        const bool& otherSignalOn;
        vz::Ref<vz::Object>& signal;
        vz::Ref<vz::Object>& width;
    };
    void turnSignal(Side side);
    // The side's width lamp back on after its signal or the hazard lamps, if the width lamps are.
    void restoreWidthLamp(vz::Ref<vz::Object>& width);
    static void hideIfShown(vz::Ref<vz::Object>& lamp);

    bool onRearFogLamp = false;
    bool lightFrontstate = false;
    bool isFrontBigLightOpen = false;
    bool isTurnLightsOpen = false;
    bool isRearLightOpen = false;
    bool onlightTurnLeft = false;
    bool onlightTurnRight = false;
    bool onlightDoubleflash = false;
    bool blightv = false;
    bool bOpenLight = false;
    bool flightv = false;
    bool onHeadLight = false;
};
