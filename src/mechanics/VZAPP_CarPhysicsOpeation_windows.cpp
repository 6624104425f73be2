#include "mechanics/VZAPP_CarPhysicsOpeation.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/abort.h"
#include "platform/engine.h"
#include "platform/host_bridge.h"
#include "platform/parse.h"

namespace Vz::vzapp {

using Self = VZAPP_CarPhysicsOpeation;

namespace {

constexpr float kWindowShrinkFrom = 0.75f;  // moves beyond this fraction shrink the glass

// Depth of a pane at a percentage: 100 is flush, 0 is 0.4 down.
float paneDepth(int v) {
    return v * 0.4f / 100 - 0.4f;
}

std::array<int, 4> paneNumbers(const std::string& text) {
    const std::vector<std::string> pieces = vz::split(text, ",");
    std::array<int, 4> numbers{};
    for (int i = 0; i < 4; ++i) numbers[i] = vz::parseInt(vz::checked(pieces, i));
    return numbers;
}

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
    const bool wasOpen = *flag;
    *flag = !wasOpen;
    const vz::Vec3 rotation = wasOpen ? vz::Vec3::zero() : vz::Vec3{WindowRotatePow, 0, 0};
    const vz::Vec3 scale = wasOpen ? vz::Vec3::one() : WindowScale;
    vz::Object* w = vz::checked(WindowR, i - 1).get();
    if (!w) return;
    engine().tweens().localScale(*w, scale, Windowtime);
    engine().tweens().localRotate(*w, rotation, Windowtime);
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
    const std::array<int, 4> n = paneNumbers(state);
    const int a = n[0];
    placePanes({vz::Vec3{a * 0.15f / 100 - 0.15f, a * 0.098f / 100 - 0.098f, paneDepth(a)},
                vz::Vec3{0, 0, paneDepth(n[1])}, vz::Vec3{0, 0, paneDepth(n[2])},
                vz::Vec3{0, 0, paneDepth(n[3])}});
}

void VZAPP_CarPhysicsOpeation::onWindowPosChanged(const std::string& position) {
    const std::array<int, 4> n = paneNumbers(position);
    placePanes({vz::Vec3{0, 0, paneDepth(n[0])}, vz::Vec3{0, 0, paneDepth(n[1])},
                vz::Vec3{0, 0, paneDepth(n[2])}, vz::Vec3{0, 0, paneDepth(n[3])}});
    vz::HostBridge* bridge = vz::HostBridge::current();
    if (!bridge) throw vz::HostCallError("no host bridge installed");
    bridge->callActivity("onWindowPosChanged", position);
}

void VZAPP_CarPhysicsOpeation::placePanes(const std::array<vz::Vec3, 4>& positions) {
    for (int i = 0; i < 4; ++i) vz::checked(window, i)->setLocalPosition(positions[i]);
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

}  // namespace Vz::vzapp
