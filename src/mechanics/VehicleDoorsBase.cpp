/*
 * Keeps the driver seat and the door covers in step with the four open flags, and answers whether
 * doors are open. Subclasses must update the flags before calling BackSeat or coverStep.
 */
#include "mechanics/VehicleDoorsBase.h"

#include "mechanics/PartMotions.h"
#include "platform/engine.h"
#include "platform/tween.h"

void VehicleDoorsBase::BackSeat() {
    parts::seatStep(engine().tweens(), driverSeat, driverSeatmotopos, leftFrontDoor);
}

bool VehicleDoorsBase::IsDoorOpen() const {
    return leftFrontDoor || rightFrontDoor || leftRearDoor || rightRearDoor;
}

bool VehicleDoorsBase::GetDoorPosition() const {
    return parts::anyDoorTurned(carDoors);
}

void VehicleDoorsBase::recordDoorPoses() {
    // Door commands restore this copy later, so it must be taken before the first of them.
    carDoorsStartRoateVector3 = carDoorsRoateVector3;
    if (driverSeat) driverSeatmotopos = driverSeat->localPosition();
}

void VehicleDoorsBase::coverStep() {
    if (DoorCover.empty()) return;
    parts::hideCoversOfOpenDoors(DoorCover,
                                 {leftFrontDoor, rightFrontDoor, leftRearDoor, rightRearDoor});
    // The flags change before the doors have moved, so the covers are checked again later against
    // the doors themselves.
    DelyCall(
        parts::kCoverRecheckTime, [this] { parts::recheckCovers(DoorCover, carDoors); }, false);
}
