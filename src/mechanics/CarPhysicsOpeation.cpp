/*
 * Registers the mechanics' fields and operations, records the rest positions of the movable parts
 * at start-up, and gives the other methods checked access to the animator parts. The recorded
 * positions are what later stowing moves return to, so they have to be taken before anything has
 * moved.
 */
#include "mechanics/CarPhysicsOpeation.h"

#include "controls/SingleButton.h"
#include "host/APIControl.h"
#include "mechanics/AnimationControl.h"
#include "platform/abort.h"

using Self = CarPhysicsOpeation;

VZ_REGISTER(
    CarPhysicsOpeation, "CarPhysicsOpeation", VehicleDoorsBase::describe(t);
    VZ_FIELDS(t, API, motoRoationVector3, leftCharge, rightCharge, chargeRoateVector3, WindowR,
              WindowRotatePow, WindowScale, Windowtime, window, trunkLid, trunkLidRoateVector3,
              Trunkbar, Trunkrotation, TrunkrotationMoto, Trunkscale, bonnet, bonnetRoateVector3,
              left_Sidemirror, right_Sidemirror, mirrorRoateVector3, TopWindowFront, TopWindowBack,
              frontWindowscale, backWindowscale, targetWindowScale, Fridge, FridgeTarget, Rear_HMI,
              Rear_HMI_Pivot, HMITarget, Pivottarget, HMIRot, RHMITime, KTAPedal, Line, Linenormal,
              Lineon, LineoffText, LineOnText, LineUI, LineIMG, LineBtn, carLux, carAce, carEco,
              RightTex, RightMat, RightTex_Lux, RightTex_Ace, rearSeat, rearSeatRotate, FrontSeats,
              FrontBackrest, Footdrag, Footdrag_1, Footdrag_2, BackSeats);
    VZ_OPS(t, onWindowStateChanged, onWindowPosChanged, OnCloseAllDoors, BackSeat,
           OnClickLeftCharge, OnClickRightCharge, OnClickTrunkLid, OnCloseTrunkLid, OnClickBonnet,
           OnClickRearviewMirror, OnClickCarTopWindow, OnClickFridge, DoRearSeats, DoFrontSeats))

void CarPhysicsOpeation::start() {
    recordDoorPoses();
    // Each part is optional here: without it the scene still starts and its home stays at the
    // default value.
    if (Fridge) Fidgmoto = Fridge->localPosition();
    if (Rear_HMI) Rhmimoto = Rear_HMI->localPosition();
    if (Rear_HMI_Pivot) Rhmi_Pivotmoto = Rear_HMI_Pivot->localPosition();
}

// Callers get a usable reference or an exception naming the unset link. API is tested first
// because the second test reads through it.
AnimationControl& CarPhysicsOpeation::animator() const {
    if (!API) throw vz::MissingReference("API is unset");
    if (!API->AC) throw vz::MissingReference("APIControl.AC is unset");
    return *API->AC;
}
