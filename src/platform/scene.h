#pragma once
// A loaded scene: it owns its objects; roots keep their creation order.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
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

  private:
    friend class Object;
    friend class Engine;

    struct Named {
        std::vector<Object*> objects;
        uint64_t sortedAt = 0;  // the order stamp the list was last sorted by
    };
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    std::unique_ptr<Object> release(Object& object);
    void addRoot(Object& o) { roots_.push_back(&o); }
    void removeRoot(Object& o);
    void renamed(Object& o, std::string_view oldName);
    void unindex(Object& o, std::string_view name);
    // An object was added or moved; removals keep the order of the rest.
    void orderChanged() { ++orderStamp_; }
    void numberObjects() const;

    Engine& engine_;
    std::string name_;
    std::unordered_map<const Object*, std::unique_ptr<Object>> objects_;
    std::vector<Object*> roots_;
    mutable std::unordered_map<std::string, Named, NameHash, std::equal_to<>> byName_;
    uint64_t orderStamp_ = 1;
    mutable uint64_t numberedAt_ = 0;
    mutable std::vector<Object*> numbering_;  // the walk's stack, kept between walks
};

}  // namespace vz
