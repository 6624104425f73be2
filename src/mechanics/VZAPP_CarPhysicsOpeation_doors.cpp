/*
 * Opens and closes the four doors, as swings or, for the rear doors, as two-phase slides. Each
 * command looks up its row in the door table, which leads to the door's object, open flag and
 * tween handles, so one routine serves every door. The flag is changed before coverStep and
 * BackSeat run, because both read it. Command indices run from 1 to 4, while slots run from 0 to
 * 3.
 */
#include "mechanics/VZAPP_CarPhysicsOpeation.h"

#include "mechanics/PartMotions.h"
#include "platform/abort.h"
#include "platform/engine.h"

namespace Vz::vzapp {

using Self = VZAPP_CarPhysicsOpeation;

namespace {

constexpr float kStateCloseDivisor = 2.5f;

}  // namespace

// One row of the door table: where a command's door index leads.
struct VZAPP_CarPhysicsOpeation::Door {
    int slot;
    bool Self::*flag;
    bool left;
    vz::TweenHandle Self::*motion;  // the swing, or a slide's outward phase
    vz::TweenHandle Self::*second;  // a slide's second phase; null for the front doors
};

// Returns null outside 1 to 4, which callers must check. Index 3 leads to slot 2, the left rear
// door.
const VZAPP_CarPhysicsOpeation::Door* VZAPP_CarPhysicsOpeation::door(int index) {
    static const Door table[] = {
        {0, &Self::leftFrontDoor, true, &Self::LFTweenC, nullptr},
        {1, &Self::rightFrontDoor, false, &Self::RFTweenC, nullptr},
        {2, &Self::leftRearDoor, true, &Self::LBTweenC, &Self::LBTweenC2},
        {3, &Self::rightRearDoor, false, &Self::RBTweenC, &Self::RBTweenC2},
    };
    return index >= 1 && index <= 4 ? &table[index - 1] : nullptr;
}

vz::Vec3 VZAPP_CarPhysicsOpeation::openRotation(const Door& d) const {
    return parts::doorOpenRotation(carDoorsRoateVector3, d.left);
}

// Restores the recorded open rotation first, because openRotation works from carDoorsRoateVector3.
void VZAPP_CarPhysicsOpeation::OnClickOpenOrCloseCarDoor(int index) {
    carDoorsRoateVector3 = carDoorsStartRoateVector3;
    const Door* d = door(index);
    if (!d) return;
    toggleDoor(*d);
    // The seat depends on the left front door alone, and its flag has to be flipped by now.
    if (index == 1) BackSeat();
}

void VZAPP_CarPhysicsOpeation::toggleDoor(const Door& d) {
    bool& flag = this->*d.flag;
    const bool wasOpen = flag;
    flag = !wasOpen;
    parts::swingDoor(engine().tweens(), *vz::checked(carDoors, d.slot), !wasOpen, openRotation(d),
                     zeroStartRoateVec, DoorCloseTime, DoorClose);
    coverStep();
}

void VZAPP_CarPhysicsOpeation::OnClickOpenOrCloseCarDoor(int index, int controlIdnex) {
    carDoorsRoateVector3 = carDoorsStartRoateVector3;
    swingToState(index, controlIdnex);
}

// Control values other than 0 and 1 move no door, but index 1 still runs the seat's step with the
// flag as it stands.
void VZAPP_CarPhysicsOpeation::swingToState(int index, int controlIdnex) {
    const Door* d = door(index);
    if (d && (controlIdnex == 0 || controlIdnex == 1)) {
        const bool open = controlIdnex == 1;
        // A reference to the member, so the tween stored below is the one the next command kills.
        vz::TweenHandle& handle = this->*d->motion;
        handle.Kill();
        this->*d->flag = open;
        vz::Object& target = *vz::checked(carDoors, d->slot);
        vz::Tweens& tweens = engine().tweens();
        vz::Tween swing = open ? tweens.localRotate(target, openRotation(*d), DoorCloseTime)
                               : tweens.localRotate(target, zeroStartRoateVec,
                                                    DoorCloseTime / kStateCloseDivisor);
        handle = swing.ease(vz::Ease::OutExpo);
        coverStep();
    }
    if (index == 1) BackSeat();
}

void VZAPP_CarPhysicsOpeation::OnClickOpenOrCloseCarDoorTranslation(int index, int controlIdnex) {
    const Door* d = door(index);
    // The front doors have no second phase and swing instead; an unknown index takes the same path
    // and is ignored there.
    if (!d || !d->second) {
        swingToState(index, controlIdnex);
        return;
    }
    if (controlIdnex == 0 || controlIdnex == 1) slideToState(*d, controlIdnex == 1);
}

void VZAPP_CarPhysicsOpeation::slideToState(const Door& d, bool open) {
    vz::TweenHandle& outward = this->*d.motion;
    vz::TweenHandle& along = this->*d.second;
    outward.Kill();
    along.Kill();
    this->*d.flag = open;
    vz::Object& target = *vz::checked(carDoors, d.slot);
    vz::Tweens& tweens = engine().tweens();
    const vz::Vec3 m = carDoorsMoveVector3;
    const float time = DoorCloseTime;
    vz::Sequence motion = tweens.sequence();
    // The door first moves out along z, then along x, and closing runs in the reverse order. The z
    // offset is mirrored for right-hand doors.
    if (open) {
        // With a time of 3 seconds a full opening takes 0.9 + 2.1 = 3 seconds. A half opening
        // takes 0.3 + 0.6 = 0.9 seconds and stops at half of m.x.
        const bool half = d.left && isLeftCharing;
        motion
            .append(
                tweens.localMoveAxis(target, 2, d.left ? m.z : -m.z, time * (half ? 0.1f : 0.3f))
                    .ease(vz::Ease::Linear))
            .append(
                tweens
                    .localMoveAxis(target, 0, half ? m.x * 0.5f : m.x, time * (half ? 0.2f : 0.7f))
                    .ease(vz::Ease::OutExpo));
    } else {
        motion
            .append(tweens.localMoveAxis(target, 0, zeroStartRoateVec.x, time * 0.3f)
                        .ease(vz::Ease::OutExpo))
            .append(tweens.localMoveAxis(target, 2, zeroStartRoateVec.z, time * 0.2f)
                        .ease(vz::Ease::Linear));
    }
    // Both handles hold the whole sequence, as the next slide kills both.
    outward = motion;
    along = motion;
    coverStep();
}

void VZAPP_CarPhysicsOpeation::OnCloseAllDoors() {
    if (carDoors.empty() || !carDoors[0]) return;
    // Marking every door open makes each toggle below a closing one, even for a door that was
    // already closed.
    leftFrontDoor = rightFrontDoor = leftRearDoor = rightRearDoor = true;
    for (int index = 1; index <= 4; ++index) toggleDoor(*door(index));
}

// Takes a slot number from 0, hence the + 1; a slot outside 0 to 3 reads as closed.
bool VZAPP_CarPhysicsOpeation::IsDoorOpen(int i) const {
    const Door* d = door(i + 1);
    return d && this->*d->flag;
}

}  // namespace Vz::vzapp
