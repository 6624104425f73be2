// The scene's indexes of objects by name, tag and component type, and the lookups through them.
#include <algorithm>

#include "platform/scene.h"

namespace vz {

namespace {

bool usable(const Object& o) {
    return o.activeInHierarchy() && !o.destroying();
}

}  // namespace

template <typename T, typename Key>
void Scene::sortByOrder(std::vector<T*>& list, uint64_t& sortedAt, Key objectOf) const {
    if (list.size() < 2 || sortedAt == orderStamp_) return;
    ensureNumbered();
    // Stable: the components of one object keep the order they were added in.
    std::stable_sort(list.begin(), list.end(), [&](const T* a, const T* b) {
        return objectOf(a)->order_ < objectOf(b)->order_;
    });
    sortedAt = orderStamp_;
}

void Scene::index(NameIndex& index, Object& o, const std::string& key) {
    Named& named = index[key];
    named.objects.push_back(&o);
    named.sortedAt = 0;
}

void Scene::unindex(NameIndex& index, Object& o, std::string_view key) {
    auto it = index.find(key);
    if (it == index.end()) return;  // the scene is closing and dropped its indexes first
    std::erase(it->second.objects, &o);
    if (it->second.objects.empty()) index.erase(it);
}

const std::vector<Object*>& Scene::named(std::string_view name) const {
    static const std::vector<Object*> none;
    auto it = byName_.find(name);
    if (it == byName_.end()) return none;
    Named& named = it->second;
    sortByOrder(named.objects, named.sortedAt, [](const Object* o) { return o; });
    return named.objects;
}

void Scene::renamed(Object& o, std::string_view oldName) {
    unindex(byName_, o, oldName);
    index(byName_, o, o.name_);
}

void Scene::retagged(Object& o, std::string_view oldTag) {
    if (!oldTag.empty()) unindex(byTag_, o, oldTag);
    if (!o.tag_.empty()) index(byTag_, o, o.tag_);
}

Object* Scene::firstTagged(std::string_view tag) const {
    auto it = byTag_.find(tag);
    if (it == byTag_.end()) return nullptr;
    Named& tagged = it->second;
    sortByOrder(tagged.objects, tagged.sortedAt, [](const Object* o) { return o; });
    auto found = std::ranges::find_if(tagged.objects, [](const Object* o) { return usable(*o); });
    return found == tagged.objects.end() ? nullptr : *found;
}

void Scene::componentAdded(Component& c) {
    auto [it, made] = byType_.try_emplace(typeid(c));
    it->second.components.push_back(&c);
    it->second.sortedAt = 0;
    if (made) ++typesStamp_;
}

void Scene::componentRemoved(Component& c) {
    auto it = byType_.find(typeid(c));
    if (it == byType_.end()) return;  // the scene is closing
    std::erase(it->second.components, &c);
    if (!it->second.components.empty()) return;
    byType_.erase(it);
    ++typesStamp_;
}

Object* Scene::firstWithComponent(std::type_index wanted, bool (*isA)(const Component&)) const {
    TypeQuery& query = typeQueries_[wanted];
    if (query.at != typesStamp_) {
        // Every listed type has a component to test, since empty ones are dropped.
        query.types.clear();
        for (auto& [type, typed] : byType_)
            if (isA(*typed.components.front())) query.types.push_back(&typed);
        query.at = typesStamp_;
    }
    if (query.types.size() > 1) ensureNumbered();
    Object* first = nullptr;
    for (Typed* typed : query.types) {
        sortByOrder(typed->components, typed->sortedAt,
                    [](const Component* c) { return &c->object(); });
        for (Component* c : typed->components) {
            Object& o = c->object();
            if (first && o.order_ >= first->order_) break;
            if (usable(o) && !c->destroying_) {
                first = &o;
                break;
            }
        }
    }
    return first;
}

void Scene::clearIndexes() {
    byName_.clear();
    byTag_.clear();
    byType_.clear();
    typeQueries_.clear();
    ++typesStamp_;
}

}  // namespace vz
