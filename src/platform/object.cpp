#include "platform/object.h"

#include "platform/engine.h"
#include "platform/parse.h"
#include "platform/scene.h"

namespace vz {

// ---- Component ----

Component::Component(const Component& other) : Lifetime(other), enabled_(other.enabled_) {}

Component::~Component() = default;

Engine& Component::engine() const {
    return object_->engine();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!object_ || !object_->activeInHierarchy()) return;
    if (enabled) {
        engine().activate(*this);
    } else if (enableCalled_) {
        enableCalled_ = false;
        engine().callback(*this, "onDisable", &Component::onDisable);
    }
}

bool Component::going() const {
    return destroying_ || (object_ && object_->destroying());
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && object_->activeInHierarchy();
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

Engine& Object::engine() const {
    return scene_->engine();
}

bool Object::activeInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void Object::setActive(bool active) {
    if (activeSelf_ == active) return;
    bool was = activeInHierarchy();
    activeSelf_ = active;
    bool now = activeInHierarchy();
    if (was != now) propagateActivation(now);
}

void Object::propagateActivation(bool nowActive) {
    // Callbacks may add components or children: walk by index and over a copy.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (nowActive) {
            engine().activate(c);
        } else {
            engine().deactivate(c);
        }
    }
    auto kids = children_;
    for (Object* child : kids)
        if (child->activeSelf_) child->propagateActivation(nowActive);
}

Object& Object::child(long long index) const {
    return *checked(children_, index);
}

bool Object::isChildOf(const Object& ancestor) const {
    for (const Object* o = parent_; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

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
    if (parent && (parent == this || parent->isChildOf(*this)))
        throw Abort("cannot parent \"" + name_ + "\" under its own descendant");
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();
    bool was = activeInHierarchy();
    detachFromParent();
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
    } else {
        scene_->addRoot(*this);
    }
    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        Vec3 ps = parent ? parent->lossyScale() : Vec3::one();
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    bool now = activeInHierarchy();
    if (was != now) propagateActivation(now);
}

Object* Object::find(std::string_view path) const {
    const Object* at = this;
    for (const std::string& part : split(path, "/")) {
        const Object* next = nullptr;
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
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

Vec3 Object::position() const {
    return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

void Object::setPosition(Vec3 p) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
}

Quat Object::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Object::setRotation(Quat q) {
    localRotation_ = (parent_ ? parent_->rotation().inverse() * q : q).normalized();
}

Vec3 Object::lossyScale() const {
    return parent_ ? scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vec3 Object::transformPoint(Vec3 local) const {
    Vec3 p = localPosition_ + localRotation_ * scale(localScale_, local);
    return parent_ ? parent_->transformPoint(p) : p;
}

Vec3 Object::inverseTransformPoint(Vec3 world) const {
    Vec3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
    Vec3 r = localRotation_.inverse() * (p - localPosition_);
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {div(r.x, localScale_.x), div(r.y, localScale_.y), div(r.z, localScale_.z)};
}

void Object::lookAt(Vec3 worldTarget, Vec3 up) {
    Vec3 dir = worldTarget - position();
    if (dir.sqrMagnitude() > 0) setRotation(Quat::lookRotation(dir, up));
}

void Object::rotate(Vec3 eulerDegrees, bool world) {
    Quat q = Quat::euler(eulerDegrees);
    if (world) {
        setRotation(q * rotation());
    } else {
        localRotation_ = (localRotation_ * q).normalized();
    }
}

Component& Object::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    components_.push_back(std::move(component));
    engine().registerComponent(c);
    return c;
}

void Object::destroyComponent(Component& component) {
    engine().pendingComponentDestroy_.push_back(Ref<Component>(component));
    component.destroying_ = true;
}

bool Object::componentGoing(const Component& c) const {
    return c.destroying_;
}

}  // namespace vz
