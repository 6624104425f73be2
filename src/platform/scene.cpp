#include "platform/scene.h"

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
        parent->children_.push_back(&o);
    } else {
        roots_.push_back(&o);
    }
    return o;
}

Object* Scene::find(std::string_view path) const {
    auto parts = split(path, "/");
    for (Object* root : roots_) {
        if (root->name() != parts.front()) continue;
        std::string_view rest = path.size() > parts.front().size()
                                    ? path.substr(parts.front().size() + 1)
                                    : std::string_view();
        if (Object* o = rest.empty() ? root : root->find(rest)) return o;
    }
    return nullptr;
}

void Scene::forEachObject(const std::function<void(Object&)>& visit) const {
    auto roots = roots_;
    for (Object* r : roots)
        r->visitSubtree([&](Object& o) {
            visit(o);
            return true;
        });
}

std::unique_ptr<Object> Scene::release(Object& object) {
    auto node = objects_.extract(&object);
    return node.empty() ? nullptr : std::move(node.mapped());
}

void Scene::removeRoot(Object& o) {
    std::erase(roots_, &o);
}

}  // namespace vz
