#pragma once
// Scene objects and the components attached to them.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace vz {

class Engine;
class Scene;
class Object;
struct TypeInfo;

// A behaviour attached to a scene object. Callbacks follow the engine's fixed frame order:
// onCreate and onEnable run inside the call that creates or activates it, start before its first
// update, then update and afterUpdate every frame while enabled in an active object.
class Component : public Lifetime {
  public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    virtual const TypeInfo& typeInfo() const = 0;
    // A copy for a template instantiation; references are remapped by the caller.
    virtual std::unique_ptr<Component> clone() const = 0;

    Object& object() const { return *object_; }
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled and on an object active in the hierarchy.
    inline bool isActiveAndEnabled() const;

    // Runs the routine at once up to its first wait; it then resumes once per frame after the
    // updates. Routines end with their component and when its object is deactivated.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

  protected:
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void afterUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // A pointer (mouse or touch) came over, or left, an interface element on this object.
    virtual void onPointerEnter() {}
    virtual void onPointerExit() {}

  private:
    friend class Object;
    friend class Engine;
    friend class PointerEvents;
    friend class Scene;

    // Its own or its object's destroy was requested: no more updates or routine steps.
    inline bool going() const;

    Object* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // onEnable ran without a matching onDisable
    bool destroying_ = false;
    size_t slot_ = 0;  // index in the engine's update list
    // Its routines neither ended nor stopped: deactivating the many components that have none
    // then costs no pass over every routine of the engine.
    uint32_t liveRoutines_ = 0;
};

class Object : public Lifetime {
  public:
    Object(Scene& scene, std::string name);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object() override;

    const std::string& name() const { return name_; }
    // The scene's index of names follows.
    void setName(std::string name);
    const std::string& tag() const { return tag_; }
    // The scene's index of tags follows.
    void setTag(std::string tag);

    bool activeSelf() const { return activeSelf_; }
    // Kept with the object (set by setActive and setParent over the subtree): the frame asks
    // it of every component, which must not cost a walk up the parents.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    // Destroy was requested; the object goes at the end of the frame.
    bool destroying() const { return destroying_; }

    Scene& scene() const { return *scene_; }
    Engine& engine() const;

    // Hierarchy.
    Object* parent() const { return parent_; }
    const std::vector<Object*>& children() const { return children_; }
    Object& child(long long index) const;
    void setParent(Object* parent, bool worldPositionStays = true);
    bool isChildOf(const Object& ancestor) const;
    // Descendant by a '/'-separated path of names, relative to this object.
    Object* find(std::string_view path) const;
    // Path of names from the scene root.
    std::string path() const;
    // Depth first, parents before children, children in order; visit returns whether to go
    // into the object's children (taken as they are once the object has been visited).
    void visitSubtree(const std::function<bool(Object&)>& visit) const;

    // Transform: local values are stored, world values derived through the parents.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        touch();
    }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) {
        localRotation_ = q.normalized();
        touch();
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        touch();
    }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 e) { setLocalRotation(Quat::euler(e)); }

    Vec3 position() const;
    void setPosition(Vec3 p);
    Quat rotation() const;
    void setRotation(Quat q);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 e) { setRotation(Quat::euler(e)); }
    Vec3 lossyScale() const;
    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    void lookAt(Vec3 worldTarget, Vec3 up = Vec3::up());
    // Rotates by Euler degrees about the local axes (or the world axes when world is true).
    void rotate(Vec3 eulerDegrees, bool world = false);

    // Change stamps, for caches of world-space state (the ray test's): every change of a local
    // transform value, the active flag or the parent, and what a component derives from them
    // (through touch()), takes the next value of one process-wide clock; the changes of one run
    // of the tween pass, between which no other code runs, share one value.
    uint64_t changeStamp() const { return stamp_; }
    // The latest stamp of this object and its parents: a world transform newer than a cache
    // shows as a greater value.
    uint64_t hierarchyChangeStamp() const;
    // A cache depends on this object's world state: it and its parents, now and after any
    // reparenting, are watched, and their changes move watchedClock(). Other objects change
    // without touching any cache.
    void watch();
    static uint64_t watchedClock() { return watchedClock_.load(std::memory_order_relaxed); }
    void touch() { stampWith(nextStamp()); }

    // Components.
    template <typename T, typename... Args>
    T& addComponent(Args&&... args) {
        return static_cast<T&>(attach(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component& attach(std::unique_ptr<Component> component);
    // Deferred like object destruction.
    void destroyComponent(Component& component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <typename T>
    T* getComponent() const {
        return getComponentWhere<T>([](const T&) { return true; });
    }
    // The first component of type T that pred accepts; allocates nothing.
    template <typename T, typename Pred>
    T* getComponentWhere(Pred pred) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !componentGoing(*c) && pred(*t)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !componentGoing(*c)) out.push_back(t);
        return out;
    }
    template <typename T>
    T* getComponentInParent() const {
        for (const Object* o = this; o; o = o->parent_)
            if (o->activeInHierarchy())
                if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    template <typename T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        T* found = nullptr;
        visitSubtree([&](Object& o) {
            if (found || (!includeInactive && !o.activeSelf_)) return false;
            found = o.getComponent<T>();
            return !found;
        });
        return found;
    }

  private:
    friend class Scene;
    friend class Engine;
    friend class Component;
    friend class Tweens;

    // The tween pass writes thousands of transforms with no other code between them: one clock
    // value serves the whole run (a locked add per object was most of its time).
    static uint64_t nextStamp() { return clock_.fetch_add(1, std::memory_order_relaxed) + 1; }
    void stampWith(uint64_t stamp) {
        stamp_ = stamp;
        if (watched_) watchedClock_.store(stamp, std::memory_order_relaxed);
    }

    bool componentGoing(const Component& c) const;
    // Whether the parent chain lets this object be active, its own flag aside.
    bool parentActive() const { return !parent_ || parent_->activeInHierarchy_; }
    // Sets the cached flag of the object and of the descendants that follow it.
    void refreshActiveInHierarchy(bool active);
    void propagateActivation(bool nowActive);
    void detachFromParent();

    Scene* scene_;
    std::string name_;
    std::string tag_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    Object* parent_ = nullptr;
    // Place in the scene's depth-first order, while its numbering holds; made since: none.
    static constexpr uint32_t kUnnumbered = UINT32_MAX;
    uint32_t order_ = kUnnumbered;
    std::vector<Object*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::one();
    uint64_t stamp_ = 0;
    bool watched_ = false;  // its parents are watched too
    static std::atomic<uint64_t> clock_;
    static std::atomic<uint64_t> watchedClock_;
};

bool Component::going() const {
    return destroying_ || (object_ && object_->destroying());
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && object_->activeInHierarchy();
}

}  // namespace vz
