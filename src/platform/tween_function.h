#pragma once
// The callables a tween keeps (accessors and callbacks), held in place. Controllers start tweens
// with accessors while a finger drags or zooms, every frame; a std::function puts any capture
// larger than two pointers (a Ref is three) on the heap. Larger ones still go to the heap here.
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace vz {

template <typename Signature>
class TweenFunction;

template <typename R, typename... Args>
class TweenFunction<R(Args...)> {
  public:
    static constexpr size_t kInPlace = 48;

    TweenFunction() = default;
    TweenFunction(std::nullptr_t) {}
    template <typename F,
              typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, TweenFunction> &&
                                          std::is_invocable_r_v<R, std::decay_t<F>&, Args...>>>
    TweenFunction(F&& fn) {
        using Fn = std::decay_t<F>;
        // An empty std::function or a null function pointer stays empty, as it would in a
        // std::function, so that "is one set" keeps its answer.
        if constexpr (std::is_constructible_v<bool, const Fn&>)
            if (!static_cast<bool>(fn)) return;
        if constexpr (fitsInPlace<Fn>()) {
            ::new (static_cast<void*>(storage_)) Fn(std::forward<F>(fn));
            ops_ = &kInPlaceOps<Fn>;
        } else {
            ::new (static_cast<void*>(storage_)) Fn*(new Fn(std::forward<F>(fn)));
            ops_ = &kOnHeapOps<Fn>;
        }
    }
    TweenFunction(TweenFunction&& other) noexcept { take(other); }
    TweenFunction& operator=(TweenFunction&& other) noexcept {
        if (this != &other) {
            reset();
            take(other);
        }
        return *this;
    }
    TweenFunction(const TweenFunction&) = delete;
    TweenFunction& operator=(const TweenFunction&) = delete;
    ~TweenFunction() { reset(); }

    explicit operator bool() const { return ops_ != nullptr; }
    // Like std::function, calling an empty one throws std::bad_function_call.
    R operator()(Args... args) const {
        if (!ops_) throw std::bad_function_call();
        return ops_->invoke(const_cast<std::byte*>(storage_), std::forward<Args>(args)...);
    }

  private:
    struct Ops {
        R (*invoke)(std::byte*, Args&&...);
        void (*move)(std::byte* from, std::byte* to);  // from is destroyed
        void (*destroy)(std::byte*);
    };

    template <typename Fn>
    static constexpr bool fitsInPlace() {
        return sizeof(Fn) <= kInPlace && alignof(Fn) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<Fn>;
    }
    template <typename Fn>
    static Fn& inPlace(std::byte* at) {
        return *std::launder(reinterpret_cast<Fn*>(at));
    }
    template <typename Fn>
    static Fn*& onHeap(std::byte* at) {
        return *std::launder(reinterpret_cast<Fn**>(at));
    }

    template <typename Fn>
    static constexpr Ops kInPlaceOps{
        [](std::byte* at, Args&&... args) -> R {
            return static_cast<R>(inPlace<Fn>(at)(std::forward<Args>(args)...));
        },
        [](std::byte* from, std::byte* to) {
            ::new (static_cast<void*>(to)) Fn(std::move(inPlace<Fn>(from)));
            inPlace<Fn>(from).~Fn();
        },
        [](std::byte* at) { inPlace<Fn>(at).~Fn(); }};
    template <typename Fn>
    static constexpr Ops kOnHeapOps{
        [](std::byte* at, Args&&... args) -> R {
            return static_cast<R>((*onHeap<Fn>(at))(std::forward<Args>(args)...));
        },
        [](std::byte* from, std::byte* to) {
            ::new (static_cast<void*>(to)) Fn*(onHeap<Fn>(from));
        },
        [](std::byte* at) { delete onHeap<Fn>(at); }};

    void take(TweenFunction& other) noexcept {
        if (!other.ops_) return;
        other.ops_->move(other.storage_, storage_);
        ops_ = std::exchange(other.ops_, nullptr);
    }
    void reset() {
        if (ops_) std::exchange(ops_, nullptr)->destroy(storage_);
    }

    alignas(std::max_align_t) std::byte storage_[kInPlace];
    const Ops* ops_ = nullptr;
};

}  // namespace vz
