/*
 * Moves the windows and the sunshades. Windows either toggle through a flag or go to a percentage,
 * where each window keeps its own tween handle and last progress. Sunshades animate a percentage
 * in culValue, and each update turns it into a position and rotation and records how far the shade
 * has come. That record is where the next sunshade command starts, so an interrupted move
 * continues from its last pose.
 */
#include "mechanics/VZAPP_CarPhysicsOpeation.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "mechanics/PartMotions.h"
#include "platform/abort.h"
#include "platform/engine.h"
#include "platform/parse.h"

namespace Vz::vzapp {

using Self = VZAPP_CarPhysicsOpeation;

namespace {

constexpr float kWindowShrinkFrom = 0.75f;  // moves beyond this fraction shrink the glass

}  // namespace

// ---- Windows and panes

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
    // Repeating the same percentage must not restart the tween. The value is stored even when the
    // slot holds no window.
    if (lastProgress[k] == p) return;
    vz::Tween& handle = this->*handles[k];
    handle.Kill();
    if (vz::Object* w = vz::checked(WindowR, k).get()) handle = moveWindow(*w, k, p);
    lastProgress[k] = p;
}

vz::Tween VZAPP_CarPhysicsOpeation::moveWindow(vz::Object& w, int k, float p) {
    vz::Tweens& tweens = engine().tweens();
    // A zero windowScale means that this car's glass keeps its size, and the whole range is then a
    // plain move.
    const bool keepScale = windowScale == vz::Vec3::zero();
    const float time = Windowtime * 3;
    const vz::Vec3 from = vz::checked(OldWindowMove, k);
    const vz::Vec3 span = vz::checked(WindowMove, k) - from;
    float fraction = vz::clamp01(p);
    if (p > kWindowShrinkFrom && !keepScale) {
        tweens.localScale(w, windowScale, time);
        // Past 0.75 the travel is shortened by windowOpenpro: if that were 0.1, a p of 0.9 would
        // move the glass 0.8 of the span while it shrinks.
        fraction = vz::clamp01(p - windowOpenpro);
    } else if (!keepScale) {
        // Back at or below the limit, the glass returns to its original scale.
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
    // The time follows the distance, so the speed stays constant: from 20 to 80 at a MoveSpeed of
    // 30 takes 2 seconds.
    costTime = std::fabs(endValue - start) / vz::checked(MoveSpeed, dex);
    vz::Tween& handle = vz::checked(MoveTweeners, dex);
    // The old tween writes the same culValue slot, so it has to end before the new one starts.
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

// Here v is a fraction, 0 for the start pose and 1 for the end pose. All shades share nowPos and
// nowRot, which hold the pose of the last one updated.
void VZAPP_CarPhysicsOpeation::sunshadePose(int dex, float v) {
    const vz::Vec3 pos = vz::checked(MovePosStart, dex);
    const vz::Vec3 rot = vz::checked(MoveRotStart, dex);
    nowPos = pos + (vz::checked(MovePosEnd, dex) - pos) * v;
    nowRot = rot + (vz::checked(MoveRotEnd, dex) - rot) * v;
    vz::Object& shade = *vz::checked(moveObjs, dex);
    shade.setLocalPosition(nowPos);
    shade.setLocalEulerAngles(nowRot);
    // Kept as a whole percentage: a move cut off at 42.7 leaves 42, and the next one starts there.
    vz::checked(MoveOpenValue, dex) = std::trunc(v * 100);
}

}  // namespace Vz::vzapp
