/*
 * Picks one virtual camera per frame and moves each active brain's object to its view, directly or
 * through a blend. Rig::update() makes the choice, then each brain advances its blend, switches if
 * the choice changed, lets the aims in use read their input and applies the resulting state.
 * Cameras and brains enter the rig's raw pointer lists in onEnable() and must leave them in
 * onDisable(). Aim updates are tied to the frame number, so a camera shown by several brains turns
 * only once per frame.
 */
#include "platform/rig.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/time.h"

namespace vz {

namespace {

// A blend interrupted this many times folds its oldest part into a fixed view, so that a host
// switching cameras every frame cannot grow it without end.
constexpr size_t kMaxBlendStages = 8;
// Aims move by input × maxSpeed / 60 per frame: a drag turns as far at any frame rate.
constexpr float kFramesPerSecond = 60;

// Needs max > min. The result lies from min up to but not including max: with -180 and 180, 190
// gives fmod(370, 360) = 10 and so -170. fmod keeps the sign of its first operand, so -190 gives
// -10, which is lifted to 350 and ends at 170.
float wrapInto(float v, float min, float max) {
    float range = max - min;
    float r = std::fmod(v - min, range);
    if (r < 0) r += range;
    return min + r;
}

CameraState mix(const CameraState& a, const CameraState& b, float t) {
    return {lerp(a.position, b.position, t), slerp(a.rotation, b.rotation, t),
            lerp(a.fieldOfView, b.fieldOfView, t)};
}

// A successful lock is not enough, since the shared record carries its own alive flag.
template <typename T>
bool ownerAlive(const std::weak_ptr<T>& owner) {
    auto life = owner.lock();
    return life && life->alive;
}

}  // namespace

void FieldCodec<AimAxis>::decode(AimAxis& out, const Value& v, FieldContext& ctx) {
    if (!v.asObject()) throw FieldError(std::string("expected an object, got ") + v.typeName());
    // Decoding into a copy leaves out untouched when a member fails, and members that are absent
    // keep their current values.
    AimAxis axis = out;
    for (const auto& [name, member] : *v.asObject()) {
        try {
            if (name == "value") {
                FieldCodec<float>::decode(axis.value, member, ctx);
            } else if (name == "maxSpeed") {
                FieldCodec<float>::decode(axis.maxSpeed, member, ctx);
            } else if (name == "inputAxis") {
                FieldCodec<std::string>::decode(axis.inputAxis, member, ctx);
            } else if (name == "invert") {
                FieldCodec<bool>::decode(axis.invert, member, ctx);
            } else if (name == "min") {
                FieldCodec<float>::decode(axis.min, member, ctx);
            } else if (name == "max") {
                FieldCodec<float>::decode(axis.max, member, ctx);
            } else if (name == "wrap") {
                FieldCodec<bool>::decode(axis.wrap, member, ctx);
            } else {
                throw FieldError("unknown member");
            }
        } catch (const FieldError& e) {
            // Puts the member's name before the reason, as in "speed: unknown member".
            throw FieldError(name + ": " + e.what());
        }
    }
    out = axis;
}

VZ_REGISTER(VirtualCamera, "VirtualCamera",
            VZ_FIELDS(t, priority, follow, lookAt, distance, fieldOfView, pan, tilt))

VZ_REGISTER(CameraBrain, "CameraBrain", VZ_FIELDS(t, blendTime, blendCurve))

// ---- virtual cameras ----

void VirtualCamera::raiseToTop() {
    order_ = ++engine().rig().nextOrder_;
}

CameraState VirtualCamera::state() const {
    CameraState s;
    s.fieldOfView = fieldOfView;
    s.rotation = object().rotation() * Quat::euler({tilt.value, pan.value, 0});
    if (follow) {
        // Backs away from the target along the view direction, so the target lies distance ahead.
        // The object's own position and lookAt play no part in this case.
        s.position = follow->position() - s.rotation * Vec3::forward() * distance;
        return s;
    }
    s.position = object().position();
    if (lookAt) {
        Vec3 towards = lookAt->position() - s.position;
        // A camera standing exactly on its target has no direction to look in and keeps its aim's
        // rotation.
        if (towards.sqrMagnitude() > 0) s.rotation = Quat::lookRotation(towards);
    }
    return s;
}

void VirtualCamera::onEnable() {
    Rig& rig = engine().rig();
    // A fresh number on every enable puts a re-enabled camera ahead of its equals.
    order_ = ++rig.nextOrder_;
    rig.cameras_.push_back(this);
}

void VirtualCamera::onDisable() {
    std::erase(engine().rig().cameras_, this);
    // update() no longer visits this camera, so a leftover input would keep dragging() true.
    pan.input_ = tilt.input_ = 0;
}

// ---- brains ----

bool CameraBrain::isLive(const VirtualCamera& camera) const {
    if (live_.get() == &camera) return true;
    return std::any_of(blend_.begin(), blend_.end(),
                       [&](const Stage& s) { return s.camera.get() == &camera; });
}

void CameraBrain::addActivatedListener(const Lifetime& owner, Activated listener) {
    listeners_.push_back({owner.lifeToken(), std::move(listener)});
}

void CameraBrain::onEnable() {
    engine().rig().brains_.push_back(this);
}

void CameraBrain::onDisable() {
    std::erase(engine().rig().brains_, this);
}

void CameraBrain::rigUpdate(VirtualCamera* choice, float dt) {
    // Runs before any switch, so a stage added in this frame starts at elapsed 0 instead of being
    // advanced by dt at once.
    advanceBlend(dt);
    if (choice != live_.get()) switchTo(choice);
    if (!live_) return;
    // Cameras being blended out keep turning with the input. All aims move before any state is
    // computed, so the view shown includes this frame's input.
    for (Stage& s : blend_)
        if (VirtualCamera* c = s.camera.get()) engine().rig().updateAim(*c);
    engine().rig().updateAim(*live_);
    apply(blend_.empty() ? live_->state() : blendedState());
}

void CameraBrain::switchTo(VirtualCamera* incoming) {
    VirtualCamera* outgoing = live_.get();
    live_ = incoming;
    // Written as a negated comparison so that a NaN blendTime cuts too.
    if (!incoming || !shown_ || !(blendTime > 0)) {
        blend_.clear();  // a cut
    } else {
        // output_ is the view last shown; it serves as the start when there is no outgoing camera
        // left to ask.
        if (blend_.empty()) blend_.push_back({outgoing, output_});
        // Added on top of a running blend, whose stages keep moving underneath, so an interruption
        // causes no jump.
        blend_.push_back({incoming, incoming->state(), 0, blendTime});
        if (blend_.size() > kMaxBlendStages) {
            // The ninth stage triggers this: the two oldest merge at their present weight into a
            // view without a camera, which leaves eight.
            blend_[0] = {nullptr,
                         mix(stageState(blend_[0]), stageState(blend_[1]), weight(blend_[1]))};
            blend_.erase(blend_.begin() + 1);
        }
    }
    if (!incoming) return;
    // Listeners may add others while they run, which could move the vector's storage; the copy is
    // unaffected.
    auto listeners = listeners_;
    for (const Listener& l : listeners)
        if (ownerAlive(l.owner))
            engine().guard("CameraBrain.cameraActivated", [&] { l.fn(incoming, outgoing); });
    std::erase_if(listeners_, [](const Listener& l) { return !ownerAlive(l.owner); });
}

void CameraBrain::advanceBlend(float dt) {
    if (blend_.empty()) return;
    size_t settled = 0;  // the latest stage that has fully blended in
    for (size_t i = 1; i < blend_.size(); ++i) {
        blend_[i].elapsed += dt;
        // A finished stage replaces everything before it. With start A, B at 1.9 of 2 seconds and
        // C at 0.5, a dt of 0.2 finishes B: A is erased, and B becomes the start that C blends
        // over.
        if (blend_[i].elapsed >= blend_[i].duration) settled = i;
    }
    if (settled == blend_.size() - 1) {
        blend_.clear();
    } else if (settled > 0) {
        blend_.erase(blend_.begin(), blend_.begin() + static_cast<std::ptrdiff_t>(settled));
    }
}

CameraState CameraBrain::blendedState() {
    CameraState s = stageState(blend_[0]);
    // Each stage is laid over the result of those before it. Fields of view 60, 40 and 20 with
    // weights 0.5 and 0.25 for the later two give 50, then 42.5.
    for (size_t i = 1; i < blend_.size(); ++i) s = mix(s, stageState(blend_[i]), weight(blend_[i]));
    return s;
}

CameraState CameraBrain::stageState(Stage& stage) const {
    // Refreshing last on each look lets a camera destroyed in mid-blend go on contributing its
    // final view.
    if (VirtualCamera* c = stage.camera.get()) stage.last = c->state();
    return stage.last;
}

float CameraBrain::weight(const Stage& stage) const {
    // Duration is above 0 here: switchTo() adds blending stages only for a positive blendTime, and
    // the first stage is never weighed.
    float t = clamp01(stage.elapsed / stage.duration);
    return blendCurve.empty() ? t : clamp01(blendCurve.evaluate(t));
}

void CameraBrain::apply(const CameraState& state) {
    output_ = state;
    shown_ = true;
    object().setPosition(state.position);
    object().setRotation(state.rotation);
    if (Camera* camera = object().getComponent<Camera>()) camera->fieldOfView = state.fieldOfView;
}

// ---- the rig ----

void Rig::addAxisInput(const Lifetime& owner, AxisInput provider) {
    // axisInput() drops gone providers only from the top, and only when something reads an
    // axis: a scene closed and opened again with no camera reading in between would leave its
    // provider below the new one, one more each time.
    std::erase_if(providers_, [](const Provider& p) { return !ownerAlive(p.owner); });
    providers_.push_back({owner.lifeToken(), std::move(provider)});
}

float Rig::axisInput(std::string_view axis) {
    // Dropping dead providers from the back uncovers the latest one still alive.
    while (!providers_.empty()) {
        if (ownerAlive(providers_.back().owner)) {
            AxisInput fn = providers_.back().fn;  // it may add providers meanwhile
            return fn(axis);
        }
        providers_.pop_back();
    }
    return engine_.input().getAxis(axis);
}

VirtualCamera* Rig::choose() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : cameras_) {
        if (c->object().destroying()) continue;
        // Order numbers are handed out once each, so ties never depend on list position: at
        // priority 10, order 5 beats order 3, while priority 11 beats both.
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->order_ > best->order_))
            best = c;
    }
    return best;
}

void Rig::update() {
    int frame = engine_.time().frameCount;
    float dt = engine_.time().deltaTime;
    VirtualCamera* choice = choose();
    // Weak copies, since a brain's step may disable or destroy brains; the storage is reused.
    std::vector<Ref<CameraBrain>> brains = std::move(spareBrains_);
    brains.assign(brains_.begin(), brains_.end());
    for (auto& ref : brains) {
        CameraBrain* brain = ref.get();
        // An earlier brain's step may have destroyed or disabled this one.
        if (!brain || !brain->isActiveAndEnabled()) continue;
        engine_.guard("CameraBrain.update", [&] { brain->rigUpdate(choice, dt); });
    }
    brains.clear();
    spareBrains_ = std::move(brains);
    // A camera no brain used this frame must not go on reporting its last drag.
    for (VirtualCamera* c : cameras_)
        if (c->updatedFrame_ != frame) c->pan.input_ = c->tilt.input_ = 0;
}

void Rig::updateAim(VirtualCamera& camera) {
    int frame = engine_.time().frameCount;
    if (camera.updatedFrame_ == frame) return;
    camera.updatedFrame_ = frame;
    updateAxis(camera.pan);
    updateAxis(camera.tilt);
}

void Rig::updateAxis(AimAxis& axis) {
    float in = axis.inputAxis.empty() ? 0 : axisInput(axis.inputAxis);
    if (axis.invert) in = -in;
    if (!std::isfinite(in)) in = 0;
    axis.input_ = in;
    // With maxSpeed 300, an input of 0.5 adds 0.5 × 300 / 60 = 2.5 degrees.
    float v = axis.value + in * axis.maxSpeed / kFramesPerSecond;
    // Keeps the last usable angle, since a NaN or infinity stored here would carry into every
    // later frame.
    if (!std::isfinite(v)) return;
    // Without max above min the axis is unlimited; this also keeps a zero range from fmod and
    // reversed bounds from std::clamp.
    if (axis.max > axis.min)
        v = axis.wrap ? wrapInto(v, axis.min, axis.max) : std::clamp(v, axis.min, axis.max);
    axis.value = v;
}

}  // namespace vz
