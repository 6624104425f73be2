#pragma once
// A loaded scene: it owns its objects; roots keep their creation order.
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

  private:
    friend class Object;
    friend class Engine;

    std::unique_ptr<Object> release(Object& object);
    void addRoot(Object& o) { roots_.push_back(&o); }
    void removeRoot(Object& o);

    Engine& engine_;
    std::string name_;
    std::unordered_map<const Object*, std::unique_ptr<Object>> objects_;
    std::vector<Object*> roots_;
};

}  // namespace vz
