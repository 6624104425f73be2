#pragma once
// Value animation: tweens of an object's transform, or of any value reached through a getter
// and setter, and sequences of tweens on one clock.
//
// A tween takes its start value when it first advances, then moves to its end value over its
// duration through its ease (out-quadratic unless set). It ends with its target object, silently.
// Handles are weak: once a tween has completed or been killed they do nothing and read inactive
// (they must not outlive their Tweens, which lives as long as its engine). Callbacks may start or
// kill tweens; one that fails is logged as "Tween.onUpdate: <what>" (Tween.onComplete,
// Sequence.onComplete, Tween.get, Tween.set) and the tween goes on, except after a failed get or
// set, which ends it.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/curve.h"
#include "platform/ease.h"
#include "platform/math.h"
#include "platform/tween_function.h"

namespace vz {

class Log;
class Object;
class Tweens;

// What Tween and Sequence handles share: a generation-checked slot.
class TweenHandle {
  public:
    // Stops where it is, without completion. A no-op once it has ended.
    void Kill();
    bool isActive() const;

  protected:
    TweenHandle() = default;
    TweenHandle(Tweens* owner, uint32_t slot, uint32_t generation)
        : owner_(owner), slot_(slot), generation_(generation) {}

    friend class Tweens;
    Tweens* owner_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

class Tween : public TweenHandle {
  public:
    Tween() = default;

    Tween& ease(Ease ease);
    // The curve, evaluated on normalised time, replaces the ease; an empty curve is ignored.
    Tween& ease(const Curve& curve);
    // Runs on unscaled time, so it keeps going at time scale 0. Ignored inside a sequence.
    Tween& unscaled(bool unscaled = true);
    // Called after every advance that wrote the value, the last one included.
    Tween& onUpdate(TweenFunction<void()> fn);
    // Called once, after the end value is written; not called when killed.
    Tween& onComplete(TweenFunction<void()> fn);

  private:
    friend class Tweens;
    using TweenHandle::TweenHandle;
};

// Tweens on one clock: each starts when the clock reaches its time (taking its start value
// then) and completes when its time has passed. Killing a sequence kills its members.
class Sequence : public TweenHandle {
  public:
    Sequence() = default;

    // At the sequence's current end. Only a tween that has not started and is in no other
    // sequence joins; others are left as they are.
    Sequence& append(Tween tween);
    // At time seconds from the start; the end moves out to cover it.
    Sequence& insert(float time, Tween tween);
    // Moves the end out by seconds.
    Sequence& appendInterval(float seconds);
    // Called once the clock has passed the end and the members are done.
    Sequence& onComplete(TweenFunction<void()> fn);

  private:
    friend class Tweens;
    using TweenHandle::TweenHandle;
};

class Tweens {
  public:
    explicit Tweens(Log& log);
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;
    ~Tweens();

    Tween localMove(Object& target, Vec3 to, float duration);
    Tween move(Object& target, Vec3 to, float duration);  // world position
    // axis: 0 x, 1 y, 2 z; another value aborts with IndexOutOfRange.
    Tween localMoveAxis(Object& target, int axis, float to, float duration);
    Tween moveAxis(Object& target, int axis, float to, float duration);
    // Euler degrees, each axis along its shortest path.
    Tween localRotate(Object& target, Vec3 eulerTo, float duration);
    Tween rotate(Object& target, Vec3 eulerTo, float duration);  // world rotation
    Tween localRotateQuat(Object& target, Quat to, float duration);
    Tween localScale(Object& target, Vec3 to, float duration);
    Tween localScaleAxis(Object& target, int axis, float to, float duration);
    // A colour, or only its alpha, reached through get and set (image, material, ...).
    Tween color(Object& target, TweenFunction<Color()> get, TweenFunction<void(Color)> set,
                Color to, float duration);
    Tween alpha(Object& target, TweenFunction<Color()> get, TweenFunction<void(Color)> set,
                float to, float duration);
    Tween value(Object& target, TweenFunction<float()> get, TweenFunction<void(float)> set,
                float to, float duration);
    Sequence sequence();

    // Advances every running tween, in creation order; tweens created meanwhile start with the
    // next advance.
    void advance(float scaledDt, float unscaledDt);
    // Ends the tweens of a destroyed object silently.
    void onObjectDestroyed(const Object& object);

  private:
    friend class TweenHandle;
    friend class Tween;
    friend class Sequence;

    enum class Property : uint8_t {
        LocalPosition,
        Position,
        LocalPositionAxis,
        PositionAxis,
        LocalEuler,
        Euler,
        LocalQuat,
        LocalScale,
        LocalScaleAxis,
        Color,
        Alpha,
        Value,
        Sequence,
    };
    enum Flag : uint8_t {
        kStarted = 1,
        kUnscaled = 2,
        kInSequence = 4,  // driven by its sequence, skipped by the main pass
        kHasExtras = 8,   // has an entry in extras_
        kHasCurve = 16,   // eased by the curve in its extras
        kDead = 32,       // ended; dropped by the next pass
    };
    using Values = std::array<float, 4>;

    // Kept small and dense: the per-frame pass walks these in creation order.
    struct Record {
        Object* target;  // null for a sequence
        float elapsed;
        float duration;
        Values from;
        Values to;
        uint32_t slot;
        Property property;
        Ease ease;
        uint8_t flags;
        uint8_t axis;
    };
    struct Slot {
        uint32_t generation;
        uint32_t index;  // into records_ while in use, else the next free slot
    };
    struct Member {
        float at;
        uint32_t slot;
        uint32_t generation;
    };
    struct Extras;

    Tween create(Object* target, Property property, float duration, Values to, int axis = 0);
    Tween createAxis(Object& target, Property property, int axis, float to, float duration);
    // Color or Alpha: read and written through get and set.
    Tween createColor(Object& target, Property property, Values to, float duration,
                      TweenFunction<Color()> get, TweenFunction<void(Color)> set);
    Record* find(uint32_t slot, uint32_t generation);
    // The live record a handle names, or null.
    static Record* recordOf(const TweenHandle& handle);
    Extras& extras(Record& record);
    // Extras for a new entry: a retired one no callback still holds, emptied, or a new one.
    std::shared_ptr<Extras> freshExtras();
    std::shared_ptr<Extras> extrasOf(const Record& record) const;
    void kill(uint32_t slot, uint32_t generation);
    bool isActive(uint32_t slot, uint32_t generation);
    void join(const TweenHandle& sequence, const Tween& tween, float at);
    // Marks the record dead and frees its slot; returns its extras, if any.
    std::shared_ptr<Extras> end(Record& record);
    void endDestroyedTargets();

    // The per-frame path, forced inline (defined in tween_frame.cpp and used only there).
    [[gnu::always_inline]] inline void step(size_t index, float elapsed);
    // The common case, a started transform tween outside sequences, without extras and short of
    // its end: no user code to run. False for anything else.
    [[gnu::always_inline]] inline bool stepMidway(Record& record, float elapsed);
    void stepSequence(size_t index, float dt);
    bool begin(size_t index);
    [[gnu::always_inline]] inline void applyTransform(Record& record, float eased, bool done);
    bool applyThroughAccessors(size_t index, float eased, bool done);
    // After a getter or setter ran: false if the tween ended meanwhile or the call failed (which
    // ends it); otherwise stores the start value, if given.
    bool settle(uint32_t slot, uint32_t generation, bool ok, const Values* from);
    void finishStep(size_t index, bool done);
    [[gnu::always_inline]] inline float eased(const Record& record, float t) const;
    // Runs a user callback; a failure is logged and false returned.
    template <typename F>
    bool guarded(const char* where, F&& fn);

    Log& log_;
    uint64_t passStamp_ = 0;       // the change stamp of the pass's writes, new after any callback
    std::vector<Record> records_;  // creation order
    std::vector<Slot> slots_;
    uint32_t freeSlot_;
    std::unordered_map<uint32_t, std::shared_ptr<Extras>> extras_;  // by slot
    // Map nodes and extras of ended tweens, kept for the next ones: a controller that starts a
    // tween with accessors every frame (zooming) then allocates nothing. At most kSpare of each.
    static constexpr size_t kSpare = 64;
    std::vector<decltype(extras_)::node_type> spareNodes_;
    std::vector<std::shared_ptr<Extras>> retired_;
    std::vector<const Object*>
        destroyed_;  // targets gone since the last check; compared, never read
};

}  // namespace vz
