/*
 * Turns text commands into lamp changes. Plain groups go straight to ObjectsSetActive, which
 * switches a whole list at once. The four flash groups go through flashCommand, which sets the
 * group's flag, stops what is running and starts one sequence that blinks until it finds the flag
 * cleared. The side position lamps, the halo lamps and the charging port start sequences without
 * stopping others, so their blinking can run beside a flash group started earlier. The side
 * position sequence also reads haloSin to choose between blinking and steady light.
 */
#include "lighting/VZAPP_CarLight.h"

#include "platform/abort.h"
#include "platform/parse.h"

namespace Vz::vzapp {

// The command handlers are listed as operations, along with StopFlash. SetHandleLight and
// SetChargingPortLight take typed values and are reached through their text handlers instead.
VZ_REGISTER(VZAPP_CarLight, "VZAPP_CarLight", CarBase::describe(t);
            VZ_FIELDS(t, DippedLights, lightFront_Far, turnLight_F, turnLight_B, GrilleLights_F,
                      SBL, RearPositionLight, HighBrakeLight, Brake_lights_B, Reversing_lights,
                      Fog_lights, licenseLight, ADAS_lights, WelcomeLight, SideTurnSignalsLight,
                      HazardWarningFlash, ChargingPortLight, SidePositionLight, HALO_lights,
                      HandleLight);
            VZ_OPS(t, OnDippedLights, OnlightFront_Far, OnGrilleLights_F, OnSBL,
                   OnRearPositionLight, OnHighBrakeLight, OnBrake_lights_B, OnReversing_lights,
                   OnFog_lights, OnlicenseLight, OnADAS_lights, OnWelcomeLight, OnturnLight_F,
                   OnturnLight_B, OnSideTurnSignalsLight, OnHazardWarningFlash, OnSidePositionLight,
                   OnHALO_lights, OnExteriorDoorHandleLight, OnChargingPortLight, StopFlash))

namespace {

constexpr float kFlashHalf = 0.8f;     // lit, then dark, per blink of a flash group
constexpr float kChargingHalf = 0.2f;  // lit, then dark, per blink of the charging-port lamp

}  // namespace

void VZAPP_CarLight::OnDippedLights(const std::string& state) {
    ObjectsSetActive(DippedLights, state);
}
void VZAPP_CarLight::OnlightFront_Far(const std::string& state) {
    ObjectsSetActive(lightFront_Far, state);
}
void VZAPP_CarLight::OnGrilleLights_F(const std::string& state) {
    ObjectsSetActive(GrilleLights_F, state);
}
void VZAPP_CarLight::OnSBL(const std::string& state) {
    ObjectsSetActive(SBL, state);
}
void VZAPP_CarLight::OnRearPositionLight(const std::string& state) {
    ObjectsSetActive(RearPositionLight, state);
}
void VZAPP_CarLight::OnHighBrakeLight(const std::string& state) {
    ObjectsSetActive(HighBrakeLight, state);
}
void VZAPP_CarLight::OnBrake_lights_B(const std::string& state) {
    ObjectsSetActive(Brake_lights_B, state);
}
void VZAPP_CarLight::OnReversing_lights(const std::string& state) {
    ObjectsSetActive(Reversing_lights, state);
}
void VZAPP_CarLight::OnFog_lights(const std::string& state) {
    ObjectsSetActive(Fog_lights, state);
}
void VZAPP_CarLight::OnlicenseLight(const std::string& state) {
    ObjectsSetActive(licenseLight, state);
}
void VZAPP_CarLight::OnADAS_lights(const std::string& state) {
    ObjectsSetActive(ADAS_lights, state);
}
void VZAPP_CarLight::OnWelcomeLight(const std::string& state) {
    ObjectsSetActive(WelcomeLight, state);
}

// The sequence gets its own copy of the lamp list, while the flag goes by reference, so that
// flashCommand sets the very flag the sequence will read.
void VZAPP_CarLight::OnturnLight_F(const std::string& state) {
    flashCommand(state, OnturnLight_F_S, DoubleFlashOnturnLight_F(turnLight_F));
}
void VZAPP_CarLight::OnturnLight_B(const std::string& state) {
    flashCommand(state, OnturnLight_B_S, DoubleFlashOnturnLight_B(turnLight_B));
}
void VZAPP_CarLight::OnSideTurnSignalsLight(const std::string& state) {
    flashCommand(state, OnSideTurnSignalsLight_S,
                 DoubleFlashOnSideTurnSignalsLight(SideTurnSignalsLight));
}
void VZAPP_CarLight::OnHazardWarningFlash(const std::string& state) {
    flashCommand(state, HazardWarningFlash_S, DoubleFlashOnHazardWarningFlash(HazardWarningFlash));
}

void VZAPP_CarLight::flashCommand(const std::string& state, bool& flag, vz::Routine sequence) {
    // A "0" only clears the flag and returns on the next line: the sequence passed in is dropped
    // unstarted, and a running one finishes its cycle. Texts other than "0" and "1" change
    // nothing.
    if (state == "0") flag = false;
    if (state != "1") return;
    // Set before the start, because the sequence tests the flag first and would end at once if it
    // were still false.
    flag = true;
    // At most one flash sequence: the last "1" wins, and it also ends the side-position and
    // charging-port blinking, leaving their lamps as they are.
    StopAllRoutines();
    // A sequence can be cut off in its lit half, so the turn-signal lamps are darkened here before
    // the new group lights up.
    StopFlash();
    StartRoutine(std::move(sequence));
}

void VZAPP_CarLight::OnSidePositionLight(const std::string& state) {
    // The flag is static, so a "0" to one controller also ends the blinking of the others at their
    // next cycle.
    if (state == "0") SidePositionLight_S = false;
    if (state != "1") return;
    SidePositionLight_S = true;
    StartRoutine(DoubleFlashOnSidePositionLight(SidePositionLight, "1"));
}

void VZAPP_CarLight::OnHALO_lights(const std::string& state) {
    // Stored before a sequence is started, since the sequence reads it right after lighting its
    // lamps. On "1" nothing is started: a side position sequence already blinking finds haloSin
    // set at its next cycle, lights its lamps and ends with them lit. For other texts the sequence
    // is started even without a request, and then ends without touching a lamp.
    haloSin = state == "1";
    ObjectsSetActive(HALO_lights, state);
    // Without halo the side position lamps blink again, if they are requested.
    if (!haloSin) StartRoutine(DoubleFlashOnSidePositionLight(SidePositionLight, "1"));
}

void VZAPP_CarLight::OnExteriorDoorHandleLight(const std::string& state) {
    if (state == "0") SetHandleLight(false);
    if (state == "1") SetHandleLight(true);
}

// One material serves the handle lamps, so a single colour change switches them together: white
// for on, black for off.
void VZAPP_CarLight::SetHandleLight(bool b) {
    setHandleColor(b ? vz::Color::white() : vz::Color::black());
}

void VZAPP_CarLight::setHandleColor(vz::Color color) {
    // The main colour is the base colour, which packages hold under both names.
    HandleLight->setColor("_Color", color);
    HandleLight->setColor("_BaseColor", color);
}

// The text is a number: "1" becomes Charging and starts the blinking, while "2" becomes DisCharge
// and just switches the lamp on. A number outside the enum, such as 7, matches no case.
void VZAPP_CarLight::OnChargingPortLight(const std::string& state) {
    SetChargingPortLight(static_cast<ChargingState>(vz::parseInt(state)));
}

void VZAPP_CarLight::SetChargingPortLight(ChargingState state) {
    // Guards the front() call below and keeps the endless blinking from starting on an empty list.
    if (ChargingPortLight.empty()) return;
    switch (state) {
        case ChargingState::Charge:
        case ChargingState::DisCharge:
            ChargingPortLight.front()->setActive(true);
            break;
        case ChargingState::Charging:
        case ChargingState::DisCharging:
            StartRoutine(BreathChargingLight());
            break;
    }  // any other value: nothing
}

// The text is checked before the loop, so an unknown one leaves the whole group as it was.
void VZAPP_CarLight::ObjectsSetActive(const Lamps& obj, const std::string& state) {
    if (state != "0" && state != "1") return;
    const bool on = state == "1";
    for (const auto& lamp : obj) lamp->setActive(on);
}

void VZAPP_CarLight::StopFlash() {
    ObjectsSetActive(turnLight_B, "0");
    ObjectsSetActive(turnLight_F, "0");
}

vz::Routine VZAPP_CarLight::DoubleFlashOnturnLight_F(Lamps obj) {
    return flash(std::move(obj), OnturnLight_F_S);
}
vz::Routine VZAPP_CarLight::DoubleFlashOnturnLight_B(Lamps obj) {
    return flash(std::move(obj), OnturnLight_B_S);
}
vz::Routine VZAPP_CarLight::DoubleFlashOnSideTurnSignalsLight(Lamps obj) {
    return flash(std::move(obj), OnSideTurnSignalsLight_S);
}
vz::Routine VZAPP_CarLight::DoubleFlashOnHazardWarningFlash(Lamps obj) {
    return flash(std::move(obj), HazardWarningFlash_S);
}

// The flag is read at the start of each cycle only, so clearing it ends the blinking after the
// current cycle's dark half.
vz::Routine VZAPP_CarLight::flash(Lamps obj, const bool& flag) {
    // With 0.8 seconds lit and 0.8 dark, a cycle takes 1.6 seconds. A "0" arriving 0.3 seconds in
    // leaves the lamps lit until 0.8, and the loop ends at 1.6 with them dark.
    while (flag) {
        ObjectsSetActive(obj, "1");
        co_await vz::WaitForSeconds{kFlashHalf};
        ObjectsSetActive(obj, "0");
        co_await vz::WaitForSeconds{kFlashHalf};
    }
}

// Both parameters are taken by value because the sequence resumes long after the caller's
// statement has ended.
vz::Routine VZAPP_CarLight::DoubleFlashOnSidePositionLight(Lamps obj, std::string state) {
    while (SidePositionLight_S) {
        ObjectsSetActive(obj, state);
        // Beside lit halo lamps the side position lamps stand steadily lit.
        if (haloSin) co_return;
        co_await vz::WaitForSeconds{kFlashHalf};
        ObjectsSetActive(obj, "0");
        co_await vz::WaitForSeconds{kFlashHalf};
    }
}

// Runs until a flash command stops every sequence; no charging state ends it.
vz::Routine VZAPP_CarLight::BreathChargingLight() {
    for (;;) {
        // The list is read afresh at each step rather than copied, so the index is checked again
        // after every wait.
        vz::checked(ChargingPortLight, 0)->setActive(true);
        co_await vz::WaitForSeconds{kChargingHalf};
        vz::checked(ChargingPortLight, 0)->setActive(false);
        co_await vz::WaitForSeconds{kChargingHalf};
    }
}

}  // namespace Vz::vzapp
