// The scene's indexes of objects by name, tag and component type, and the lookups through them.
#include <algorithm>

#include "platform/scene.h"

namespace vz {

namespace {

bool usable(const Object& o) {
    return o.activeInHierarchy() && !o.destroying();
}

}  // namespace

// After a move the whole list is sorted again; otherwise only the entries past `sorted` are
// placed. objectOf maps an entry to its object, so lists of objects and of components share this
// code.
template <typename T, typename Key>
void Scene::sortByOrder(std::vector<T*>& list, uint64_t& sortedAt, size_t& sorted,
                        Key objectOf) const {
    auto earlier = [&](const T* a, const T* b) { return before(objectOf(a), objectOf(b)); };
    if (sortedAt != orderStamp_) {
        // Done before the sort so that its many comparisons can use numbers instead of climbing to
        // a common ancestor.
        ensureNumbered();
        // Stable: the components of one object keep the order they were added in.
        std::stable_sort(list.begin(), list.end(), earlier);
    } else {
        // Each entry added since goes after those of its object already placed.
        for (size_t i = sorted; i < list.size(); ++i) {
            // Everything before i is already in order, as the binary search requires. With places
            // 10, 20, 40 sorted and 30 appended, the search stops at 40 and the rotation yields
            // 10, 20, 30, 40.
            auto at =
                std::upper_bound(list.begin(), list.begin() + std::ptrdiff_t(i), list[i], earlier);
            std::rotate(at, list.begin() + std::ptrdiff_t(i), list.begin() + std::ptrdiff_t(i + 1));
        }
    }
    sortedAt = orderStamp_;
    sorted = list.size();
}

// Numbers count only while the order stamp is the one they were given at; an object still at
// kUnnumbered is compared by path even then.
bool Scene::before(const Object* a, const Object* b) const {
    if (numberedAt_ == orderStamp_ && a->order_ != Object::kUnnumbered &&
        b->order_ != Object::kUnnumbered)
        return a->order_ < b->order_;
    return pathBefore(a, b);
}

bool Scene::pathBefore(const Object* a, const Object* b) const {
    auto depthOf = [](const Object* o) {
        size_t depth = 0;
        for (; o->parent_; o = o->parent_) ++depth;
        return depth;
    };
    const size_t depthA = depthOf(a);
    const size_t depthB = depthOf(b);
    // At most one of these loops runs, lifting the deeper object to the other's depth.
    for (size_t d = depthA; d > depthB; --d) a = a->parent_;
    for (size_t d = depthB; d > depthA; --d) b = b->parent_;
    if (a == b) return depthA < depthB;  // one holds the other: parents come first
    // At equal depth both climb in step until they are siblings. Two roots share the null parent,
    // so the loop ends there at the latest and roots_ decides.
    while (a->parent_ != b->parent_) {
        a = a->parent_;
        b = b->parent_;
    }
    for (const Object* sibling : a->parent_ ? a->parent_->children_ : roots_) {
        if (sibling == a) return true;
        if (sibling == b) return false;
    }
    return false;
}

template <typename T>
void Scene::eraseFrom(std::vector<T*>& list, size_t& sorted, const T* entry) {
    auto it = std::find(list.begin(), list.end(), entry);
    if (it == list.end()) return;
    // Keeps `sorted` at the length of the ordered front: with 3 of 5 entries sorted, erasing index
    // 1 leaves 2, erasing index 4 leaves 3.
    if (size_t(it - list.begin()) < sorted) --sorted;
    list.erase(it);
}

// A new key's list has sortedAt 0, which differs from orderStamp_ as that starts at 1, so its
// first lookup sorts it in full.
void Scene::index(NameIndex& index, Object& o, const std::string& key) {
    index[key].objects.push_back(&o);
}

void Scene::unindex(NameIndex& index, Object& o, std::string_view key) {
    auto it = index.find(key);
    if (it == index.end()) return;  // the scene is closing and dropped its indexes first
    eraseFrom(it->second.objects, it->second.sorted, &o);
    if (it->second.objects.empty()) index.erase(it);
}

// The reference is to the index's own list: creating, renaming or destroying an object of this
// name can change or free it, so copy it before doing so.
const std::vector<Object*>& Scene::named(std::string_view name) const {
    static const std::vector<Object*> none;
    auto it = byName_.find(name);
    if (it == byName_.end()) return none;
    Named& named = it->second;
    sortByOrder(named.objects, named.sortedAt, named.sorted, [](const Object* o) { return o; });
    return named.objects;
}

// Expects name_ to hold the new name already, so oldName must not be a view of that string.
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
    sortByOrder(tagged.objects, tagged.sortedAt, tagged.sorted, [](const Object* o) { return o; });
    auto found = std::ranges::find_if(tagged.objects, [](const Object* o) { return usable(*o); });
    return found == tagged.objects.end() ? nullptr : *found;
}

void Scene::componentAdded(Component& c) {
    auto [it, made] = byType_.try_emplace(typeid(c));
    it->second.components.push_back(&c);
    if (made) ++typesStamp_;
}

void Scene::componentRemoved(Component& c) {
    // typeid needs the complete object: called from the base class's destructor it would name the
    // base and miss the list.
    auto it = byType_.find(typeid(c));
    if (it == byType_.end()) return;  // the scene is closing
    eraseFrom(it->second.components, it->second.sorted, &c);
    if (!it->second.components.empty()) return;
    byType_.erase(it);
    // Cached queries may still point at the erased list; the new stamp makes them rebuild before
    // they use it.
    ++typesStamp_;
}

Object* Scene::firstWithComponent(std::type_index wanted, bool (*isA)(const Component&)) const {
    // A query made here has stamp 0, below any typesStamp_, so it is filled at once. Its pointers
    // survive later insertions, as the map's elements do not move on a rehash.
    TypeQuery& query = typeQueries_[wanted];
    if (query.at != typesStamp_) {
        // Every listed type has a component to test, since empty ones are dropped.
        query.types.clear();
        for (auto& [type, typed] : byType_)
            if (isA(*typed.components.front())) query.types.push_back(&typed);
        query.at = typesStamp_;
    }
    Object* first = nullptr;
    for (Typed* typed : query.types) {
        sortByOrder(typed->components, typed->sortedAt, typed->sorted,
                    [](const Component* c) { return &c->object(); });
        for (Component* c : typed->components) {
            Object& o = c->object();
            // The list is in order, so nothing after this entry can beat the best so far. With the
            // best at 5, an inactive object at 3 is passed over and one at 8 ends the list.
            if (first && !before(&o, first)) break;
            if (usable(o) && !c->destroying_) {
                first = &o;
                break;
            }
        }
    }
    return first;
}

// typeQueries_ points into byType_, so both go together. Removals that follow find no entry and
// return.
void Scene::clearIndexes() {
    byName_.clear();
    byTag_.clear();
    byType_.clear();
    typeQueries_.clear();
    ++typesStamp_;
}

}  // namespace vz
