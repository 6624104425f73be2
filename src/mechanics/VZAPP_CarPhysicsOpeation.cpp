/*
 * Ties the vehicle mechanics to the engine: it registers the scene fields and the operations
 * callable by name, then handles start, each frame and destruction. Start adds a render hook that
 * counts camera renders and asks for further frames while the count is below the requested one.
 * With no request the target is -1, so the hook forces no drawing. Each update spins the wheels,
 * and destruction takes the hook away again.
 */
#include "mechanics/VZAPP_CarPhysicsOpeation.h"

#include "host/VZAPP_APIControl.h"
#include "platform/engine.h"
#include "platform/render_hooks.h"

namespace Vz::vzapp {

using Self = VZAPP_CarPhysicsOpeation;

// The last two operations have overloads, so a cast must pick the version without arguments; the
// bare name would be ambiguous.
VZ_REGISTER(
    VZAPP_CarPhysicsOpeation, "VZAPP_CarPhysicsOpeation", VehicleDoorsBase::describe(t);
    VZ_FIELDS(t, cartype, API, carWrapsNode, carDoorsMoveVector3, WindowR, WindowRotatePow,
              WindowScale, Windowtime, windowScale, motowindowScale, windowOpenpro, OldWindowMove,
              WindowMove, window, moveObjs, MovePosStart, MovePosEnd, MoveRotStart, MoveRotEnd,
              MoveOpenValue, MoveSpeed, trunkLid, trunkLidRoateVector3, Trunkbar, Trunkrotation,
              TrunkrotationMoto, Trunkscale, curve, bonnet, bonnetRoateVector3, left_Sidemirror,
              right_Sidemirror, mirrorRoateVector3, LmirroRotate, RmirroRotate, LmotoMirroRotate,
              RmotoMirroRotate, TopWindowFront, TopWindowBack, Fridge, Fridges, FridgeTarget,
              Rear_HMI, Rear_HMI_Pivot, HMITarget, Pivottarget, RHMITime, leftCharge, rightCharge,
              leftchargeRoateVector3, chargeRoateVector3, zeroStartRoateVecYouXiang, Chargeline,
              DisChargingline, ChargelineMat, ChargeBarMat, DisCharginglineMat, DisChargingBarMat,
              ChargelineMatColor, ChargeBarMatColor, DisCharginglineMatColor,
              DisChargingBarMatColor, ChargingStation, ChargingLevel, AllWheel, baseSpeed,
              moveSpeed, maxSpeed, wheelRotate, KTAPedal, _Ace, _Lux, highModelObjects,
              lowModelObjects, dow_low, dow_high, int_low, int_high, IMG);
    VZ_OPS(t, onWindowStateChanged, onWindowPosChanged, GetState, OnCloseAllDoors, BackSeat,
           OnCloseTrunkLid, OnClickRearviewMirror, OnClickFridge);
    t.op("OnClickTrunkLid", static_cast<void (Self::*)()>(&Self::OnClickTrunkLid))
        .op("OnClickCarTopWindow", static_cast<void (Self::*)()>(&Self::OnClickCarTopWindow)))

// ---- Lifecycle

void VZAPP_CarPhysicsOpeation::start() {
    // A renderer that draws only changed frames keeps drawing until a requested count is reached.
    engine().renderHooks().add(
        *this, [this](vz::Camera& camera) { onPostRender(camera); },
        [this] { return currentframeCount < frameCountCallback; });
    // Both lists get one entry per MovePosStart element, so an index valid there is valid in them
    // too.
    MoveTweeners.assign(MovePosStart.size(), vz::Tween());
    culValue.assign(MovePosStart.size(), 0);
    recordDoorPoses();
}

void VZAPP_CarPhysicsOpeation::update() {
    // Zero skips the wheels altogether; a negative speed still passes.
    if (moveSpeed != 0) ContorlWheels(moveSpeed);
}

void VZAPP_CarPhysicsOpeation::onDestroy() {
    // The hook's callbacks capture this object, so they must not outlive it.
    engine().renderHooks().remove(*this);
}

}  // namespace Vz::vzapp
