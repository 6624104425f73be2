#include "mechanics/VZAPP_CarPhysicsOpeation.h"

#include <cmath>
#include <string>

#include "base/VZNativeCaller.h"
#include "camera/VZAPP_CamRigTransitions.h"
#include "host/VZAPP_APIControl.h"
#include "mechanics/PartMotions.h"
#include "platform/abort.h"
#include "platform/animator.h"
#include "platform/display.h"
#include "platform/engine.h"
#include "platform/parse.h"

namespace Vz::vzapp {

using Self = VZAPP_CarPhysicsOpeation;

VZ_REGISTER(
    VZAPP_CarPhysicsOpeation, "VZAPP_CarPhysicsOpeation", CarBase::describe(t);
    VZ_FIELDS(t, cartype, API, carWrapsNode, carDoors, DoorCover, DoorClose, DoorCloseTime,
              carDoorsRoateVector3, carDoorsMoveVector3, driverSeat, WindowR, WindowRotatePow,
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

// One row of the door table: where a command's door index leads.
struct VZAPP_CarPhysicsOpeation::Door {
    int slot;
    bool Self::*flag;
    bool left;
    vz::TweenHandle Self::*motion;  // the swing, or a slide's outward phase
    vz::TweenHandle Self::*second;  // a slide's second phase; null for the front doors
};

namespace {

constexpr float kStateCloseDivisor = 2.5f;
constexpr float kWindowShrinkFrom = 0.75f;  // moves beyond this fraction shrink the glass
constexpr float kTrunkTime = 5;             // seconds
constexpr float kTrunkSlowTime = 8;         // seconds, for percentages below kTrunkSlowBelow
constexpr float kTrunkSlowBelow = 20;
constexpr float kBonnetTime = 1;
constexpr float kMirrorFoldTime = 4;
constexpr float kRollTime = 5;
using parts::kBackRollDrawn;
using parts::kFrontRollDrawn;
constexpr float kChargeTurnTime = 1;
constexpr float kBackgroundWidth = 1135;  // pixels of the scene's background image
constexpr float kBackgroundHeight = 3248;
constexpr const char* kCableGlow = "_Emission";
constexpr const char* kBarGlow = "_Emmision1";  // the scene's shaders spell it so

// Normalised linear interpolation along the shorter arc, t clamped to [0, 1].
vz::Quat nlerp(vz::Quat a, vz::Quat b, float t) {
    t = vz::clamp01(t);
    const float sign = vz::dot(a, b) < 0 ? -1.0f : 1.0f;
    const float s = 1 - t;
    const float k = t * sign;
    return vz::Quat{a.x * s + b.x * k, a.y * s + b.y * k, a.z * s + b.z * k, a.w * s + b.w * k}
        .normalized();
}

}  // namespace

// ---- Lifecycle

void VZAPP_CarPhysicsOpeation::start() {
    engine().renderHooks().add(*this, [this](vz::Camera& camera) { onPostRender(camera); });
    MoveTweeners.assign(MovePosStart.size(), vz::Tween());
    culValue.assign(MovePosStart.size(), 0);
    carDoorsStartRoateVector3 = carDoorsRoateVector3;
    if (driverSeat) driverSeatmotopos = driverSeat->localPosition();
}

void VZAPP_CarPhysicsOpeation::update() {
    if (moveSpeed != 0) ContorlWheels(moveSpeed);
}

void VZAPP_CarPhysicsOpeation::onDestroy() {
    engine().renderHooks().remove(*this);
}

// ---- Doors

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

void VZAPP_CarPhysicsOpeation::OnClickOpenOrCloseCarDoor(int index) {
    carDoorsRoateVector3 = carDoorsStartRoateVector3;
    const Door* d = door(index);
    if (!d) return;
    toggleDoor(*d);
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

void VZAPP_CarPhysicsOpeation::swingToState(int index, int controlIdnex) {
    const Door* d = door(index);
    if (d && (controlIdnex == 0 || controlIdnex == 1)) {
        const bool open = controlIdnex == 1;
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
    if (open) {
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
    outward = motion;
    along = motion;
    coverStep();
}

void VZAPP_CarPhysicsOpeation::OnCloseAllDoors() {
    if (carDoors.empty() || !carDoors[0]) return;
    leftFrontDoor = rightFrontDoor = leftRearDoor = rightRearDoor = true;
    for (int index = 1; index <= 4; ++index) toggleDoor(*door(index));
}

void VZAPP_CarPhysicsOpeation::coverStep() {
    if (DoorCover.empty()) return;
    parts::hideCoversOfOpenDoors(DoorCover,
                                 {leftFrontDoor, rightFrontDoor, leftRearDoor, rightRearDoor});
    DelyCall(
        parts::kCoverRecheckTime, [this] { parts::recheckCovers(DoorCover, carDoors); }, false);
}

void VZAPP_CarPhysicsOpeation::BackSeat() {
    parts::seatStep(engine().tweens(), driverSeat, driverSeatmotopos, leftFrontDoor);
}

bool VZAPP_CarPhysicsOpeation::IsDoorOpen() const {
    return leftFrontDoor || rightFrontDoor || leftRearDoor || rightRearDoor;
}

bool VZAPP_CarPhysicsOpeation::IsDoorOpen(int i) const {
    const Door* d = door(i + 1);
    return d && this->*d->flag;
}

bool VZAPP_CarPhysicsOpeation::GetDoorPosition() const {
    return parts::anyDoorTurned(carDoors);
}

// ---- Windows

bool* VZAPP_CarPhysicsOpeation::windowFlag(int i) {
    switch (i) {
        case 1:
            return &WindowFL;
        case 2:
            return &WindowFR;
        case 3:
            return &WindowBL;
        case 4:
            return &WindowBR;
        default:
            return nullptr;
    }
}

void VZAPP_CarPhysicsOpeation::OnClickWindowRotation(int i) {
    bool* flag = windowFlag(i);
    if (!flag) return;
    parts::toggleWindow(engine().tweens(), *flag, vz::checked(WindowR, i - 1).get(),
                        WindowRotatePow, WindowScale, Windowtime);
}

void VZAPP_CarPhysicsOpeation::OnClickWindowRotation(int i, float index) {
    static vz::Tween Self::*const handles[] = {&Self::TWindowRotation0, &Self::TWindowRotation1,
                                               &Self::TWindowRotation2, &Self::TWindowRotation3,
                                               &Self::TWindowRotation4, &Self::TWindowRotation5};
    if (i < 1 || i > 6) return;
    const int k = i - 1;
    const float p = index / 100;
    if (lastProgress[k] == p) return;
    vz::Tween& handle = this->*handles[k];
    handle.Kill();
    if (vz::Object* w = vz::checked(WindowR, k).get()) handle = moveWindow(*w, k, p);
    lastProgress[k] = p;
}

vz::Tween VZAPP_CarPhysicsOpeation::moveWindow(vz::Object& w, int k, float p) {
    vz::Tweens& tweens = engine().tweens();
    const bool keepScale = windowScale == vz::Vec3::zero();
    const float time = Windowtime * 3;
    const vz::Vec3 from = vz::checked(OldWindowMove, k);
    const vz::Vec3 span = vz::checked(WindowMove, k) - from;
    float fraction = vz::clamp01(p);
    if (p > kWindowShrinkFrom && !keepScale) {
        tweens.localScale(w, windowScale, time);
        fraction = vz::clamp01(p - windowOpenpro);
    } else if (!keepScale) {
        tweens.localScale(w, motowindowScale, time);
    }
    return tweens.localMove(w, from + span * fraction, time);
}

void VZAPP_CarPhysicsOpeation::onWindowStateChanged(const std::string& state) {
    parts::placePanesFromState(window, state);
}

void VZAPP_CarPhysicsOpeation::onWindowPosChanged(const std::string& position) {
    parts::placePanesFromPosition(window, position);
    parts::reportWindowPosition(position);
}

void VZAPP_CarPhysicsOpeation::GetState(const std::string&) {}

// ---- Sunshades

void VZAPP_CarPhysicsOpeation::SetMoveAnim(float endValue, int dex, float) {
    const float start = vz::checked(MoveOpenValue, dex);
    vz::checked(culValue, dex) = start;
    costTime = std::fabs(endValue - start) / vz::checked(MoveSpeed, dex);
    vz::Tween& handle = vz::checked(MoveTweeners, dex);
    handle.Kill();
    // Through a handle, so that a tween outliving this component ends instead of reaching it.
    vz::Ref<Self> self(this);
    handle =
        engine()
            .tweens()
            .value(
                object(), [self, dex] { return vz::checked(self->culValue, dex); },
                [self, dex](float v) { vz::checked(self->culValue, dex) = v; }, endValue, costTime)
            .onUpdate(
                [self, dex] { self->sunshadePose(dex, vz::checked(self->culValue, dex) / 100); });
}

void VZAPP_CarPhysicsOpeation::sunshadePose(int dex, float v) {
    const vz::Vec3 pos = vz::checked(MovePosStart, dex);
    const vz::Vec3 rot = vz::checked(MoveRotStart, dex);
    nowPos = pos + (vz::checked(MovePosEnd, dex) - pos) * v;
    nowRot = rot + (vz::checked(MoveRotEnd, dex) - rot) * v;
    vz::Object& shade = *vz::checked(moveObjs, dex);
    shade.setLocalPosition(nowPos);
    shade.setLocalEulerAngles(nowRot);
    vz::checked(MoveOpenValue, dex) = std::trunc(v * 100);
}

// ---- Tailgate

void VZAPP_CarPhysicsOpeation::OnClickTrunkLid() {
    const bool wasOpen = onTrunkLid;
    onTrunkLid = !wasOpen;
    if (wasOpen)
        moveTrunk({zeroStartRoateVec, vz::Vec3::one(), TrunkrotationMoto});
    else
        moveTrunk({trunkLidRoateVector3, Trunkscale, Trunkrotation});
}

void VZAPP_CarPhysicsOpeation::OnCloseTrunkLid() {
    onTrunkLid = false;
    moveTrunk({zeroStartRoateVec, vz::Vec3::one(), TrunkrotationMoto});
}

void VZAPP_CarPhysicsOpeation::moveTrunk(const parts::TailgatePose& pose) {
    parts::moveTailgate(engine().tweens(), trunkLid, Trunkbar, pose);
}

void VZAPP_CarPhysicsOpeation::OnClickTrunkLid(float index) {
    for (vz::Tween* handle : {&TtrunkLid, &TtrunkLid1, &TtrunkLid2, &TtrunkLid3, &TtrunkLid4})
        handle->Kill();
    const float t = index / 100;
    const float time = index < kTrunkSlowBelow ? kTrunkSlowTime : kTrunkTime;
    vz::Tweens& tweens = engine().tweens();
    const vz::Vec3 closed = zeroStartRoateVec;
    TtrunkLid = tweens.localRotate(*trunkLid,
                                   closed + (trunkLidRoateVector3 - closed) * vz::clamp01(t), time);
    const float c = curve.evaluate(t);
    const vz::Vec3 scale = vz::Vec3::one() + (Trunkscale - vz::Vec3::one()) * vz::clamp01(c);
    TtrunkLid1 = tweens.localScale(*vz::checked(Trunkbar, 0), scale, time);
    TtrunkLid3 = tweens.localScale(*vz::checked(Trunkbar, 1), scale, time);
    const vz::Quat q = nlerp(vz::Quat::euler(TrunkrotationMoto), vz::Quat::euler(Trunkrotation), c);
    TtrunkLid2 = tweens.localRotateQuat(*Trunkbar[0], q, time);
    TtrunkLid4 = tweens.localRotateQuat(*Trunkbar[1], q, time);
}

// ---- Bonnet and mirrors

void VZAPP_CarPhysicsOpeation::OnClickBonnet(int state) {
    if (state == 0 || state == 1) onBonnet = state == 1;
    vz::Object& target = *bonnet;
    if (auto* animator = target.getComponent<vz::Animator>()) {
        animator->SetBool("open", onBonnet);
        return;
    }
    engine().tweens().localRotate(target, onBonnet ? bonnetRoateVector3 : zeroStartRoateVec,
                                  kBonnetTime);
}

vz::Tween& VZAPP_CarPhysicsOpeation::mirrorTween(bool isLeft) {
    return isLeft ? left_SidemirrorT : right_SidemirrorT;
}

vz::Object& VZAPP_CarPhysicsOpeation::mirror(bool isLeft) const {
    return isLeft ? *left_Sidemirror : *right_Sidemirror;
}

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
    if (Topwindowismoving) return false;
    DelyCall(
        kRollTime, [this] { Topwindowismoving = false; }, false);
    Topwindowismoving = true;
    return true;
}

void VZAPP_CarPhysicsOpeation::scaleRolls(float front, float back, float duration) {
    engine().tweens().localScaleAxis(*TopWindowFront, 0, front, duration);
    engine().tweens().localScaleAxis(*TopWindowBack, 0, back, duration);
}

void VZAPP_CarPhysicsOpeation::OnClickCarTopWindow(float index) {
    if (!lockTopWindow()) return;
    const float p = vz::clamp01(index / 100);
    scaleRolls(kFrontRollDrawn - (kFrontRollDrawn - 1) * p,
               kBackRollDrawn - (kBackRollDrawn - 1) * p, kRollTime);
}

void VZAPP_CarPhysicsOpeation::OnClickCarTopWindow() {
    if (!lockTopWindow()) return;
    if (TopWindowFront->localScale().x == kFrontRollDrawn)
        scaleRolls(1, 1, kRollTime);
    else
        scaleRolls(kFrontRollDrawn, kBackRollDrawn, kRollTime);
}

void VZAPP_CarPhysicsOpeation::SetKTATopWindowState_inside(bool b) {
    if (!b) parts::drawRoofShade(engine().tweens(), TopWindowFront, TopWindowBack);
}

void VZAPP_CarPhysicsOpeation::SetKTATopWindowState_outside(bool) {}

void VZAPP_CarPhysicsOpeation::TopWindowMove(vz::Object& T, vz::Vec3 target) {
    parts::moveRoofPart(engine().tweens(), T, target);
}

// ---- Fridge and rear screen

void VZAPP_CarPhysicsOpeation::OnClickFridge() {
    if (Fridgmoving) return;
    DelyCall(
        parts::kFridgeTime, [this] { Fridgmoving = false; }, false);
    parts::slideFridge(engine().tweens(), *Fridge, Fidgmoto, FridgeTarget);
    Fridgmoving = true;
}

void VZAPP_CarPhysicsOpeation::SetFridgeType(int type) {
    for (size_t i = 0; i < Fridges.size(); ++i) Fridges[i]->setActive(int(i) == type);
}

bool VZAPP_CarPhysicsOpeation::OnclickRear_HMI() {
    vz::Object& screen = *Rear_HMI;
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

// ---- Charge and fuel flaps

void VZAPP_CarPhysicsOpeation::OnClickLeftCharge(int index) {
    moveFlap(leftCharge, onLeftCharge, leftchargeRoateVector3, index);
}

void VZAPP_CarPhysicsOpeation::OnClickRightCharge(int index) {
    moveFlap(rightCharge, onRightCharge, chargeRoateVector3, index);
}

void VZAPP_CarPhysicsOpeation::moveFlap(const vz::Ref<vz::Object>& flap, bool& flag,
                                        vz::Vec3 openRotation, int state) {
    if (state != 0 && state != 1) return;
    const bool open = state == 1;
    flag = open;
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
    if (Chargeline && DisChargingline) return;
    vz::Object* lines = engine().find("Chargelines");
    if (!lines) throw vz::MissingReference("no object named Chargelines");
    if (!Chargeline) Chargeline = &lines->child(0);
    if (!DisChargingline) DisChargingline = &lines->child(1);
}

void VZAPP_CarPhysicsOpeation::flapStep(bool b) {
    if (rightCharge) {
        if (rightCharge->localEulerAngles().z == 0) OnClickRightCharge(b);
    } else if (leftCharge->localEulerAngles().z == 0) {
        OnClickLeftCharge(b);
    }
}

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

void VZAPP_CarPhysicsOpeation::ChargeState(bool isOpen, const vz::Ref<vz::Material>& obj,
                                           vz::Color color, const std::string& name) {
    obj->setColor(name, isOpen ? color : vz::Color::black());
}

void VZAPP_CarPhysicsOpeation::SetChargingStation(bool isOpen) {
    vz::checked(ChargingStation, ChargingLevel)->setActive(isOpen);
}

void VZAPP_CarPhysicsOpeation::SetChargingStationLevl(int index) {
    parts::setShown(ChargingStation, false);
    if (index == 0) return;
    // Looked up before it is stored, so that a bad index leaves the selection usable.
    vz::Object& station = *vz::checked(ChargingStation, index - 1);
    ChargingLevel = index - 1;
    Chargeline = &station;
    station.setActive(true);
}

// ---- Wheels

void VZAPP_CarPhysicsOpeation::ContorlWheels(float speed) {
    const float s = vz::clamp01(speed) * maxSpeed;
    const vz::Vec3 r = wheelRotate;
    const float step = s * engine().time().deltaTime * baseSpeed;
    if (r.x != 0) {
        rotateWheels({step * r.x, r.y, r.z}, false);
    } else if (r.y != 0) {
        rotateWheels({r.x, step * r.y, r.z}, false);
    } else if (r.z != 0) {
        if (!vz::checked(AllWheel, 0) || !vz::checked(AllWheel, 1)) API->SetLog("轮胎丢失");
        rotateWheels({r.x, r.y, step * r.z}, true);
    }
}

void VZAPP_CarPhysicsOpeation::rotateWheels(vz::Vec3 euler, bool shownOnly) {
    for (const vz::Ref<vz::Object>& ref : AllWheel) {
        vz::Object& wheel = *ref;
        if (!shownOnly || wheel.activeSelf()) wheel.rotate(euler);
    }
}

// ---- Pedals, model variants, background

void VZAPP_CarPhysicsOpeation::SetKTAPedalActive(bool b) {
    parts::setShown(KTAPedal, b);
}

void VZAPP_CarPhysicsOpeation::ChangeHighModel(int modelStyle) {
    if (modelStyle < 0 || modelStyle > 3) return;
    const bool high = modelStyle % 2 == 1;
    parts::setShown(highModelObjects, high);
    parts::setShown(lowModelObjects, !high);
    const Objects* groups[] = {&dow_low, &dow_high, &int_low, &int_high};
    for (int i = 0; i < 4; ++i) parts::setShown(*groups[i], i == modelStyle);
}

void VZAPP_CarPhysicsOpeation::ChangeLuxOrAce(float isShow) {
    if (!_Ace || !_Lux) return;
    _Ace->setActive(isShow == 0);
    _Lux->setActive(isShow == 1);
}

vz::Object& VZAPP_CarPhysicsOpeation::backgroundImage() const {
    return IMG->object();
}

void VZAPP_CarPhysicsOpeation::SetBackGroundIMGPos(float movePos) {
    const vz::Display& display = engine().display();
    const float fit = display.width() / kBackgroundWidth;
    vz::Object& image = backgroundImage();
    image.setLocalScale({fit, fit, 1});
    const vz::Vec3 p = image.localPosition();
    image.setLocalPosition({p.x, display.height() * 0.5f + movePos, p.z});
}

void VZAPP_CarPhysicsOpeation::SetBackGroundIMG(float pos) {
    const float a = (kBackgroundHeight - engine().display().height()) * 0.5f;
    const float c = vz::clamp01(pos * 0.01f);
    backgroundImage().setLocalPosition({0, a + c * (-2 * a), 0});
}

void VZAPP_CarPhysicsOpeation::SetMainCameraRenderCountCallback(int count) {
    engine().log().info("setMainCameraRenderCountCallback count:" + std::to_string(count) +
                        ",frameCount:" + std::to_string(currentframeCount));
    currentframeCount = 0;
    frameCountCallback = count;
}

void VZAPP_CarPhysicsOpeation::onPostRender(vz::Camera& camera) {
    if (!engine().renderHooks().isMainCamera(camera)) return;
    // Past the target the counter stops, one beyond it.
    if (frameCountCallback < currentframeCount) return;
    if (++currentframeCount != frameCountCallback) return;
    const std::string report = "VR:CameraRenderFrameCallback:" + std::to_string(frameCountCallback);
    engine().log().info(report);
    VZNativeCaller::CallNative(report);
}

}  // namespace Vz::vzapp
