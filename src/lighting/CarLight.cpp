/*
 * Switches the car's lamp objects on and off. Click methods flip a flag of their own and apply it,
 * while the two host commands apply the text they get and leave those flags as they are. The turn
 * signals, the double flash and the side width lamps depend on each other: a running signal hides
 * the width lamp on its side, and flightv remembers whether that lamp should return afterwards.
 */
#include "lighting/CarLight.h"

#include "platform/engine.h"
#include "platform/log.h"

VZ_REGISTER(CarLight, "CarLight", CarBase::describe(t);
            VZ_FIELDS(t, FrontLightBeam, leftDippedLights, rightDippedLights, widthLamp,
                      widthLamp_L, widthLamp_R, backLight, turnLights, turnLight_L, turnLight_R,
                      doubleFlash, headLight, rearFogLight, lightFrontL_Far, lightFrontR_Far);
            VZ_OPS(t, OnClickDippedLight, onLowBeamStateChanged, OnClickFarLight, OnClickWidthLamp,
                   onParkingLampStateChanged, FrontBigLight, RearLight, TurnLight,
                   OnClickTurnLightLeft, OnClickTurnLightRight, OnClickDoubleFlash,
                   OnClickHeadLight, OnClickRearFogLamp, Lightv))

namespace {

// The host's "0" and "1"; any other text is ignored.
bool isSwitch(const std::string& state) {
    return state == "0" || state == "1";
}

}  // namespace

void CarLight::OnClickDippedLight() {
    bOpenLight = !bOpenLight;
    leftDippedLights->setActive(bOpenLight);
    rightDippedLights->setActive(bOpenLight);
}

void CarLight::onLowBeamStateChanged(const std::string& state) {
    // The check comes first because the comparisons below would treat any text but "1" as off; "2"
    // or an empty text leaves the lamps as they were.
    if (!isSwitch(state)) return;
    leftDippedLights->setActive(state == "1");
    rightDippedLights->setActive(state == "1");
}

void CarLight::OnClickFarLight() {
    lightFrontstate = !lightFrontstate;
    lightFrontL_Far->setActive(lightFrontstate);
    lightFrontR_Far->setActive(lightFrontstate);
}

void CarLight::OnClickWidthLamp() {
    // The double flash has hidden both side width lamps and restores them by flightv when it ends,
    // so clicks are ignored meanwhile.
    if (onlightDoubleflash) return;
    flightv = !flightv;
    widthLamp->setActive(flightv);
    backLight->setActive(flightv);
    // Switching on leaves a side's width lamp alone while that side's signal is on.
    if (!flightv || !onlightTurnLeft) widthLamp_L->setActive(flightv);
    // With the right signal on, this lamp stays dark for now and turnSignal lights it when the
    // signal ends. Switching off needs no such test.
    if (!flightv || !onlightTurnRight) widthLamp_R->setActive(flightv);
}

void CarLight::onParkingLampStateChanged(const std::string& state) {
    if (!isSwitch(state)) return;
    widthLamp->setActive(state == "1");
    backLight->setActive(state == "1");
}

void CarLight::FrontBigLight() {
    engine().log().info("killlight");
    isFrontBigLightOpen = !isFrontBigLightOpen;
    widthLamp->setActive(isFrontBigLightOpen);
}

void CarLight::FrontLightBeamState(bool b) {
    FrontLightBeam->setActive(b);
}

void CarLight::RearLight() {
    isRearLightOpen = !isRearLightOpen;
    backLight->setActive(isRearLightOpen);
}

void CarLight::TurnLight() {
    isTurnLightsOpen = !isTurnLightsOpen;
    for (auto& lamp : turnLights) lamp->setActive(isTurnLightsOpen);
}

void CarLight::OnClickTurnLightLeft() {
    // The clicked side's flag comes first and the opposite one second; the right side passes them
    // swapped.
    turnSignal({onlightTurnLeft, onlightTurnRight, turnLight_L, widthLamp_L});
}

void CarLight::OnClickTurnLightRight() {
    turnSignal({onlightTurnRight, onlightTurnLeft, turnLight_R, widthLamp_R});
}

void CarLight::turnSignal(Side side) {
    // One signal runs at a time, and none with the double flash. With the left on, a click on the
    // right does nothing until the left is off.
    if (side.otherSignalOn || onlightDoubleflash) return;
    side.signalOn = !side.signalOn;
    side.signal->setActive(side.signalOn);
    if (side.signalOn)
        hideIfShown(side.width);
    else
        restoreWidthLamp(side.width);
}

void CarLight::OnClickDoubleFlash() {
    // The double flash also waits until neither signal is on, so the two never compete for a
    // side's width lamp.
    if (onlightTurnLeft || onlightTurnRight) return;
    onlightDoubleflash = !onlightDoubleflash;
    doubleFlash->setActive(onlightDoubleflash);
    if (onlightDoubleflash) {
        hideIfShown(widthLamp_L);
        hideIfShown(widthLamp_R);
    } else {
        restoreWidthLamp(widthLamp_L);
        restoreWidthLamp(widthLamp_R);
    }
}

void CarLight::restoreWidthLamp(vz::Ref<vz::Object>& width) {
    // flightv decides: if the width lamps were off before the signal started, they stay off after
    // it.
    if (!width->activeInHierarchy() && flightv) width->setActive(true);
}

void CarLight::hideIfShown(vz::Ref<vz::Object>& lamp) {
    if (lamp->activeInHierarchy()) lamp->setActive(false);
}

void CarLight::OnClickHeadLight() {
    onHeadLight = !onHeadLight;
    headLight->setActive(onHeadLight);
}

void CarLight::OnClickRearFogLamp() {
    onRearFogLamp = !onRearFogLamp;
    rearFogLight->setActive(onRearFogLamp);
}

void CarLight::Lightv() {
    blightv = !blightv;
    // The rear fog lamp has two toggles, each with its own flag, so the latest click on either
    // decides its state.
    rearFogLight->setActive(blightv);
}
