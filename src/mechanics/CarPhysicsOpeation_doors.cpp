// Doors and the charge and fuel flaps, which swing like doors, with the door covers and the
// driver seat's step.
#include "mechanics/AnimationControl.h"
#include "mechanics/CarPhysicsOpeation.h"
#include "mechanics/PartMotions.h"
#include "platform/abort.h"
#include "platform/engine.h"

using Self = CarPhysicsOpeation;

// One row of the door table: where a command's door index leads.
struct CarPhysicsOpeation::Door {
    int slot;
    bool Self::*flag;
    bool left;
};

const CarPhysicsOpeation::Door* CarPhysicsOpeation::door(int index) {
    static const Door table[] = {
        {0, &Self::leftFrontDoor, true},
        {1, &Self::rightFrontDoor, false},
        {2, &Self::leftRearDoor, true},
        {3, &Self::rightRearDoor, false},
    };
    return index >= 1 && index <= 4 ? &table[index - 1] : nullptr;
}

void CarPhysicsOpeation::OnClickOpenOrCloseCarDoor(int index) {
    carDoorsRoateVector3 = carDoorsStartRoateVector3;
    const Door* d = door(index);
    if (!d) return;
    toggleSwing(vz::checked(carDoors, d->slot), this->*d->flag, d->left, carDoorsRoateVector3);
    if (index == 1) BackSeat();
}

void CarPhysicsOpeation::toggleSwing(const vz::Ref<vz::Object>& part, bool& flag, bool left,
                                     vz::Vec3 openBase) {
    const bool wasOpen = flag;
    flag = !wasOpen;
    // The handles come up before a closed door or flap starts to open.
    if (!wasOpen) animator().DoHandle("up");
    parts::swingDoor(engine().tweens(), *part, !wasOpen, parts::doorOpenRotation(openBase, left),
                     motoRoationVector3, DoorCloseTime, DoorClose);
    coverStep();
}

void CarPhysicsOpeation::OnCloseAllDoors() {
    if (carDoors.empty() || !carDoors[0]) return;
    // Every door counts as open, so each toggle closes it and none calls the handles.
    leftFrontDoor = rightFrontDoor = leftRearDoor = rightRearDoor = true;
    for (int index = 1; index <= 4; ++index) {
        const Door& d = *door(index);
        toggleSwing(vz::checked(carDoors, d.slot), this->*d.flag, d.left, carDoorsRoateVector3);
    }
}

void CarPhysicsOpeation::OnClickLeftCharge() {
    toggleSwing(leftCharge, onLeftCharge, true, chargeRoateVector3);
}

void CarPhysicsOpeation::OnClickRightCharge() {
    toggleSwing(rightCharge, onRightCharge, false, chargeRoateVector3);
}

bool CarPhysicsOpeation::IsDoorOpen(int i) const {
    const Door* d = door(i + 1);
    return d && this->*d->flag;
}
