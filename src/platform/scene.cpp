/*
 * Creates and releases the scene's objects, finds them by path and walks the hierarchy. objects_
 * owns them, while roots_, the children lists and the indexes hold plain pointers that must be
 * dropped before an object dies.
 */
#include "platform/scene.h"

#include <algorithm>

#include "platform/parse.h"

namespace vz {

Scene::Scene(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}

Scene::~Scene() = default;

Object& Scene::createObject(std::string name, Object* parent) {
    auto owned = std::make_unique<Object>(*this, std::move(name));
    Object& o = *owned;
    objects_.emplace(&o, std::move(owned));
    if (parent) {
        o.parent_ = parent;
        o.activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(&o);
    } else {
        roots_.push_back(&o);
    }
    index(byName_, o, o.name_);
    return o;
}

void Scene::numberObjects() const {
    uint32_t next = 0;
    // Pushed in reverse so that the first is popped first: roots A and D, with B and C under A,
    // get A 0, B 1, C 2, D 3.
    numbering_.assign(roots_.rbegin(), roots_.rend());
    while (!numbering_.empty()) {
        Object* o = numbering_.back();
        numbering_.pop_back();
        o->order_ = next++;
        numbering_.insert(numbering_.end(), o->children_.rbegin(), o->children_.rend());
    }
    numberedAt_ = orderStamp_;
}

Object* Scene::find(std::string_view path) const {
    auto parts = split(path, "/");
    for (Object* root : roots_) {
        if (root->name() != parts.front()) continue;
        // For "A/B/C" this is "B/C"; for "A" it is empty and the root itself matches.
        std::string_view rest = path.size() > parts.front().size()
                                    ? path.substr(parts.front().size() + 1)
                                    : std::string_view();
        if (Object* o = rest.empty() ? root : root->find(rest)) return o;
    }
    return nullptr;
}

void Scene::forEachObject(const std::function<void(Object&)>& visit) const {
    // A copy, since visit may add or remove roots, which would invalidate the iteration.
    auto roots = roots_;
    for (Object* r : roots)
        r->visitSubtree([&](Object& o) {
            visit(o);
            return true;
        });
}

// Ownership passes to the caller; the pointer in roots_ or the parent's children_ stays and must
// be removed separately.
std::unique_ptr<Object> Scene::release(Object& object) {
    unindex(byName_, object, object.name_);
    if (!object.tag_.empty()) unindex(byTag_, object, object.tag_);
    auto node = objects_.extract(&object);
    return node.empty() ? nullptr : std::move(node.mapped());
}

void Scene::removeRoot(Object& o) {
    std::erase(roots_, &o);
}

}  // namespace vz
