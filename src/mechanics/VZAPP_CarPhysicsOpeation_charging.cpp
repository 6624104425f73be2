/*
 * Runs the charge flaps, the charging and discharging cables with their glow, and the choice of
 * charging station. The two cable commands first make sure the cables are bound, then give the
 * flap its step, and then show or hide the equipment and set the glow. The station choice feeds
 * the charging command through ChargingLevel and replaces Chargeline. Opening a flap also reaches
 * into the door code on SVA cars.
 */
#include "mechanics/VZAPP_CarPhysicsOpeation.h"

#include <cstdint>
#include <string>

#include "camera/VZAPP_CamRigTransitions.h"
#include "mechanics/PartMotions.h"
#include "platform/abort.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace Vz::vzapp {

namespace {

constexpr float kChargeTurnTime = 1;
constexpr const char* kCableGlow = "_Emission";
constexpr const char* kBarGlow = "_Emmision1";  // the scene's shaders spell it so

}  // namespace

// ---- Charge and fuel flaps

void VZAPP_CarPhysicsOpeation::OnClickLeftCharge(int index) {
    moveFlap(leftCharge, onLeftCharge, leftchargeRoateVector3, index);
}

void VZAPP_CarPhysicsOpeation::OnClickRightCharge(int index) {
    moveFlap(rightCharge, onRightCharge, chargeRoateVector3, index);
}

void VZAPP_CarPhysicsOpeation::moveFlap(const vz::Ref<vz::Object>& flap, bool& flag,
                                        vz::Vec3 openRotation, int state) {
    // Any other state returns before the flags change.
    if (state != 0 && state != 1) return;
    const bool open = state == 1;
    flag = open;
    // Must be set before the door call at the end, since slideToState reads it to decide on the
    // half-way stop.
    isLeftCharing = open;
    vz::Object& target = *flap;
    vz::Tweens& tweens = engine().tweens();
    if (!open) {
        tweens.localRotate(target, zeroStartRoateVecYouXiang, DoorCloseTime).ease(DoorClose);
        return;
    }
    tweens.localRotate(target, openRotation, DoorCloseTime).ease(vz::Ease::OutExpo);
    // The open flap is in the sliding door's path: an open left-rear door backs off to half way.
    if (cartype == CARTYPE::SVA && leftRearDoor) OnClickOpenOrCloseCarDoorTranslation(3, 1);
}

// ---- Charging

void VZAPP_CarPhysicsOpeation::findCables() {
    engine().log().info("Chargelines");
    // Only empty references are filled below, so a Chargeline already set by
    // SetChargingStationLevl is kept.
    if (Chargeline && DisChargingline) return;
    vz::Object* lines = engine().find("Chargelines");
    if (!lines) throw vz::MissingReference("no object named Chargelines");
    if (!Chargeline) Chargeline = &lines->child(0);
    if (!DisChargingline) DisChargingline = &lines->child(1);
}

// The right flap is used if the car has one, the left only otherwise. A flap whose z angle is not
// exactly 0 gets no command, whichever value b has; b itself turns into state 1 or 0.
void VZAPP_CarPhysicsOpeation::flapStep(bool b) {
    if (rightCharge) {
        if (rightCharge->localEulerAngles().z == 0) OnClickRightCharge(b);
    } else if (leftCharge->localEulerAngles().z == 0) {
        OnClickLeftCharge(b);
    }
}

// The two arguments are independent: b drives the flap, station and camera, while isOpen only
// drives the glow.
void VZAPP_CarPhysicsOpeation::SetChargingline(bool b, bool isOpen) {
    findCables();
    flapStep(b);
    SetChargingStation(b);
    if (b) VZAPP_CamRigTransitions::Request(engine(), 0, 1, kChargeTurnTime);
    ChargeState(isOpen, ChargelineMat, ChargelineMatColor, kCableGlow);
    ChargeState(isOpen, ChargeBarMat, ChargeBarMatColor, kBarGlow);
}

void VZAPP_CarPhysicsOpeation::SetDisChargingline(bool b, bool isOpen) {
    findCables();
    flapStep(b);
    DisChargingline->setActive(b);
    ChargeState(isOpen, DisCharginglineMat, DisCharginglineMatColor, kCableGlow);
    ChargeState(isOpen, DisChargingBarMat, DisChargingBarMatColor, kBarGlow);
}

void VZAPP_CarPhysicsOpeation::SetCharginglineSpeed(float speed) {
    ChargelineMat->setFloat("_Timescale", speed);
}

// The glow is turned off by setting the colour to black, so the caller must pass the lit colour
// each time.
void VZAPP_CarPhysicsOpeation::ChargeState(bool isOpen, const vz::Ref<vz::Material>& obj,
                                           vz::Color color, const std::string& name) {
    obj->setColor(name, isOpen ? color : vz::Color::black());
}

// Acts on the station last chosen through ChargingLevel and leaves the others as they are.
void VZAPP_CarPhysicsOpeation::SetChargingStation(bool isOpen) {
    vz::checked(ChargingStation, ChargingLevel)->setActive(isOpen);
}

void VZAPP_CarPhysicsOpeation::SetChargingStationLevl(int index) {
    // Hiding all of them first leaves at most the chosen one shown. Index 0 stops here and keeps
    // the previous ChargingLevel and Chargeline.
    parts::setShown(ChargingStation, false);
    if (index == 0) return;
    // Looked up before it is stored, so that a bad index leaves the selection usable; one
    // below the host's number in 64 bits, where the lowest 32-bit number has no underflow.
    vz::Object& station = *vz::checked(ChargingStation, int64_t{index} - 1);
    // Stored as a slot number: index 2 selects slot 1.
    ChargingLevel = index - 1;
    Chargeline = &station;
    station.setActive(true);
}

}  // namespace Vz::vzapp
