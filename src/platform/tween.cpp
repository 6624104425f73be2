#include "platform/tween.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/abort.h"
#include "platform/log.h"
#include "platform/object.h"

namespace vz {

namespace {

constexpr uint32_t kNoSlot = std::numeric_limits<uint32_t>::max();

using Values = std::array<float, 4>;

Values pack(Vec3 v) {
    return {v.x, v.y, v.z, 0};
}
Values pack(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
Values pack(Color c) {
    return {c.r, c.g, c.b, c.a};
}
Values pack(float f) {
    return {f, 0, 0, 0};
}
inline Vec3 vec3(const Values& v) {
    return {v[0], v[1], v[2]};
}

// Spelled out rather than through vz::lerp, which is not inline: this runs per tween per frame.
inline Vec3 between(const Values& from, const Values& to, float eased, bool done) {
    return done ? vec3(to) : vec3(from) + (vec3(to) - vec3(from)) * eased;
}
inline float between1(const Values& from, const Values& to, float eased, bool done) {
    return done ? to[0] : from[0] + (to[0] - from[0]) * eased;
}
// Angles unwrapped for the shortest path end past 360 or below 0; the end is written wrapped,
// so that a rotation back to 0 reads back as exactly 0, not as 360's rounding error.
inline Vec3 betweenAngles(const Values& from, const Values& to, float eased, bool done) {
    Vec3 v = between(from, to, eased, done);
    return done ? Vec3{wrapDegrees(v.x), wrapDegrees(v.y), wrapDegrees(v.z)} : v;
}
inline Vec3 withAxis(Vec3 v, int axis, float value) {
    v[axis] = value;
    return v;
}

// A duration that is negative or not a number completes at once.
float sanitise(float duration) {
    return duration > 0 ? duration : 0;
}

}  // namespace

struct Tweens::Extras {
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    Curve curve;
    std::function<float()> getValue;
    std::function<void(float)> setValue;
    std::function<Color()> getColor;
    std::function<void(Color)> setColor;
    std::vector<Member> members;  // of a sequence, in the order they joined
};

// ---- handles ----

void TweenHandle::Kill() {
    if (owner_) owner_->kill(slot_, generation_);
}

bool TweenHandle::isActive() const {
    return owner_ && owner_->isActive(slot_, generation_);
}

Tween& Tween::ease(Ease ease) {
    if (auto* r = Tweens::recordOf(*this)) {
        r->ease = ease;
        r->flags &= ~Tweens::kHasCurve;
    }
    return *this;
}

Tween& Tween::ease(const Curve& curve) {
    auto* r = curve.empty() ? nullptr : Tweens::recordOf(*this);
    if (r) {
        owner_->extras(*r).curve = curve;
        r->flags |= Tweens::kHasCurve;
    }
    return *this;
}

Tween& Tween::unscaled(bool unscaled) {
    if (auto* r = Tweens::recordOf(*this)) {
        if (unscaled) {
            r->flags |= Tweens::kUnscaled;
        } else {
            r->flags &= ~Tweens::kUnscaled;
        }
    }
    return *this;
}

Tween& Tween::onUpdate(std::function<void()> fn) {
    if (auto* r = Tweens::recordOf(*this)) owner_->extras(*r).onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::onComplete(std::function<void()> fn) {
    if (auto* r = Tweens::recordOf(*this)) owner_->extras(*r).onComplete = std::move(fn);
    return *this;
}

Sequence& Sequence::append(Tween tween) {
    if (owner_) owner_->join(*this, tween, -1);
    return *this;
}

Sequence& Sequence::insert(float time, Tween tween) {
    if (owner_) owner_->join(*this, tween, time > 0 ? time : 0);
    return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
    if (auto* r = Tweens::recordOf(*this)) r->duration += sanitise(seconds);
    return *this;
}

Sequence& Sequence::onComplete(std::function<void()> fn) {
    if (auto* r = Tweens::recordOf(*this)) owner_->extras(*r).onComplete = std::move(fn);
    return *this;
}

// ---- creation ----

Tweens::Tweens(Log& log) : log_(log), freeSlot_(kNoSlot) {}

Tweens::~Tweens() = default;

Tween Tweens::create(Object* target, Property property, float duration, Values to, int axis) {
    endDestroyedTargets();  // a new object may reuse a destroyed one's address
    uint32_t slot = freeSlot_;
    if (slot == kNoSlot) {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.push_back({0, 0});
    } else {
        freeSlot_ = slots_[slot].index;
    }
    slots_[slot].index = static_cast<uint32_t>(records_.size());
    records_.push_back({target,
                        0,
                        sanitise(duration),
                        {},
                        to,
                        slot,
                        property,
                        Ease::OutQuad,
                        0,
                        static_cast<uint8_t>(axis)});
    return Tween(this, slot, slots_[slot].generation);
}

Tween Tweens::createAxis(Object& target, Property property, int axis, float to, float duration) {
    if (axis < 0 || axis > 2)
        throw IndexOutOfRange("tween axis " + std::to_string(axis) + " out of range (0 to 2)");
    return create(&target, property, duration, pack(to), axis);
}

Tween Tweens::localMove(Object& target, Vec3 to, float duration) {
    return create(&target, Property::LocalPosition, duration, pack(to));
}

Tween Tweens::move(Object& target, Vec3 to, float duration) {
    return create(&target, Property::Position, duration, pack(to));
}

Tween Tweens::localMoveAxis(Object& target, int axis, float to, float duration) {
    return createAxis(target, Property::LocalPositionAxis, axis, to, duration);
}

Tween Tweens::moveAxis(Object& target, int axis, float to, float duration) {
    return createAxis(target, Property::PositionAxis, axis, to, duration);
}

Tween Tweens::localRotate(Object& target, Vec3 eulerTo, float duration) {
    return create(&target, Property::LocalEuler, duration, pack(eulerTo));
}

Tween Tweens::rotate(Object& target, Vec3 eulerTo, float duration) {
    return create(&target, Property::Euler, duration, pack(eulerTo));
}

Tween Tweens::localRotateQuat(Object& target, Quat to, float duration) {
    return create(&target, Property::LocalQuat, duration, pack(to.normalized()));
}

Tween Tweens::localScale(Object& target, Vec3 to, float duration) {
    return create(&target, Property::LocalScale, duration, pack(to));
}

Tween Tweens::localScaleAxis(Object& target, int axis, float to, float duration) {
    return createAxis(target, Property::LocalScaleAxis, axis, to, duration);
}

Tween Tweens::color(Object& target, std::function<Color()> get, std::function<void(Color)> set,
                    Color to, float duration) {
    Tween t = create(&target, Property::Color, duration, pack(to));
    Extras& x = extras(*find(t.slot_, t.generation_));
    x.getColor = std::move(get);
    x.setColor = std::move(set);
    return t;
}

Tween Tweens::alpha(Object& target, std::function<Color()> get, std::function<void(Color)> set,
                    float to, float duration) {
    Tween t = create(&target, Property::Alpha, duration, pack(to));
    Extras& x = extras(*find(t.slot_, t.generation_));
    x.getColor = std::move(get);
    x.setColor = std::move(set);
    return t;
}

Tween Tweens::value(Object& target, std::function<float()> get, std::function<void(float)> set,
                    float to, float duration) {
    Tween t = create(&target, Property::Value, duration, pack(to));
    Extras& x = extras(*find(t.slot_, t.generation_));
    x.getValue = std::move(get);
    x.setValue = std::move(set);
    return t;
}

Sequence Tweens::sequence() {
    Tween t = create(nullptr, Property::Sequence, 0, {});
    return Sequence(this, t.slot_, t.generation_);
}

// ---- bookkeeping ----

Tweens::Record* Tweens::recordOf(const TweenHandle& handle) {
    return handle.owner_ ? handle.owner_->find(handle.slot_, handle.generation_) : nullptr;
}

Tweens::Record* Tweens::find(uint32_t slot, uint32_t generation) {
    if (slot >= slots_.size() || slots_[slot].generation != generation) return nullptr;
    return &records_[slots_[slot].index];
}

Tweens::Extras& Tweens::extras(Record& record) {
    auto& entry = extras_[record.slot];
    if (!entry) entry = std::make_shared<Extras>();
    record.flags |= kHasExtras;
    return *entry;
}

std::shared_ptr<Tweens::Extras> Tweens::extrasOf(const Record& record) const {
    if (!(record.flags & kHasExtras)) return nullptr;
    return extras_.at(record.slot);
}

bool Tweens::isActive(uint32_t slot, uint32_t generation) {
    endDestroyedTargets();
    return find(slot, generation) != nullptr;
}

void Tweens::kill(uint32_t slot, uint32_t generation) {
    Record* r = find(slot, generation);
    if (!r) return;
    auto x = end(*r);
    if (x)
        for (const Member& m : x->members) kill(m.slot, m.generation);
}

void Tweens::join(const TweenHandle& sequence, const Tween& tween, float at) {
    if (tween.owner_ != this) return;
    Record* seq = find(sequence.slot_, sequence.generation_);
    Record* r = find(tween.slot_, tween.generation_);
    if (!seq || !r || (r->flags & (kStarted | kInSequence))) return;
    if (at < 0) at = seq->duration;
    r->flags |= kInSequence;
    seq->duration = std::max(seq->duration, at + r->duration);
    extras(*seq).members.push_back({at, tween.slot_, tween.generation_});
}

std::shared_ptr<Tweens::Extras> Tweens::end(Record& record) {
    std::shared_ptr<Extras> x;
    if (record.flags & kHasExtras) {
        auto it = extras_.find(record.slot);
        x = std::move(it->second);
        extras_.erase(it);
    }
    record.flags = kDead;
    Slot& s = slots_[record.slot];
    ++s.generation;
    s.index = freeSlot_;
    freeSlot_ = record.slot;
    return x;
}

void Tweens::onObjectDestroyed(const Object& object) {
    if (!records_.empty()) destroyed_.push_back(&object);
}

// Destroyed targets are batched: a scene closing destroys many objects at once, and one pass
// over the tweens serves them all. Every entry point that could meet a stale target (or a new
// object at a stale address) comes through here first.
void Tweens::endDestroyedTargets() {
    if (destroyed_.empty()) return;
    std::sort(destroyed_.begin(), destroyed_.end());
    for (Record& r : records_)
        if (!(r.flags & kDead) && r.target &&
            std::binary_search(destroyed_.begin(), destroyed_.end(), r.target))
            end(r);
    destroyed_.clear();
}

template <typename F>
bool Tweens::guarded(const char* where, F&& fn) {
    bool ok = true;
    try {
        fn();
    } catch (const std::exception& e) {
        log_.error(std::string(where) + ": " + e.what());
        ok = false;
    }
    // The callback may have closed a scene; its tweens must not be touched again.
    endDestroyedTargets();
    return ok;
}

// ---- the frame ----

void Tweens::advance(float scaledDt, float unscaledDt) {
    endDestroyedTargets();
    // Live records move down over dead ones, keeping their order. Callbacks may append records
    // (which may reallocate), so records are re-read by index after each step.
    size_t count = records_.size();
    size_t kept = 0;
    auto keep = [&](size_t i) {
        if (records_[i].flags & kDead) return;
        if (kept != i) {
            records_[kept] = records_[i];
            records_[i].flags = kDead;  // the copy left behind must not be ended twice
            slots_[records_[kept].slot].index = static_cast<uint32_t>(kept);
        }
        ++kept;
    };
    for (size_t i = 0; i < count; ++i) {
        Record& r = records_[i];
        float dt = r.flags & kUnscaled ? unscaledDt : scaledDt;
        if (!stepMidway(r, r.elapsed + dt) && !(r.flags & (kDead | kInSequence))) {
            if (r.property == Property::Sequence) {
                stepSequence(i, dt);
            } else {
                step(i, r.elapsed + dt);
            }
        }
        keep(i);
    }
    for (size_t i = count; i < records_.size(); ++i) keep(i);
    records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(kept), records_.end());
}

bool Tweens::stepMidway(Record& r, float elapsed) {
    if ((r.flags & (kStarted | kHasExtras | kInSequence | kDead)) != kStarted ||
        r.property >= Property::Color || !(elapsed < r.duration))
        return false;
    r.elapsed = elapsed;
    applyTransform(r, evaluateEase(r.ease, elapsed / r.duration), false);
    return true;
}

void Tweens::step(size_t index, float elapsed) {
    if (stepMidway(records_[index], elapsed)) return;
    if (!(records_[index].flags & kStarted) && !begin(index)) return;
    Record& r = records_[index];
    r.elapsed = elapsed;
    bool done = !(elapsed < r.duration);
    float e = done ? 1 : eased(r, elapsed / r.duration);
    if (r.property < Property::Color) {
        applyTransform(r, e, done);
    } else if (!applyThroughAccessors(index, e, done)) {
        return;
    }
    if (done || (records_[index].flags & kHasExtras)) finishStep(index, done);
}

void Tweens::stepSequence(size_t index, float dt) {
    records_[index].flags |= kStarted;
    float clock = records_[index].elapsed += dt;
    auto x = extrasOf(records_[index]);  // kept alive should a member's callback kill the sequence
    // By index: a callback may append members.
    for (size_t m = 0; x && m < x->members.size(); ++m) {
        Member member = x->members[m];
        if (clock < member.at || !find(member.slot, member.generation)) continue;
        step(slots_[member.slot].index, clock - member.at);
    }
    Record& r = records_[index];
    if (!(r.flags & kDead) && clock >= r.duration) finishStep(index, true);
}

bool Tweens::begin(size_t index) {
    Record& r = records_[index];
    r.flags |= kStarted;
    Object& o = *r.target;
    switch (r.property) {
        case Property::LocalPosition:
            r.from = pack(o.localPosition());
            break;
        case Property::Position:
            r.from = pack(o.position());
            break;
        case Property::LocalPositionAxis:
            r.from = pack(o.localPosition()[r.axis]);
            break;
        case Property::PositionAxis:
            r.from = pack(o.position()[r.axis]);
            break;
        case Property::LocalEuler:
        case Property::Euler: {
            r.from = pack(r.property == Property::Euler ? o.eulerAngles() : o.localEulerAngles());
            for (int a = 0; a < 3; ++a) r.to[a] = r.from[a] + deltaAngle(r.from[a], r.to[a]);
            break;
        }
        case Property::LocalQuat:
            r.from = pack(o.localRotation());
            break;
        case Property::LocalScale:
            r.from = pack(o.localScale());
            break;
        case Property::LocalScaleAxis:
            r.from = pack(o.localScale()[r.axis]);
            break;
        case Property::Color:
        case Property::Alpha:
        case Property::Value: {
            auto x = extrasOf(r);
            uint32_t slot = r.slot, generation = slots_[slot].generation;
            Property property = r.property;
            Values from{};
            bool ok = guarded("Tween.get", [&] {
                if (property == Property::Value) {
                    from = pack(x->getValue());
                } else {
                    Color c = x->getColor();
                    from = property == Property::Color ? pack(c) : pack(c.a);
                }
            });
            return settle(slot, generation, ok, &from);
        }
        case Property::Sequence:
            break;
    }
    return true;
}

bool Tweens::settle(uint32_t slot, uint32_t generation, bool ok, const Values* from) {
    Record* r = find(slot, generation);
    if (r && !ok) end(*r);
    if (!r || !ok) return false;
    if (from) r->from = *from;
    return true;
}

float Tweens::eased(const Record& r, float t) const {
    if (r.flags & kHasCurve) return extras_.at(r.slot)->curve.evaluate(t);
    return evaluateEase(r.ease, t);
}

void Tweens::applyTransform(Record& r, float e, bool done) {
    Object& o = *r.target;
    switch (r.property) {
        case Property::LocalPosition:
            o.setLocalPosition(between(r.from, r.to, e, done));
            break;
        case Property::Position:
            o.setPosition(between(r.from, r.to, e, done));
            break;
        case Property::LocalPositionAxis:
            o.setLocalPosition(
                withAxis(o.localPosition(), r.axis, between1(r.from, r.to, e, done)));
            break;
        case Property::PositionAxis:
            o.setPosition(withAxis(o.position(), r.axis, between1(r.from, r.to, e, done)));
            break;
        case Property::LocalEuler:
            o.setLocalEulerAngles(betweenAngles(r.from, r.to, e, done));
            break;
        case Property::Euler:
            o.setEulerAngles(betweenAngles(r.from, r.to, e, done));
            break;
        case Property::LocalQuat: {
            Quat from{r.from[0], r.from[1], r.from[2], r.from[3]};
            Quat to{r.to[0], r.to[1], r.to[2], r.to[3]};
            o.setLocalRotation(done ? to : slerp(from, to, e));
            break;
        }
        case Property::LocalScale:
            o.setLocalScale(between(r.from, r.to, e, done));
            break;
        case Property::LocalScaleAxis:
            o.setLocalScale(withAxis(o.localScale(), r.axis, between1(r.from, r.to, e, done)));
            break;
        default:
            break;
    }
}

bool Tweens::applyThroughAccessors(size_t index, float e, bool done) {
    const Record& r = records_[index];
    auto x = extrasOf(r);
    uint32_t slot = r.slot, generation = slots_[slot].generation;
    Values from = r.from, to = r.to;
    Property property = r.property;
    bool ok = guarded("Tween.set", [&] {
        if (property == Property::Value) {
            x->setValue(between1(from, to, e, done));
        } else if (property == Property::Alpha) {
            Color c = x->getColor();
            c.a = between1(from, to, e, done);
            x->setColor(c);
        } else {
            Color f{from[0], from[1], from[2], from[3]}, t{to[0], to[1], to[2], to[3]};
            x->setColor(done ? t : lerp(f, t, e));
        }
    });
    return settle(slot, generation, ok, nullptr);
}

void Tweens::finishStep(size_t index, bool done) {
    Record& r = records_[index];
    if (!(r.flags & kHasExtras)) {
        if (done) end(r);
        return;
    }
    uint32_t slot = r.slot, generation = slots_[slot].generation;
    bool isSequence = r.property == Property::Sequence;
    auto x = extrasOf(r);
    if (x->onUpdate) {
        // Moved out while it runs, so that it may replace itself.
        auto fn = std::move(x->onUpdate);
        guarded("Tween.onUpdate", fn);
        if (!x->onUpdate) x->onUpdate = std::move(fn);
    }
    // The update callback may have killed it: then it does not complete.
    Record* now = find(slot, generation);
    if (!done || !now) return;
    end(*now);
    if (x->onComplete)
        guarded(isSequence ? "Sequence.onComplete" : "Tween.onComplete", x->onComplete);
}

}  // namespace vz
