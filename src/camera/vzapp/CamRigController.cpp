#include "camera/vzapp/CamRigController.h"

#include <array>
#include <string>

#include "camera/AimTween.h"
#include "camera/CameraZoom.h"
#include "platform/abort.h"
#include "platform/engine.h"

namespace Vz::vzapp {

VZ_REGISTER(CamRigController, "Vz.vzapp.CamRigController",
            VZ_FIELDS(t, Mask, Maskfadetime, camerasVirtuals, brain))

namespace {

// The object names of the views' virtual cameras, by CameraView.
constexpr std::array<const char*, 6> kViewNames{"View0",       "View1",      "View2incar",
                                                "View3incarR", "View4incar", "View3incarL"};
constexpr float kIntroDelay = 0.1f;
constexpr int kIntroPriority = 8;
constexpr float kMaskPause = 0.25f;
constexpr float kGotoTime = 1;
constexpr int kV0ExpectedPriority = 11;
constexpr int kV0LoweredPriority = 9;
constexpr vz::Vec3 kV0Rotation{15, -120, 0};

}  // namespace

CameraPosState CamRigController::cameraPosState = CameraPosState::OutCar;
bool CamRigController::isInner = false;

const CamRigController::ViewSlot CamRigController::kViews[5] = {
    {&CamRigController::V1pov, &CamRigController::V1motopos},
    {&CamRigController::V2pov, &CamRigController::V2motopos},
    {&CamRigController::V3pov, &CamRigController::V3motopos},
    {&CamRigController::V4pov, &CamRigController::V4motopos},
    {&CamRigController::V5pov, &CamRigController::V5motopos},
};

void CamRigController::onCreate() {
    inition_2();
}

void CamRigController::inition_2() {
    if (inited) return;
    vz::VirtualCamera& outside = view(CameraView::outcarnormal);
    V1pov = outside;
    V1motopos = outside.object().localPosition();
    cameraPosState = CameraPosState::OutCar;
    cameraZoom = object().getComponent<CameraZoom>();
    brain->addActivatedListener(*this, [this](vz::VirtualCamera* incoming, vz::VirtualCamera*) {
        Onoutcartemp2outcarnormal(incoming);
    });
    inited = true;
}

void CamRigController::Init() {
    Mask->tweenColor(vz::Color::black(), 0);
    DelyCall(
        kIntroDelay, [this] { introAction(); }, false);
    inition_2();
}

void CamRigController::introAction() {
    view(CameraView::outcartemp).priority = kIntroPriority;
    view(CameraView::outcarnormal).raiseToTop();
    MaskFade();
}

void CamRigController::update() {
    if (camerachanging && lastOnposition()) camerachanging = false;
}

void CamRigController::CameraViewChange(CameraView requested) {
    vz::VirtualCamera& camera = view(requested);
    if (brain->isLive(camera) && !brain->isBlending()) return;
    if (requested == CameraView::outcarnormal) maskshow();
    if (brain->isLive(view(CameraView::outcarnormal))) maskshow();
    lastVcam = camera;
    camera.raiseToTop();
    camerachanging = true;
}

void CamRigController::V1Goto(int xpos, int ypos) {
    vz::VirtualCamera& aim = *V1pov;
    const float h = aim.pan.value;
    // Goes round the far side when the target lies on the other side of 0.
    float end = float(xpos);
    if (h < 0 && xpos > 0)
        end = float(xpos - 360);
    else if (h >= 0 && xpos <= 0)
        end = float(xpos + 360);
    tweenAimAxis(aim, &vz::VirtualCamera::pan, end, kGotoTime);
    tweenAimAxis(aim, &vz::VirtualCamera::tilt, float(ypos), kGotoTime);
}

void CamRigController::SetCamRoatatespeed(int i) {
    for (size_t v = 1; v < std::size(kViews); ++v)
        if (vz::VirtualCamera* aim = (this->*kViews[v].aim).get()) SetCamRoatatespeed(*aim, i);
}

void CamRigController::SetCamRoatatespeed(vz::VirtualCamera& aim, int i) {
    aim.pan.maxSpeed = float(i);
    aim.tilt.maxSpeed = float(i);
}

void CamRigController::SetHVvalue(int num, int h, int v) {
    if (num < 1 || num > int(std::size(kViews))) return;
    if (vz::VirtualCamera* aim = (this->*kViews[num - 1].aim).get()) SetHVvalue_2(h, v, *aim);
}

void CamRigController::SetHVvalue_2(int h, int v, vz::VirtualCamera& aim) {
    aim.pan.value = float(h);
    aim.tilt.value = float(v);
}

bool CamRigController::isinside() const {
    return !brain->isLive(view(CameraView::outcarnormal));
}

void CamRigController::MaskFade() {
    Mask->tweenColor(vz::Color::clear(), Maskfadetime);
}

void CamRigController::MaskUnFade() {
    Mask->tweenColor(vz::Color::black(), Maskfadetime);
}

void CamRigController::maskshow() {
    // Overlapping sequences are left to run: a new one does not stop the last.
    engine()
        .tweens()
        .sequence()
        .append(Mask->tweenColor(vz::Color::black(), Maskfadetime))
        .appendInterval(kMaskPause)
        .append(Mask->tweenColor(vz::Color::clear(), Maskfadetime));
}

void CamRigController::V0GotoV1() {
    vz::VirtualCamera& intro = view(CameraView::outcartemp);
    if (intro.priority != kV0ExpectedPriority) return;
    intro.priority = kV0LoweredPriority;
    engine().tweens().localMove(intro.object(),
                                view(CameraView::outcarnormal).object().localPosition(), 0);
    intro.object().setLocalEulerAngles(kV0Rotation);
}

bool CamRigController::lastOnposition() const {
    return lastVcam && !brain->isBlending() && brain->isLive(*lastVcam);
}

void CamRigController::Onoutcartemp2outcarnormal(vz::VirtualCamera* incoming) {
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
    if (cameraZoom) cameraZoom->Reset();
    isInner = inner;
}

void CamRigController::enterInsideView(const ViewSlot& slot, vz::VirtualCamera& camera) {
    // Undoes the zoom steps of an earlier visit.
    engine().tweens().localMove(camera.object(), this->*slot.start, 0);
    if (cameraZoom) cameraZoom->Init(camera, true, this->*slot.start);
}

vz::VirtualCamera& CamRigController::view(CameraView v) const {
    return *vz::checked(camerasVirtuals, static_cast<int>(v));
}

}  // namespace Vz::vzapp
