#pragma once
// A loaded scene: it owns its objects; roots keep their creation order.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/object.h"

namespace vz {

class Engine;

class Scene {
  public:
    Scene(Engine& engine, std::string name);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }
    Engine& engine() const { return engine_; }

    Object& createObject(std::string name, Object* parent = nullptr);
    const std::vector<Object*>& roots() const { return roots_; }
    // Object by a '/'-separated path of names from the scene root.
    Object* find(std::string_view path) const;
    // Depth first, roots in order, parents before children.
    void forEachObject(const std::function<void(Object&)>& visit) const;
    // Every object of the name, inactive and going ones included, in the order above. Looked up
    // in an index kept on create, rename and destroy, so that the cost does not grow with the
    // scene; the order is renumbered, one walk, only after the hierarchy changed.
    const std::vector<Object*>& named(std::string_view name) const;
    // The first object active in the hierarchy and not going, in the order above, whose tag is
    // the given one (not empty), or with a component that isA accepts (wanted names the type
    // isA tests for). Looked up in indexes kept like the one of names, so that handlers asking
    // per command pay for the objects of that tag or type, not for the scene.
    Object* firstTagged(std::string_view tag) const;
    Object* firstWithComponent(std::type_index wanted, bool (*isA)(const Component&)) const;

  private:
    friend class Object;
    friend class Engine;

    // An index's list: sorted up to `sorted`, later entries appended since.
    struct Named {
        std::vector<Object*> objects;
        uint64_t sortedAt = 0;  // the order stamp the list was last sorted by
        size_t sorted = 0;
    };
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    // Components of one concrete type, in the scene's order once sorted.
    struct Typed {
        std::vector<Component*> components;
        uint64_t sortedAt = 0;
        size_t sorted = 0;
    };
    // The concrete types a looked-up type matches, found again when a type comes or goes.
    struct TypeQuery {
        uint64_t at = 0;
        std::vector<Typed*> types;
    };
    using NameIndex = std::unordered_map<std::string, Named, NameHash, std::equal_to<>>;

    std::unique_ptr<Object> release(Object& object);
    void addRoot(Object& o) { roots_.push_back(&o); }
    void removeRoot(Object& o);
    void renamed(Object& o, std::string_view oldName);
    static void index(NameIndex& index, Object& o, const std::string& key);
    static void unindex(NameIndex& index, Object& o, std::string_view key);
    void retagged(Object& o, std::string_view oldTag);
    void componentAdded(Component& c);
    void componentRemoved(Component& c);
    // Drops every index at once, for a scene that goes whole.
    void clearIndexes();
    // An object moved. Creating one (appended to its parent's children or the roots) and
    // removing one keep the order of the rest: lists then place only their new entries.
    void orderChanged() { ++orderStamp_; }
    // Whether a comes before b in the order above: by their numbers where they hold, otherwise
    // by their places under their nearest common ancestor.
    bool before(const Object* a, const Object* b) const;
    bool pathBefore(const Object* a, const Object* b) const;
    template <typename T>
    static void eraseFrom(std::vector<T*>& list, size_t& sorted, const T* entry);
    void numberObjects() const;
    void ensureNumbered() const {
        if (numberedAt_ != orderStamp_) numberObjects();
    }
    // Sorts a list into the scene's order if the order changed since it was last sorted.
    template <typename T, typename Key>
    void sortByOrder(std::vector<T*>& list, uint64_t& sortedAt, size_t& sorted, Key objectOf) const;

    Engine& engine_;
    std::string name_;
    std::unordered_map<const Object*, std::unique_ptr<Object>> objects_;
    std::vector<Object*> roots_;
    mutable NameIndex byName_;
    mutable NameIndex byTag_;                                    // tagged objects only
    mutable std::unordered_map<std::type_index, Typed> byType_;  // no empty entry
    uint64_t typesStamp_ = 1;  // moves when byType_ gains or loses a type
    mutable std::unordered_map<std::type_index, TypeQuery> typeQueries_;
    uint64_t orderStamp_ = 1;
    mutable uint64_t numberedAt_ = 0;
    mutable std::vector<Object*> numbering_;  // the walk's stack, kept between walks
};

}  // namespace vz
