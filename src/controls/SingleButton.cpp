/*
 * Runs a button placed in the scene: its icon fades, its size, its hover parts and the door
 * handles it moves. inition() gathers the references the other methods use and sets the starting
 * look. After that, afterUpdate() fades the icon out when the camera starts to move and back in
 * when it rests at the button's own view, with Faded remembering which half is due. The pointer
 * handlers swap the sprite, fade the text and image, and raise or lower the handles through the
 * command surface.
 */
#include "controls/SingleButton.h"

#include "camera/CameraTransform.h"
#include "host/APIControl.h"
#include "mechanics/AnimationControl.h"
#include "mechanics/CarPhysicsOpeation.h"
#include "platform/abort.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/parse.h"
#include "platform/physics.h"
#include "platform/tween.h"
#include "platform/ui.h"

VZ_REGISTER(SingleButton, "SingleButton",
            VZ_FIELDS(t, smoothtime, handle, handlepos, text, IMG, Scaletemp, limit, normal, hover,
                      Stemp);
            VZ_OPS(t, inition, show, Off, DoHandleUP, Dohandledown, DoDynamicScale))

namespace {

constexpr const char* kSurfaceTag = "APIcontrol";
constexpr const char* kInside = "InsideBtn";
constexpr const char* kOutside = "OutsideBtn";
constexpr float kShownAlpha = 0.95f;         // after show()
constexpr float kHandleRetractSlack = 0.5f;  // seconds after the doors' closing time

}  // namespace

void SingleButton::onCreate() {
    inition();
}

void SingleButton::onEnable() {
    DoDynamicScale();
}

// Runs its body once. The flag is set last, so a call that throws for want of a main camera can be
// repeated later.
void SingleButton::inition() {
    if (inited) return;
    vz::Camera* main = vz::Camera::main(engine());
    if (!main) throw vz::MissingReference("there is no main camera");
    vz::Object* parent = object().parent();
    canvas = parent ? parent->getComponent<vz::Canvas>() : nullptr;
    canvas->worldCamera = main;
    MC = &main->object();
    IMGmain = object().getComponent<vz::Image>();
    findSurface();
    CT = main->object().getComponent<CameraTransform>();
    // Saved here already, so that a pointer exit has a sprite to restore even if no enter has
    // swapped it.
    if (hover) Stemp = icon().sprite;
    Faded = false;
    if (text) text->tweenAlpha(0, 0);
    if (IMG) IMG->tweenAlpha(0, 0);
    // The handle's position at this moment is the one Dohandledown() returns it to.
    if (handle) handlemotopos = handle->localPosition();
    setIconAlphaAtOnce(1);
    inited = true;
}

// Called again from afterUpdate() and the pointer handlers, so a surface that appears after the
// button is still picked up; once found, it is kept.
void SingleButton::findSurface() {
    if (API) return;
    if (vz::Object* surface = engine().findWithTag(kSurfaceTag))
        API = surface->getComponent<APIControl>();
}

vz::Image& SingleButton::icon() const {
    return *IMGmain;
}

float SingleButton::iconAlpha() const {
    return icon().color.a;
}

void SingleButton::setIconAlphaAtOnce(float alpha) {
    icon().tweenAlpha(alpha, 0);
}

void SingleButton::show() {
    inition();
    // Dropping to 0 first makes each call fade in from invisible, even on a button already shown.
    setIconAlphaAtOnce(0);
    icon().tweenAlpha(kShownAlpha, smoothtime).ease(vz::Ease::InOutQuad);
}

void SingleButton::Off() {
    inition();
    setIconAlphaAtOnce(0);
}

void SingleButton::DoHandleUP() {
    engine().tweens().localMove(*handle, handlepos, smoothtime).ease(vz::Ease::InExpo);
}

void SingleButton::Dohandledown() {
    engine().tweens().localMove(*handle, handlemotopos, smoothtime).ease(vz::Ease::InExpo);
}

// Only inside buttons scale with distance. At distance 10 with Scaletemp 0.02 the scale is 0.2,
// which a limit of (0.25, 1) raises to 0.25. MC must be set, so inition() has to come first.
void SingleButton::DoDynamicScale() {
    if (object().tag() != kInside) return;
    const float d = (object().position() - MC->position()).magnitude();
    const float scale = d * Scaletemp;
    // The minimum is tested first, so bounds given the wrong way round still give one of them.
    dis2Maincam = scale < limit.x ? limit.x : (scale > limit.y ? limit.y : scale);
    object().setLocalScale({dis2Maincam, dis2Maincam, dis2Maincam});
}

void SingleButton::DooutsideScale(float i) {
    if (object().tag() == kOutside) object().setLocalScale({i, i, i});
}

void SingleButton::SetNum(const std::vector<std::string>& str) {
    // All three values are read before any is stored, so a list that is too short leaves the old
    // settings whole. The new ones show at the next DoDynamicScale().
    const float factor = vz::parseFloat(vz::checked(str, 0));
    const float minimum = vz::parseFloat(vz::checked(str, 1));
    const float maximum = vz::parseFloat(vz::checked(str, 2));
    Scaletemp = factor;
    limit = {minimum, maximum};
}

void SingleButton::SetSpritTempi(const vz::Ref<vz::Texture>& S, const std::string&) {
    Stemp = S;
}

void SingleButton::afterUpdate() {
    findSurface();
    cameraMoveFade();
}

void SingleButton::cameraMoveFade() {
    const bool moving = CT->rotating;
    if (!Faded) {
        // A button hidden before the move (alpha 0) is left as it is.
        if (!moving || iconAlpha() == 0) return;
        icon().tweenAlpha(0, smoothtime).ease(vz::Ease::InOutQuad);
        Faded = true;
        showHoverParts(false);
        return;
    }
    // A button returns only in its own view: a camera position of "Inside" matches the tag
    // "InsideBtn". Buttons of other views stay faded until the camera rests at theirs.
    if (moving || iconAlpha() == 1 || object().tag() != API->GetCamePos() + "Btn") return;
    icon().tweenAlpha(1, smoothtime).ease(vz::Ease::InOutQuad);
    Faded = false;
    // The move has changed the distance to the camera, so the size is worked out afresh.
    DoDynamicScale();
    // Drops a hover sprite that was still showing when the move began.
    if (Stemp) icon().sprite = Stemp;
    showHoverParts(true);
}

void SingleButton::showHoverParts(bool on) {
    if (text) text->object().setActive(on);
    if (IMG) IMG->object().setActive(on);
}

void SingleButton::fadeHoverParts(float alpha) {
    if (text) text->tweenAlpha(alpha, smoothtime);
    if (IMG) IMG->tweenAlpha(alpha, smoothtime);
}

void SingleButton::onPointerEnter() {
    findSurface();
    // Comes before the occlusion test, so raising the handles does not depend on it.
    if (handle) API->AC->DoHandle("up");
    if (hiddenByOcclusion()) return;
    if (hover) {
        // Taken at each enter, since the sprite may have changed since the last one.
        Stemp = icon().sprite;
        icon().sprite = hover;
    }
    fadeHoverParts(1);
}

bool SingleButton::hiddenByOcclusion() {
    const vz::Vec3 from = MC->position();
    const vz::Vec3 toButton = object().position() - from;
    ray = {from, toButton};
    const auto hit = engine().physics().raycast(ray);
    // Something hit at 3 covers a button 5 away; a hit at or beyond the button's distance does
    // not.
    return hit && hit->distance < toButton.magnitude();
}

void SingleButton::onPointerExit() {
    if (handle) retractHandles();
    // A button with a hover sprite gets back the saved one, any other its normal one; if that is
    // unset, the sprite stays as it is.
    const vz::Ref<vz::Texture>& restored = hover ? Stemp : normal;
    if (restored) icon().sprite = restored;
    fadeHoverParts(0);
}

void SingleButton::retractHandles() {
    findSurface();
    // An open door keeps the handles out. With the doors shut they retract at once or, if one is
    // still moving, after the delay: a DoorCloseTime of 1.5 gives 2 seconds.
    if (anyDoorOpen()) return;
    if (!API->CPO->GetDoorPosition()) {
        API->AC->DoHandle("down");
        return;
    }
    // A door still swinging shut: retract once it is home, unless one opens again by then.
    DelyCall(
        API->CPO->DoorCloseTime + kHandleRetractSlack,
        [this] {
            if (!anyDoorOpen()) API->AC->DoHandle("down");
        },
        false);
}

bool SingleButton::anyDoorOpen() const {
    const CarPhysicsOpeation& cpo = *API->CPO;
    return cpo.leftFrontDoor || cpo.rightFrontDoor || cpo.leftRearDoor || cpo.rightRearDoor;
}
