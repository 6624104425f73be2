/*
 * Turns the wheels, switches model variants, places the background image and reports to the host
 * when a requested number of main-camera frames has been rendered. The wheel command makes one
 * step per call, so continuous rolling needs a call every frame. The frame report is armed by
 * SetMainCameraRenderCountCallback and counted down in onPostRender, which share the counter and
 * its target.
 */
#include "mechanics/VZAPP_CarPhysicsOpeation.h"

#include <string>

#include "base/VZNativeCaller.h"
#include "host/VZAPP_APIControl.h"
#include "mechanics/PartMotions.h"
#include "platform/abort.h"
#include "platform/display.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render_hooks.h"
#include "platform/time.h"

namespace Vz::vzapp {

namespace {

constexpr float kBackgroundWidth = 1135;  // pixels of the scene's background image
constexpr float kBackgroundHeight = 3248;

}  // namespace

// ---- Wheels

void VZAPP_CarPhysicsOpeation::ContorlWheels(float speed) {
    // Speed is a fraction from 0 to 1; a negative one stops the wheels instead of reversing them.
    const float s = vz::clamp01(speed) * maxSpeed;
    const vz::Vec3 r = wheelRotate;
    // Scaling by the frame time keeps the rolling speed independent of the frame rate.
    const float step = s * engine().time().deltaTime * baseSpeed;
    // The first non-zero axis of wheelRotate is the rolling axis. Only that component is scaled by
    // the step; the others are passed on unchanged.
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

// ---- Pedals, model variants, background, render-frame report

void VZAPP_CarPhysicsOpeation::SetKTAPedalActive(bool b) {
    parts::setShown(KTAPedal, b);
}

void VZAPP_CarPhysicsOpeation::ChangeHighModel(int modelStyle) {
    if (modelStyle < 0 || modelStyle > 3) return;
    // Odd styles are the high ones. Style 3 shows highModelObjects and int_high and hides the
    // other groups.
    const bool high = modelStyle % 2 == 1;
    parts::setShown(highModelObjects, high);
    parts::setShown(lowModelObjects, !high);
    const Objects* groups[] = {&dow_low, &dow_high, &int_low, &int_high};
    for (int i = 0; i < 4; ++i) parts::setShown(*groups[i], i == modelStyle);
}

void VZAPP_CarPhysicsOpeation::ChangeLuxOrAce(float isShow) {
    if (!_Ace || !_Lux) return;
    // A value other than exactly 0 or 1 hides both.
    _Ace->setActive(isShow == 0);
    _Lux->setActive(isShow == 1);
}

vz::Object& VZAPP_CarPhysicsOpeation::backgroundImage() const {
    return IMG->object();
}

void VZAPP_CarPhysicsOpeation::SetBackGroundIMGPos(float movePos) {
    const vz::Display& display = engine().display();
    // Scales the image to the display's width: a display 2270 pixels wide gives 2.
    const float fit = display.width() / kBackgroundWidth;
    vz::Object& image = backgroundImage();
    image.setLocalScale({fit, fit, 1});
    const vz::Vec3 p = image.localPosition();
    image.setLocalPosition({p.x, display.height() * 0.5f + movePos, p.z});
}

void VZAPP_CarPhysicsOpeation::SetBackGroundIMG(float pos) {
    // Half the height by which the image exceeds the display. At a display height of 1248, a is
    // 1000, so pos 0 gives y = 1000, 50 gives 0 and 100 gives -1000.
    const float a = (kBackgroundHeight - engine().display().height()) * 0.5f;
    const float c = vz::clamp01(pos * 0.01f);
    backgroundImage().setLocalPosition({0, a + c * (-2 * a), 0});
}

void VZAPP_CarPhysicsOpeation::SetMainCameraRenderCountCallback(int count) {
    engine().log().info("setMainCameraRenderCountCallback count:" + std::to_string(count) +
                        ",frameCount:" + std::to_string(currentframeCount));
    // Reset after the log line, which prints the old count.
    currentframeCount = 0;
    frameCountCallback = count;
}

void VZAPP_CarPhysicsOpeation::onPostRender(vz::Camera& camera) {
    if (!engine().renderHooks().isMainCamera(camera)) return;
    // Past the target the counter stops, one beyond it.
    if (frameCountCallback < currentframeCount) return;
    // With a target of 2, the second frame reports, the third raises the counter to 3, and later
    // frames return above. A target of 0 never reports, since the counter is already 1 at this
    // test.
    if (++currentframeCount != frameCountCallback) return;
    const std::string report = "VR:CameraRenderFrameCallback:" + std::to_string(frameCountCallback);
    engine().log().info(report);
    VZNativeCaller::CallNative(report);
}

}  // namespace Vz::vzapp
