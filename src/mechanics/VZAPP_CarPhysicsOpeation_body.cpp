/*
 * Moves the tailgate, bonnet, mirrors, roof shades, fridge and rear screen by handing tweens to
 * the engine and returning while they still run. The state flags therefore record what was last
 * asked for, not whether the part has arrived. The roof's click commands and the fridge drop a
 * command that comes during a move, using a flag that a delayed call clears. The percentage
 * tailgate and the mirrors instead kill the running tween and start from wherever the part is.
 */
#include "mechanics/VZAPP_CarPhysicsOpeation.h"

#include "mechanics/PartMotions.h"
#include "platform/abort.h"
#include "platform/animator.h"
#include "platform/engine.h"

namespace Vz::vzapp {

namespace {

constexpr float kTrunkTime = 5;      // seconds
constexpr float kTrunkSlowTime = 8;  // seconds, for percentages below kTrunkSlowBelow
constexpr float kTrunkSlowBelow = 20;
constexpr float kBonnetTime = 1;
constexpr float kMirrorFoldTime = 4;
constexpr float kRollTime = 5;
using parts::kBackRollDrawn;
using parts::kFrontRollDrawn;

}  // namespace

// ---- Tailgate

void VZAPP_CarPhysicsOpeation::OnClickTrunkLid() {
    const bool wasOpen = onTrunkLid;
    onTrunkLid = !wasOpen;
    if (wasOpen)
        moveTrunk({zeroStartRoateVec, vz::Vec3::one(), TrunkrotationMoto});
    else
        moveTrunk({trunkLidRoateVector3, Trunkscale, Trunkrotation});
}

// Sends the closed pose whatever the flag said, so unlike the toggle it can be repeated without
// reopening the lid.
void VZAPP_CarPhysicsOpeation::OnCloseTrunkLid() {
    onTrunkLid = false;
    moveTrunk({zeroStartRoateVec, vz::Vec3::one(), TrunkrotationMoto});
}

void VZAPP_CarPhysicsOpeation::moveTrunk(const parts::TailgatePose& pose) {
    parts::moveTailgate(engine().tweens(), trunkLid, Trunkbar, pose);
}

// Takes a percentage. The five handles are killed first, because an earlier move would otherwise
// go on writing the same rotations and scales as the new one.
void VZAPP_CarPhysicsOpeation::OnClickTrunkLid(float index) {
    for (vz::Tween* handle : {&TtrunkLid, &TtrunkLid1, &TtrunkLid2, &TtrunkLid3, &TtrunkLid4})
        handle->Kill();
    // An index of 30 gives t = 0.3, so the lid turns 30% of the way from closed to open in 5
    // seconds; an index of 10 takes 8 seconds.
    const float t = index / 100;
    const float time = index < kTrunkSlowBelow ? kTrunkSlowTime : kTrunkTime;
    vz::Tweens& tweens = engine().tweens();
    const vz::Vec3 closed = zeroStartRoateVec;
    TtrunkLid = tweens.localRotate(*trunkLid,
                                   closed + (trunkLidRoateVector3 - closed) * vz::clamp01(t), time);
    // The bars follow the curve's value at t while the lid follows t itself. Only the scale clamps
    // that value; the rotation below receives it as the curve gives it.
    const float c = curve.evaluate(t);
    const vz::Vec3 scale = vz::Vec3::one() + (Trunkscale - vz::Vec3::one()) * vz::clamp01(c);
    TtrunkLid1 = tweens.localScale(*vz::checked(Trunkbar, 0), scale, time);
    TtrunkLid3 = tweens.localScale(*vz::checked(Trunkbar, 1), scale, time);
    const vz::Quat q =
        vz::nlerp(vz::Quat::euler(TrunkrotationMoto), vz::Quat::euler(Trunkrotation), c);
    TtrunkLid2 = tweens.localRotateQuat(*Trunkbar[0], q, time);
    TtrunkLid4 = tweens.localRotateQuat(*Trunkbar[1], q, time);
}

// ---- Bonnet and mirrors

void VZAPP_CarPhysicsOpeation::OnClickBonnet(int state) {
    // A state other than 0 or 1 keeps the flag and only sends the current pose again. An Animator
    // on the bonnet takes over the motion, and the tween is the fallback.
    if (state == 0 || state == 1) onBonnet = state == 1;
    vz::Object& target = *bonnet;
    if (auto* animator = target.getComponent<vz::Animator>()) {
        animator->SetBool("open", onBonnet);
        return;
    }
    engine().tweens().localRotate(target, onBonnet ? bonnetRoateVector3 : zeroStartRoateVec,
                                  kBonnetTime);
}

// Returns a reference, so that the caller's Kill and assignment reach the member and not a copy.
vz::Tween& VZAPP_CarPhysicsOpeation::mirrorTween(bool isLeft) {
    return isLeft ? left_SidemirrorT : right_SidemirrorT;
}

vz::Object& VZAPP_CarPhysicsOpeation::mirror(bool isLeft) const {
    return isLeft ? *left_Sidemirror : *right_Sidemirror;
}

// Index 1 unfolds and 0 folds; other values leave a running move alone.
void VZAPP_CarPhysicsOpeation::OnMirrorFold(int index, bool isLeft) {
    if (index != 0 && index != 1) return;
    vz::Tween& handle = mirrorTween(isLeft);
    handle.Kill();
    const vz::Vec3 unfolded = isLeft ? LmotoMirroRotate : RmotoMirroRotate;
    const vz::Vec3 folded = isLeft ? LmirroRotate : RmirroRotate;
    handle = engine().tweens().localRotate(mirror(isLeft), index == 1 ? unfolded : folded,
                                           kMirrorFoldTime);
}

void VZAPP_CarPhysicsOpeation::OnClickRearviewMirror() {
    parts::toggleMirrorPair(engine().tweens(), onRearviewMirror, left_Sidemirror, right_Sidemirror,
                            mirrorRoateVector3);
}

// ---- Roof sunshade

bool VZAPP_CarPhysicsOpeation::lockTopWindow() {
    // Callers must stop on false: the command is dropped, not queued. The lock lasts kRollTime,
    // the same time the callers give their tweens.
    if (Topwindowismoving) return false;
    DelyCall(
        kRollTime, [this] { Topwindowismoving = false; }, false);
    // Raised only once its release is scheduled, so an exception from DelyCall cannot leave the
    // roof locked.
    Topwindowismoving = true;
    return true;
}

void VZAPP_CarPhysicsOpeation::scaleRolls(float front, float back, float duration) {
    engine().tweens().localScaleAxis(*TopWindowFront, 0, front, duration);
    engine().tweens().localScaleAxis(*TopWindowBack, 0, back, duration);
}

void VZAPP_CarPhysicsOpeation::OnClickCarTopWindow(float index) {
    if (!lockTopWindow()) return;
    // At 0 both rolls get their drawn scale and at 100 they get scale 1; 50 lands midway between
    // the two.
    const float p = vz::clamp01(index / 100);
    scaleRolls(kFrontRollDrawn - (kFrontRollDrawn - 1) * p,
               kBackRollDrawn - (kBackRollDrawn - 1) * p, kRollTime);
}

void VZAPP_CarPhysicsOpeation::OnClickCarTopWindow() {
    if (!lockTopWindow()) return;
    // An exact comparison: a shade left partly drawn by the percentage command does not match, so
    // the next click draws it fully before another can roll it up.
    if (TopWindowFront->localScale().x == kFrontRollDrawn)
        scaleRolls(1, 1, kRollTime);
    else
        scaleRolls(kFrontRollDrawn, kBackRollDrawn, kRollTime);
}

// Only false does anything, and it does not go through lockTopWindow.
void VZAPP_CarPhysicsOpeation::SetKTATopWindowState_inside(bool b) {
    if (!b) parts::drawRoofShade(engine().tweens(), TopWindowFront, TopWindowBack);
}

void VZAPP_CarPhysicsOpeation::SetKTATopWindowState_outside(bool) {}

void VZAPP_CarPhysicsOpeation::TopWindowMove(vz::Object& T, vz::Vec3 target) {
    parts::moveRoofPart(engine().tweens(), T, target);
}

// ---- Fridge and rear screen

void VZAPP_CarPhysicsOpeation::OnClickFridge() {
    // A click within kFridgeTime of an accepted one is ignored.
    if (Fridgmoving) return;
    DelyCall(
        parts::kFridgeTime, [this] { Fridgmoving = false; }, false);
    parts::slideFridge(engine().tweens(), *Fridge, Fidgmoto, FridgeTarget);
    Fridgmoving = true;
}

// A type that matches no slot, such as -1, hides every fridge.
void VZAPP_CarPhysicsOpeation::SetFridgeType(int type) {
    for (size_t i = 0; i < Fridges.size(); ++i) Fridges[i]->setActive(int(i) == type);
}

bool VZAPP_CarPhysicsOpeation::OnclickRear_HMI() {
    vz::Object& screen = *Rear_HMI;
    // The direction comes from the screen's position, not a flag: exactly at Rhmimoto it deploys,
    // anywhere else, even halfway, it returns. The result is true when deploying.
    const bool deploy = screen.localPosition() == Rhmimoto;
    vz::Tweens& tweens = engine().tweens();
    tweens.localMove(screen, deploy ? HMITarget : Rhmimoto, RHMITime);
    tweens.rotate(screen, deploy ? HMIRot : vz::Vec3::zero(), RHMITime);
    tweens.localMove(*Rear_HMI_Pivot, deploy ? Pivottarget : Rhmi_Pivotmoto, RHMITime);
    return deploy;
}

bool VZAPP_CarPhysicsOpeation::IsHMIinpos() const {
    return parts::exactlyAt(*Rear_HMI, Rhmimoto);
}

}  // namespace Vz::vzapp
