/*
 * Runs the view switching that both controller generations share. CameraViewChange raises a
 * virtual camera and marks a switch as pending; update waits until the blend has settled and then
 * hands the camera's name to the controller for its report. Separately, the brain's activation
 * event sets up the zoom and isInner, so these also follow a camera that became live without a
 * request, as in the intro. inition_2 has to come before that, because it records the aims and
 * start positions the event handler works with.
 */
#include "camera/CamRigControllerBase.h"

#include <array>
#include <string>

#include "camera/AimTween.h"
#include "camera/CamRigController.h"
#include "camera/CameraZoom.h"
#include "camera/vzapp/CamRigController.h"
#include "platform/abort.h"
#include "platform/engine.h"

namespace {

// The object names of the views' virtual cameras, by view.
constexpr std::array<const char*, 6> kViewNames{"View0",       "View1",      "View2incar",
                                                "View3incarR", "View4incar", "View3incarL"};
constexpr float kIntroDelay = 0.1f;
constexpr int kIntroPriority = 8;
constexpr float kMaskPause = 0.25f;
constexpr float kGotoTime = 1;

}  // namespace

template <typename C>
CameraPosState CamRigControllerBase<C>::cameraPosState = CameraPosState::OutCar;
template <typename C>
bool CamRigControllerBase<C>::isInner = false;

// Slot i belongs to view i + 1, because view 0 has no recorded aim or start position. Code that
// starts from a view number subtracts 1.
template <typename C>
const typename CamRigControllerBase<C>::ViewSlot CamRigControllerBase<C>::kViews[5] = {
    {&CamRigControllerBase::V1pov, &CamRigControllerBase::V1motopos},
    {&CamRigControllerBase::V2pov, &CamRigControllerBase::V2motopos},
    {&CamRigControllerBase::V3pov, &CamRigControllerBase::V3motopos},
    {&CamRigControllerBase::V4pov, &CamRigControllerBase::V4motopos},
    {&CamRigControllerBase::V5pov, &CamRigControllerBase::V5motopos},
};

template <typename C>
void CamRigControllerBase<C>::onCreate() {
    inition_2();
}

// Called from both onCreate and Init; inited keeps the listener from being added twice. The flag
// is set last, so if takeSurface throws, the next call repeats the whole setup.
template <typename C>
void CamRigControllerBase<C>::inition_2() {
    if (inited) return;
    self().takeSurface();
    for (size_t v = 0; v < C::kRecordedViews; ++v) {
        vz::VirtualCamera& camera = view(CameraView(v + 1));
        this->*kViews[v].aim = camera;
        this->*kViews[v].start = camera.object().localPosition();
    }
    // The static value outlives the scene, so a new controller has to put it back.
    cameraPosState = CameraPosState::OutCar;
    cameraZoom = object().template getComponent<CameraZoom>();
    brain->addActivatedListener(*this, [this](vz::VirtualCamera* incoming, vz::VirtualCamera*) {
        Onoutcartemp2outcarnormal(incoming);
    });
    inited = true;
}

template <typename C>
void CamRigControllerBase<C>::Init() {
    Mask->tweenColor(vz::Color::black(), 0);
    DelyCall(
        kIntroDelay, [this] { introAction(); }, false);
    inition_2();
    self().syncHotspots();
}

template <typename C>
void CamRigControllerBase<C>::introAction() {
    view(CameraView::outcartemp).priority = kIntroPriority;
    view(CameraView::outcarnormal).raiseToTop();
    MaskFade();
    self().afterIntro();
}

template <typename C>
void CamRigControllerBase<C>::update() {
    if (!camerachanging || !lastOnposition()) return;
    // Cleared before the report, so one request gives one report and a request made during the
    // report stays pending.
    camerachanging = false;
    self().CallJsthecam(lastVcam->object().name());
}

// A request for the view that is already live and settled does nothing, so it brings no done
// report either. A new request before the last one has finished replaces lastVcam, and only the
// newer view is reported.
template <typename C>
void CamRigControllerBase<C>::CameraViewChange(CameraView requested) {
    vz::VirtualCamera& camera = view(requested);
    if (brain->isLive(camera) && !brain->isBlending()) return;
    if (requested == CameraView::outcarnormal) maskshow();
    // Asked before raiseToTop, so it concerns the view being left. A switch from one seat to
    // another meets neither condition and runs without the mask.
    if (brain->isLive(view(CameraView::outcarnormal))) maskshow();
    lastVcam = camera;
    camera.raiseToTop();
    self().syncHotspots();
    camerachanging = true;
}

template <typename C>
void CamRigControllerBase<C>::V1Goto(int xpos, int ypos) {
    vz::VirtualCamera& aim = *V1pov;
    const float h = aim.pan.value;
    // Goes round the far side when the target lies on the other side of 0.
    float end = float(xpos);
    // The end may lie outside [-180, 180]. From 170 to -170 it becomes 190, a turn of 20 degrees;
    // from -30 to 100 it becomes -260, a turn of 230 degrees.
    if (h < 0 && xpos > 0)
        end = float(xpos - 360);
    else if (h >= 0 && xpos <= 0)
        end = float(xpos + 360);
    tweenAimAxis(aim, &vz::VirtualCamera::pan, end, kGotoTime);
    tweenAimAxis(aim, &vz::VirtualCamera::tilt, float(ypos), kGotoTime);
}

// Starts at slot 1, which leaves the outside view's speed alone. Aims that were not recorded are
// skipped.
template <typename C>
void CamRigControllerBase<C>::SetCamRoatatespeed(int i) {
    for (size_t v = 1; v < std::size(kViews); ++v)
        if (vz::VirtualCamera* aim = (this->*kViews[v].aim).get()) SetCamRoatatespeed(*aim, i);
}

template <typename C>
void CamRigControllerBase<C>::SetCamRoatatespeed(vz::VirtualCamera& aim, int i) {
    aim.pan.maxSpeed = float(i);
    aim.tilt.maxSpeed = float(i);
}

template <typename C>
void CamRigControllerBase<C>::SetHVvalue(int num, int h, int v) {
    if (num < 1 || num > int(std::size(kViews))) return;
    if (vz::VirtualCamera* aim = (this->*kViews[num - 1].aim).get()) SetHVvalue_2(h, v, *aim);
}

template <typename C>
void CamRigControllerBase<C>::SetHVvalue_2(int h, int v, vz::VirtualCamera& aim) {
    aim.pan.value = float(h);
    aim.tilt.value = float(v);
}

template <typename C>
bool CamRigControllerBase<C>::isinside() const {
    return !brain->isLive(view(CameraView::outcarnormal));
}

template <typename C>
void CamRigControllerBase<C>::MaskFade() {
    Mask->tweenColor(vz::Color::clear(), Maskfadetime);
}

template <typename C>
void CamRigControllerBase<C>::MaskUnFade() {
    Mask->tweenColor(vz::Color::black(), Maskfadetime);
}

// With the default Maskfadetime of 0.5 the sequence takes 0.5 + 0.25 + 0.5 = 1.25 s, whatever the
// length of the camera blend.
template <typename C>
void CamRigControllerBase<C>::maskshow() {
    // Overlapping sequences are left to run: a new one does not stop the last.
    engine()
        .tweens()
        .sequence()
        .append(Mask->tweenColor(vz::Color::black(), Maskfadetime))
        .appendInterval(kMaskPause)
        .append(Mask->tweenColor(vz::Color::clear(), Maskfadetime));
}

template <typename C>
bool CamRigControllerBase<C>::lastOnposition() const {
    return lastVcam && !brain->isBlending() && brain->isLive(*lastVcam);
}

// Recognises the view by its object's name, so the names in the scene must match kViewNames.
// View3incarR, for example, gives v = 3 and slot kViews[2]. View0 matches nothing and leaves the
// zoom and isInner as they were.
template <typename C>
void CamRigControllerBase<C>::Onoutcartemp2outcarnormal(vz::VirtualCamera* incoming) {
    const std::string& name = incoming->object().name();
    bool inner = false;
    if (name == kViewNames[1]) {
        if (cameraZoom) cameraZoom->Init(view(CameraView::outcarnormal), false, V1motopos);
    } else {
        size_t v = 2;
        while (v < kViewNames.size() && name != kViewNames[v]) ++v;
        // Another name, or an inside view whose aim was never recorded: nothing to follow.
        if (v == kViewNames.size() || !(this->*kViews[v - 1].aim)) return;
        enterInsideView(kViews[v - 1], view(CameraView(v)));
        inner = true;
    }
    // Has to follow Init, which sets the mode and the start distance that Reset relies on.
    if (cameraZoom) cameraZoom->Reset();
    isInner = inner;
}

template <typename C>
void CamRigControllerBase<C>::enterInsideView(const ViewSlot& slot, vz::VirtualCamera& camera) {
    // Undoes the zoom steps of an earlier visit.
    engine().tweens().localMove(camera.object(), this->*slot.start, 0);
    if (cameraZoom) cameraZoom->Init(camera, true, this->*slot.start);
}

template <typename C>
vz::VirtualCamera& CamRigControllerBase<C>::view(CameraView v) const {
    return *vz::checked(camerasVirtuals, static_cast<int>(v));
}

// The header declares these instantiations extern and the member bodies are only here, so a
// further controller type needs its own line in both places.
template class CamRigControllerBase<CamRigController>;
template class CamRigControllerBase<Vz::vzapp::CamRigController>;
