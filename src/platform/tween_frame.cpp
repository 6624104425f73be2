// The per-frame pass: advancing tweens and sequences, taking start values, writing values and
// running callbacks.
#include <string>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/tween_internal.h"

namespace vz {

using tween_values::pack;
using tween_values::Values;

namespace {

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

}  // namespace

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
    // It may also have read change stamps (a ray test): later writes must read as newer.
    passStamp_ = Object::nextStamp();
    return ok;
}

void Tweens::advance(float scaledDt, float unscaledDt) {
    endDestroyedTargets();
    passStamp_ = Object::nextStamp();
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
    // Local values are stored as the setters store them, with the pass's stamp.
    switch (r.property) {
        case Property::LocalPosition:
            o.localPosition_ = between(r.from, r.to, e, done);
            o.stampWith(passStamp_);
            break;
        case Property::Position:
            o.setPosition(between(r.from, r.to, e, done));
            break;
        case Property::LocalPositionAxis:
            o.localPosition_[r.axis] = between1(r.from, r.to, e, done);
            o.stampWith(passStamp_);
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
            o.localScale_ = between(r.from, r.to, e, done);
            o.stampWith(passStamp_);
            break;
        case Property::LocalScaleAxis:
            o.localScale_[r.axis] = between1(r.from, r.to, e, done);
            o.stampWith(passStamp_);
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
