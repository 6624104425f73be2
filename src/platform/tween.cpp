/*
 * Creates tweens and sequences, hands out handles to them, and ends them when they are killed or
 * their target is destroyed. A handle is a slot and a generation: slots_ leads from the slot to
 * the record in records_, and a generation that has moved on turns calls through an old handle
 * into no-ops. Curves, callbacks and sequence members live apart in Extras, made on first need and
 * recycled after the tween ends. Destroyed targets are kept as bare addresses, so
 * endDestroyedTargets() must run before a new tween can be made on a reused one.
 */
#include "platform/tween.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/abort.h"
#include "platform/object.h"
#include "platform/tween_internal.h"

namespace vz {

using tween_values::pack;

namespace {

// Marks the end of the free list, so freeSlot_ holding it means a new slot must be added.
constexpr uint32_t kNoSlot = std::numeric_limits<uint32_t>::max();

// A duration that is negative or not a number completes at once.
float sanitise(float duration) {
    // Comparisons with NaN are false, so this form turns NaN into 0; testing for duration < 0
    // instead would let it through.
    return duration > 0 ? duration : 0;
}

}  // namespace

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
        // The curve itself stays in the extras; clearing the flag is what puts it out of use.
        r->flags &= ~Tweens::kHasCurve;
    }
    return *this;
}

Tween& Tween::ease(const Curve& curve) {
    // An empty curve is ignored and the easing set before stays.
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

Tween& Tween::onUpdate(TweenFunction<void()> fn) {
    if (auto* r = Tweens::recordOf(*this)) owner_->extras(*r).onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::onComplete(TweenFunction<void()> fn) {
    if (auto* r = Tweens::recordOf(*this)) owner_->extras(*r).onComplete = std::move(fn);
    return *this;
}

Sequence& Sequence::append(Tween tween) {
    // -1 tells join() to place the tween at the sequence's present end.
    if (owner_) owner_->join(*this, tween, -1);
    return *this;
}

Sequence& Sequence::insert(float time, Tween tween) {
    // Negative and NaN times become 0, so they cannot be taken for the -1 that append() passes.
    if (owner_) owner_->join(*this, tween, time > 0 ? time : 0);
    return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
    // The duration doubles as the place where the next append() starts: a 1 s tween, an interval
    // of 0.5 and a 2 s tween put the last at 1.5 and the end at 3.5.
    if (auto* r = Tweens::recordOf(*this)) r->duration += sanitise(seconds);
    return *this;
}

Sequence& Sequence::onComplete(TweenFunction<void()> fn) {
    if (auto* r = Tweens::recordOf(*this)) owner_->extras(*r).onComplete = std::move(fn);
    return *this;
}

// ---- creation ----

Tweens::Tweens(Log& log) : log_(log), freeSlot_(kNoSlot) {
    // Grown here, not in the frame in which tweens first end.
    spareNodes_.reserve(kSpare);
    retired_.reserve(kSpare);
}

Tweens::~Tweens() = default;

Tween Tweens::create(Object* target, Property property, float duration, Values to, int axis) {
    endDestroyedTargets();  // a new object may reuse a destroyed one's address
    uint32_t slot = freeSlot_;
    if (slot == kNoSlot) {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.push_back({0, 0});
    } else {
        // In a free slot, index holds the next free slot rather than a record's position.
        freeSlot_ = slots_[slot].index;
    }
    slots_[slot].index = static_cast<uint32_t>(records_.size());
    // Growing the vector may move the records, so a Record pointer must not be kept across a call
    // to create().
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
    // Checked before create(), so a bad axis leaves no slot or record behind.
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
    // A quaternion describes a pure rotation at unit length, so one that has drifted from it is
    // corrected here.
    return create(&target, Property::LocalQuat, duration, pack(to.normalized()));
}

Tween Tweens::localScale(Object& target, Vec3 to, float duration) {
    return create(&target, Property::LocalScale, duration, pack(to));
}

Tween Tweens::localScaleAxis(Object& target, int axis, float to, float duration) {
    return createAxis(target, Property::LocalScaleAxis, axis, to, duration);
}

Tween Tweens::createColor(Object& target, Property property, Values to, float duration,
                          TweenFunction<Color()> get, TweenFunction<void(Color)> set) {
    Tween t = create(&target, property, duration, to);
    // find() cannot give null here, as create() has just issued this slot and generation. The
    // getter is stored, not called, so the current colour is not read yet.
    Extras& x = extras(*find(t.slot_, t.generation_));
    x.getColor = std::move(get);
    x.setColor = std::move(set);
    return t;
}

Tween Tweens::color(Object& target, TweenFunction<Color()> get, TweenFunction<void(Color)> set,
                    Color to, float duration) {
    return createColor(target, Property::Color, pack(to), duration, std::move(get), std::move(set));
}

Tween Tweens::alpha(Object& target, TweenFunction<Color()> get, TweenFunction<void(Color)> set,
                    float to, float duration) {
    return createColor(target, Property::Alpha, pack(to), duration, std::move(get), std::move(set));
}

Tween Tweens::value(Object& target, TweenFunction<float()> get, TweenFunction<void(float)> set,
                    float to, float duration) {
    Tween t = create(&target, Property::Value, duration, pack(to));
    Extras& x = extras(*find(t.slot_, t.generation_));
    x.getValue = std::move(get);
    x.setValue = std::move(set);
    return t;
}

Sequence Tweens::sequence() {
    // Without a target, a sequence is never ended by endDestroyedTargets(). Its duration starts at
    // 0 and grows as tweens and intervals are added.
    Tween t = create(nullptr, Property::Sequence, 0, {});
    return Sequence(this, t.slot_, t.generation_);
}

// ---- bookkeeping ----

Tweens::Record* Tweens::recordOf(const TweenHandle& handle) {
    return handle.owner_ ? handle.owner_->find(handle.slot_, handle.generation_) : nullptr;
}

Tweens::Record* Tweens::find(uint32_t slot, uint32_t generation) {
    // The generation is compared before index is used, because a free slot's index is a link in
    // the free list. Once the tween of slot 3, generation 0, has ended, the slot is at 1 and the
    // old handle finds nothing, even after reuse.
    if (slot >= slots_.size() || slots_[slot].generation != generation) return nullptr;
    return &records_[slots_[slot].index];
}

Tweens::Extras& Tweens::extras(Record& record) {
    // The flag must agree with the map: the lookup result is used without a check.
    if (record.flags & kHasExtras) return *extras_.find(record.slot)->second;
    std::shared_ptr<Extras> x = freshExtras();
    Extras& made = *x;
    if (spareNodes_.empty()) {
        extras_.emplace(record.slot, std::move(x));
    } else {
        // A node taken out of a map may have its key rewritten, so an ended tween's node serves
        // again without a new allocation.
        auto node = std::move(spareNodes_.back());
        spareNodes_.pop_back();
        node.key() = record.slot;
        node.mapped() = std::move(x);
        extras_.insert(std::move(node));
    }
    record.flags |= kHasExtras;
    return made;
}

std::shared_ptr<Tweens::Extras> Tweens::freshExtras() {
    for (size_t i = retired_.size(); i-- > 0;) {
        // A count of 1 means that only retired_ still holds the object.
        if (retired_[i].use_count() != 1) continue;  // a callback of its tween is running
        std::shared_ptr<Extras> x = std::move(retired_[i]);
        // Order does not matter here, so the last entry fills the gap.
        retired_[i] = std::move(retired_.back());
        retired_.pop_back();
        *x = Extras{};  // the old captures go now
        return x;
    }
    return std::make_shared<Extras>();
}

// Returns a share, not a reference: if a callback kills its own tween, end() removes the map's
// entry, but the caller's share keeps the running function alive and stops freshExtras() from
// resetting it.
std::shared_ptr<Tweens::Extras> Tweens::extrasOf(const Record& record) const {
    if (!(record.flags & kHasExtras)) return nullptr;
    return extras_.at(record.slot);
}

bool Tweens::isActive(uint32_t slot, uint32_t generation) {
    // A tween whose target has just been destroyed must already read as inactive.
    endDestroyedTargets();
    return find(slot, generation) != nullptr;
}

void Tweens::kill(uint32_t slot, uint32_t generation) {
    Record* r = find(slot, generation);
    if (!r) return;
    // end() hands back the extras, so the member list can still be walked. Nested sequences end
    // through the recursion, and members that ended earlier are passed over by find(). No callback
    // is called.
    auto x = end(*r);
    if (x)
        for (const Member& m : x->members) kill(m.slot, m.generation);
}

void Tweens::join(const TweenHandle& sequence, const Tween& tween, float at) {
    if (tween.owner_ != this) return;
    Record* seq = find(sequence.slot_, sequence.generation_);
    Record* r = find(tween.slot_, tween.generation_);
    // A tween joins at most one sequence, and only before it has started.
    if (!seq || !r || (r->flags & (kStarted | kInSequence))) return;
    if (at < 0) at = seq->duration;
    r->flags |= kInSequence;
    // Inserting a 2 s tween at 0.5 into a 1 s sequence makes it 2.5 s; a 0.5 s tween at 0 leaves
    // it at 1. The member's length is read now, so fill a nested sequence before joining it.
    seq->duration = std::max(seq->duration, at + r->duration);
    extras(*seq).members.push_back({at, tween.slot_, tween.generation_});
}

std::shared_ptr<Tweens::Extras> Tweens::end(Record& record) {
    std::shared_ptr<Extras> x;
    if (record.flags & kHasExtras) {
        auto node = extras_.extract(record.slot);
        x = std::move(node.mapped());
        // The cap equals the capacity reserved in the constructor, so these lists do not grow
        // while tweens end.
        if (spareNodes_.size() < kSpare) spareNodes_.push_back(std::move(node));
        if (retired_.size() < kSpare) retired_.push_back(x);
    }
    // The record stays in records_, which keeps the positions held by other slots valid and lets
    // endDestroyedTargets() call this while looping. Assigning also clears kHasExtras, as the map
    // entry is gone.
    record.flags = kDead;
    Slot& s = slots_[record.slot];
    // Handles to the ended tween stop matching from here on.
    ++s.generation;
    s.index = freeSlot_;
    freeSlot_ = record.slot;
    return x;
}

void Tweens::onObjectDestroyed(const Object& object) {
    // Without records no tween can hold the address, so there is nothing to remember.
    if (!records_.empty()) destroyed_.push_back(&object);
}

// Destroyed targets are batched: a scene closing destroys many objects at once, and one pass
// over the tweens serves them all. Every entry point that could meet a stale target (or a new
// object at a stale address) comes through here first.
void Tweens::endDestroyedTargets() {
    if (destroyed_.empty()) return;
    // Sorted for the binary search below; only addresses are compared, the dead objects are not
    // read.
    std::sort(destroyed_.begin(), destroyed_.end());
    for (Record& r : records_)
        if (!(r.flags & kDead) && r.target &&
            std::binary_search(destroyed_.begin(), destroyed_.end(), r.target))
            end(r);
    destroyed_.clear();
}

}  // namespace vz
