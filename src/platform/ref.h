#pragma once
// Weak handles to scene objects and components: they read empty once the target is destroyed,
// and using an empty one aborts with MissingReference instead of touching freed memory.
#include <memory>
#include <type_traits>

#include "platform/abort.h"

namespace vz {

namespace detail {
struct Life {
    bool alive = true;
};
}  // namespace detail

// Base of everything a Ref can point at.
class Lifetime {
  public:
    Lifetime() : life_(std::make_shared<detail::Life>()) {}
    // A copy is a new thing with a life of its own.
    Lifetime(const Lifetime&) : Lifetime() {}
    Lifetime& operator=(const Lifetime&) { return *this; }
    virtual ~Lifetime() { life_->alive = false; }

    bool alive() const { return life_->alive; }
    const std::shared_ptr<detail::Life>& lifeToken() const { return life_; }

  protected:
    void endLife() { life_->alive = false; }

  private:
    std::shared_ptr<detail::Life> life_;
};

template <typename T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), life_(p ? p->lifeToken() : nullptr) {}
    Ref(T& p) : Ref(&p) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(o.get()) {}

    T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &operator*(); }
    T& operator*() const {
        T* p = get();
        if (!p) throw MissingReference("reference is unset or its object was destroyed");
        return *p;
    }
    void reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

  private:
    T* ptr_ = nullptr;
    std::shared_ptr<detail::Life> life_;
};

}  // namespace vz
