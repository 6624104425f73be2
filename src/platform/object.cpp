/*
 * Keeps the object tree and turns changes to it into scene and engine calls. Active state is
 * cached per object: setActive and setParent compare the old and new state, refresh the flags of
 * the subtree, and only then run the activation callbacks in a second walk. Transforms are stored
 * locally; world values are computed through the parents, and the world setters convert back.
 * Transform, active and parent changes go through touch(), whose stamps let caches notice them.
 */
#include "platform/object.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "platform/engine.h"
#include "platform/parse.h"
#include "platform/scene.h"

namespace vz {

// ---- Component ----

Component::Component(const Component& other) : Lifetime(other), enabled_(other.enabled_) {}

Component::~Component() = default;

// object_ is null until Object::attach sets it, so a component's constructor must not call this or
// StartRoutine.
Engine& Component::engine() const {
    return object_->engine();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Not attached yet: only the flag is kept.
    if (!object_) return;
    engine().refreshRunnable(*this);
    if (!object_->activeInHierarchy()) return;
    if (enabled) {
        engine().activate(*this);
    } else if (enableCalled_) {
        // Cleared before the call, so that an enable and disable made inside onDisable starts from
        // a closed pair. A component whose onEnable never ran gets no onDisable here.
        enableCalled_ = false;
        engine().callback(*this, "onDisable", &Component::onDisable);
    }
}

void Component::StartRoutine(Routine routine) {
    engine().startRoutine(*this, std::move(routine));
}

void Component::StopAllRoutines() {
    engine().stopRoutines(*this);
}

// ---- Object ----

Object::Object(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

Object::~Object() = default;

// The first stamp handed out is 1, so an object never changed, at stamp 0, is older than any
// change.
std::atomic<uint64_t> Object::clock_{0};
std::atomic<uint64_t> Object::watchedClock_{0};

void Object::watch() {
    // May stop at the first watched object, since the parents of a watched object are watched too;
    // setParent keeps that true.
    for (Object* o = this; o && !o->watched_; o = o->parent_) o->watched_ = true;
}

uint64_t Object::hierarchyChangeStamp() const {
    uint64_t latest = 0;
    for (const Object* o = this; o; o = o->parent_) latest = std::max(latest, o->stamp_);
    return latest;
}

Engine& Object::engine() const {
    return scene_->engine();
}

void Object::setName(std::string name) {
    if (name == name_) return;
    std::string old = std::exchange(name_, std::move(name));
    // The object already bears its new name here, so the old one is handed along.
    scene_->renamed(*this, old);
}

void Object::setTag(std::string tag) {
    if (tag == tag_) return;
    std::string old = std::exchange(tag_, std::move(tag));
    scene_->retagged(*this, old);
}

void Object::setActive(bool active) {
    if (activeSelf_ == active) return;
    bool was = activeInHierarchy_;
    activeSelf_ = active;
    touch();
    bool now = active && parentActive();
    // Under an inactive parent, for example, switching the own flag on changes nothing in the
    // hierarchy, and no callback runs.
    if (was == now) return;
    // Every flag first, so that the callbacks below see the whole subtree as it now is.
    refreshActiveInHierarchy(now);
    propagateActivation(now);
}

void Object::refreshActiveInHierarchy(bool active) {
    // An explicit stack, as in visitSubtree, whose storage is kept between calls.
    thread_local std::vector<Object*> stack;
    // The stack is shared by all calls on this thread, so refreshRunnable must not lead back into
    // this function.
    stack.assign(1, this);
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        o->activeInHierarchy_ = active;
        for (auto& c : o->components_) o->engine().refreshRunnable(*c);
        // An inactive child stays inactive whatever its parents do, and so does its subtree.
        for (Object* c : o->children_)
            if (c->activeSelf_) stack.push_back(c);
    }
}

void Object::propagateActivation(bool nowActive) {
    visitSubtree([&](Object& o) {
        // An inactive child keeps its subtree inactive whatever its parents do.
        if (&o != this && !o.activeSelf_) return false;
        // Callbacks may add components: walk by index.
        for (size_t i = 0; i < o.components_.size(); ++i) {
            // A reference to the component itself, not to its slot in the vector, so it holds when
            // a callback's addComponent makes the vector grow.
            Component& c = *o.components_[i];
            if (nowActive) {
                engine().activate(c);
            } else {
                engine().deactivate(c);
            }
        }
        return true;
    });
}

namespace {

// The storage of the walks below, one per nesting depth (a visitor may walk again, as an
// activation callback that shows another object does), kept between walks: a hover part shown
// every few frames must not allocate its walk's stack each time.
class WalkStack {
  public:
    WalkStack() : stack_(take()) {}
    WalkStack(const WalkStack&) = delete;
    WalkStack& operator=(const WalkStack&) = delete;
    // Runs also when a visitor throws, so the next walk at this depth finds an empty stack;
    // clear() keeps the storage.
    ~WalkStack() {
        stack_.clear();
        --depth();
    }
    std::vector<Object*>& get() { return stack_; }

  private:
    static size_t& depth() {
        thread_local size_t nested = 0;
        return nested;
    }
    static std::vector<Object*>& take() {
        // A deque: the stacks of the walks still running stay where they are as it grows.
        thread_local std::deque<std::vector<Object*>> stacks;
        if (depth() == stacks.size()) stacks.emplace_back();
        // The outermost walk takes stacks[0]; a walk started from its visitor takes stacks[1].
        return stacks[depth()++];
    }

    std::vector<Object*>& stack_;
};

}  // namespace

void Object::visitSubtree(const std::function<bool(Object&)>& visit) const {
    // An explicit stack: hierarchies from packages may be far deeper than the call stack.
    WalkStack walk;
    std::vector<Object*>& stack = walk.get();
    stack.push_back(const_cast<Object*>(this));
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        if (!visit(*o)) continue;
        // Pushed in reverse so that the first child is popped first, and its whole subtree is done
        // before the second. Waiting objects are held by plain pointer: a visitor must not delete
        // them.
        stack.insert(stack.end(), o->children_.rbegin(), o->children_.rend());
    }
}

Object& Object::child(long long index) const {
    return *checked(children_, index);
}

bool Object::isChildOf(const Object& ancestor) const {
    for (const Object* o = parent_; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

// Leaves the object in neither a child list nor the roots; the caller must put it into one of
// them.
void Object::detachFromParent() {
    if (parent_) {
        std::erase(parent_->children_, this);
        parent_ = nullptr;
    } else {
        scene_->removeRoot(*this);
    }
}

void Object::setParent(Object* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // Checked before anything changes, so a refused move leaves the tree as it was. A cycle would
    // make the walks up the parents endless.
    if (parent && (parent == this || parent->isChildOf(*this)))
        throw Abort("cannot parent \"" + name_ + "\" under its own descendant");
    // Read before detaching, as world values are derived through the old parents.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();
    bool was = activeInHierarchy_;
    detachFromParent();
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
    } else {
        scene_->addRoot(*this);
    }
    scene_->orderChanged();
    // The new ancestors now affect a watched object's world state, so they must be watched as
    // well.
    if (watched_ && parent) parent->watch();
    touch();
    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        Vec3 ps = parent ? parent->lossyScale() : Vec3::one();
        // A parent scale of 2 and a world scale of 3 give a local 1.5; on an axis where the
        // parent's scale is 0, the world value is kept.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
        touch();
    }
    bool now = activeSelf_ && parentActive();
    if (was == now) return;
    refreshActiveInHierarchy(now);
    propagateActivation(now);
}

Object* Object::find(std::string_view path) const {
    const Object* at = this;
    for (const std::string& part : split(path, "/")) {
        const Object* next = nullptr;
        // The first child of that name is taken for good: if a later namesake holds the rest of
        // the path, the result is still nullptr. Inactive children count.
        for (Object* c : at->children_)
            if (c->name_ == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<Object*>(at);
}

std::string Object::path() const {
    std::vector<const Object*> chain;
    for (const Object* o = this; o; o = o->parent_) chain.push_back(o);
    std::string text;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        // The second test matters when the root's name is empty: its child "a" still gets the path
        // "/a".
        if (!text.empty() || it != chain.rbegin()) text += '/';
        text += (*it)->name_;
    }
    return text;
}

Vec3 Object::position() const {
    return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

void Object::setPosition(Vec3 p) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
    touch();
}

Quat Object::rotation() const {
    Quat q = localRotation_;
    for (const Object* o = parent_; o; o = o->parent_) q = o->localRotation_ * q;
    return q;
}

void Object::setRotation(Quat q) {
    // The stored rotation is kept at unit length because inverse() is only the conjugate.
    localRotation_ = (parent_ ? parent_->rotation().inverse() * q : q).normalized();
    touch();
}

// Multiplies axis by axis and leaves rotations out, so below a rotated parent with uneven scale it
// is an approximation.
Vec3 Object::lossyScale() const {
    Vec3 s = localScale_;
    for (const Object* o = parent_; o; o = o->parent_) s = scale(o->localScale_, s);
    return s;
}

Vec3 Object::transformPoint(Vec3 local) const {
    Vec3 p = local;
    // Scale, then rotate, then move, from this object up to the root. With position (5, 0, 0),
    // scale 2 and no rotation, (1, 0, 0) becomes (7, 0, 0).
    for (const Object* o = this; o; o = o->parent_)
        p = o->localPosition_ + o->localRotation_ * scale(o->localScale_, p);
    return p;
}

Vec3 Object::inverseTransformPoint(Vec3 world) const {
    // Runs whenever a world position is set, so each frame for a moving camera: the chain's
    // storage is kept between calls.
    thread_local std::vector<const Object*> chain;
    chain.clear();
    for (const Object* o = this; o; o = o->parent_) chain.push_back(o);
    // A zero scale cannot be undone; that axis yields 0.
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    Vec3 p = world;
    // Undoes transformPoint in the opposite order, root first: (7 - 5) / 2 brings the 7 back to 1.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Object& o = **it;
        Vec3 r = o.localRotation_.inverse() * (p - o.localPosition_);
        p = {div(r.x, o.localScale_.x), div(r.y, o.localScale_.y), div(r.z, o.localScale_.z)};
    }
    return p;
}

void Object::lookAt(Vec3 worldTarget, Vec3 up) {
    Vec3 dir = worldTarget - position();
    // A target at the object's own position gives no direction, so the rotation stays.
    if (dir.sqrMagnitude() > 0) setRotation(Quat::lookRotation(dir, up));
}

void Object::rotate(Vec3 eulerDegrees, bool world) {
    Quat q = Quat::euler(eulerDegrees);
    if (world) {
        // The factor on the right applies first: on the left q turns about world axes, on the
        // right about local ones.
        setRotation(q * rotation());
    } else {
        setLocalRotation(localRotation_ * q);
    }
}

Component& Object::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // Owner and list entry are in place before the scene and engine hear of the component, since
    // its callbacks may run inside this call and ask for them.
    c.object_ = this;
    components_.push_back(std::move(component));
    scene_->componentAdded(c);
    engine().registerComponent(c);
    return c;
}

void Object::destroyComponent(Component& component) {
    // The component stays in components_ for now; the flag set next already hides it from
    // getComponent.
    engine().pendingComponentDestroy_.push_back(Ref<Component>(component));
    component.destroying_ = true;
    engine().refreshRunnable(component);
}

// Looks at the component's own flag alone, unlike Component::going(): components of an object
// being destroyed are still found.
bool Object::componentGoing(const Component& c) const {
    return c.destroying_;
}

}  // namespace vz
