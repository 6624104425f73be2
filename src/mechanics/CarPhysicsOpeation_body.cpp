// Tailgate, bonnet, mirrors, roof sunshade, fridge, rear screen, and the exterior line that
// takes the tailgate with it.
#include "controls/SingleButton.h"
#include "host/APIControl.h"
#include "mechanics/CarPhysicsOpeation.h"
#include "mechanics/PartMotions.h"
#include "platform/engine.h"

namespace {

constexpr float kBonnetTime = 1;
constexpr float kFrontRollTime = 4.5f;
constexpr float kBackRollTime = 13;  // also the roof sunshade's busy lock

}  // namespace

// ---- Tailgate, bonnet, mirrors

void CarPhysicsOpeation::OnClickTrunkLid() {
    // The direction comes from the flag, not from the lid's pose. SetLine relies on this by
    // presetting the flag before it calls here.
    const bool wasOpen = onTrunkLid;
    onTrunkLid = !wasOpen;
    if (wasOpen)
        OnCloseTrunkLid();
    else
        parts::moveTailgate(engine().tweens(), trunkLid, Trunkbar,
                            {trunkLidRoateVector3, Trunkscale, Trunkrotation});
}

// Clears the flag itself because it can also be called directly; on a closed tailgate it just aims
// at the closed pose again.
void CarPhysicsOpeation::OnCloseTrunkLid() {
    onTrunkLid = false;
    parts::moveTailgate(engine().tweens(), trunkLid, Trunkbar,
                        {vz::Vec3::zero(), vz::Vec3::one(), TrunkrotationMoto});
}

void CarPhysicsOpeation::OnClickBonnet() {
    const bool wasOpen = onBonnet;
    onBonnet = !wasOpen;
    engine().tweens().localRotate(*bonnet, wasOpen ? zeroStartRoateVec : bonnetRoateVector3,
                                  kBonnetTime);
}

void CarPhysicsOpeation::OnClickRearviewMirror() {
    parts::toggleMirrorPair(engine().tweens(), onRearviewMirror, left_Sidemirror, right_Sidemirror,
                            mirrorRoateVector3);
}

// ---- Roof sunshade

void CarPhysicsOpeation::OnClickCarTopWindow() {
    // The lock lasts 13 seconds, as long as the slower rear roll, although the front roll is done
    // after 4.5.
    if (Topwindowismoving) return;
    DelyCall(
        kBackRollTime, [this] { Topwindowismoving = false; }, false);
    Topwindowismoving = true;
    // The direction is read from the front roll's actual scale, not from a flag. With the default
    // values a roll at 1 is drawn to 14 and the rear one to 30; at exactly 14 both go back to 1.
    // This needs frontWindowscale.x and targetWindowScale to be equal, so change them together.
    if (TopWindowFront->localScale().x != targetWindowScale)
        scaleRolls(frontWindowscale.x, backWindowscale.x);
    else
        scaleRolls(1, 1);
}

void CarPhysicsOpeation::scaleRolls(float front, float back) {
    vz::Tweens& tweens = engine().tweens();
    tweens.localScaleAxis(*TopWindowFront, 0, front, kFrontRollTime).ease(vz::Ease::Linear);
    tweens.localScaleAxis(*TopWindowBack, 0, back, kBackRollTime).ease(vz::Ease::Linear);
}

void CarPhysicsOpeation::SetKTATopWindowState_inside(bool b) {
    // Takes no busy lock and leaves Topwindowismoving as it is.
    if (!b) parts::drawRoofShade(engine().tweens(), TopWindowFront, TopWindowBack);
}

void CarPhysicsOpeation::SetKTATopWindowState_outside(bool) {}

void CarPhysicsOpeation::TopWindowMove(vz::Object& T, vz::Vec3 target) {
    parts::moveRoofPart(engine().tweens(), T, target);
}

// ---- Fridge and rear screen

void CarPhysicsOpeation::OnClickFridge() {
    if (Fridgmoving) return;
    // The release is timed by the same constant that names the fridge's travel time, so a change
    // there moves both.
    DelyCall(
        parts::kFridgeTime, [this] { Fridgmoving = false; }, false);
    parts::slideFridge(engine().tweens(), *Fridge, Fidgmoto, FridgeTarget);
    Fridgmoving = true;
}

bool CarPhysicsOpeation::OnclickRear_HMI() {
    vz::Object& screen = *Rear_HMI;
    // Deployed is told by the screen's turn, stowed by its position (IsHMIinpos).
    const bool deployed = screen.localRotation() == vz::Quat::euler(HMIRot);
    vz::Tweens& tweens = engine().tweens();
    // The pose was read before any tween started. Partway through a motion the turn does not match
    // HMIRot, so a call then deploys the screen.
    if (deployed) {
        tweens.localMove(screen, Rhmimoto, RHMITime).ease(vz::Ease::Linear);
        tweens.rotate(screen, vz::Vec3::zero(), RHMITime).ease(vz::Ease::Linear);
        tweens.localMove(*Rear_HMI_Pivot, Rhmi_Pivotmoto, RHMITime).ease(vz::Ease::Linear);
    } else {
        tweens.localMove(screen, HMITarget, RHMITime).ease(vz::Ease::Linear);
        tweens.localRotate(screen, HMIRot, RHMITime).ease(vz::Ease::Linear);
        tweens.localMove(*Rear_HMI_Pivot, Pivottarget, RHMITime).ease(vz::Ease::Linear);
    }
    // Tells which motion was started, not that it has finished.
    return !deployed;
}

bool CarPhysicsOpeation::IsHMIinpos() const {
    // An exact comparison with the home recorded at start-up, so a screen still on its way does
    // not count as stowed.
    return parts::exactlyAt(*Rear_HMI, Rhmimoto);
}

// ---- Exterior line

void CarPhysicsOpeation::SetLine(const std::string& str) {
    // Turning the line on: old is false, linestate becomes true and onTrunkLid false, so the final
    // toggle opens the tailgate. Turning it off presets onTrunkLid to true and the toggle closes
    // it. A tailgate moved separately is thereby brought back in step with the line.
    const bool old = linestate;
    linestate = !old;
    // The tailgate toggle below then opens it with the line and closes it without.
    onTrunkLid = old;
    const bool on = linestate;
    Line->setActive(on);
    LineUI->sprite = on ? Lineon : Linenormal;
    LineBtn->Stemp = on ? Lineon : Linenormal;
    LineIMG->sprite = on ? LineoffText : LineOnText;
    // The prefix is joined without a separator, so "A" gives "A_ex_top_Line_open". The report goes
    // out before the tailgate is set in motion.
    API->CallJs(str + (on ? "_ex_top_Line_open" : "_ex_top_Line_close"));
    OnClickTrunkLid();
}
