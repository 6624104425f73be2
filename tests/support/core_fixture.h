#pragma once
// A viewer with one empty scene, and helpers to set fields and read the error log.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"
#include "platform/scene.h"
#include "viewer/viewer.h"

namespace vztest {

// Resolves {"node": "<path from the scene root>"}; an unknown path resolves to nothing.
class PathContext : public vz::FieldContext {
  public:
    explicit PathContext(vz::Scene& scene) : scene_(scene) {}
    vz::Object* resolveNode(const vz::Value& reference) override {
        const vz::Value* node = reference.member("node");
        return node && node->asString() ? scene_.find(*node->asString()) : nullptr;
    }

  private:
    vz::Scene& scene_;
};

inline vz::Value nodeRef(std::string path) {
    return vz::Value::Members{{"node", std::move(path)}};
}

// The texts of the viewer's error lines so far, oldest first.
inline std::vector<std::string> errorLines(const vz::Viewer& viewer) {
    std::vector<std::string> out;
    for (const vz::LogLine& l : viewer.logLines())
        if (l.level == vz::LogLevel::Error) out.push_back(l.text);
    return out;
}

class CoreTest : public ::testing::Test {
  protected:
    vz::Engine& engine() { return viewer.engine(); }
    vz::Object& make(std::string name, vz::Object* parent = nullptr) {
        return scene.createObject(std::move(name), parent);
    }
    // Sets a registered field by its scene-facing name; throws vz::FieldError on a bad value.
    void set(vz::Component& c, std::string_view field, const vz::Value& value) {
        const vz::FieldBinding* binding = c.typeInfo().field(field);
        ASSERT_NE(binding, nullptr) << "no field " << field;
        binding->set(c, value, context);
    }
    std::vector<std::string> errors() const { return errorLines(viewer); }
    void steps(int count, float dt) {
        for (int i = 0; i < count; ++i) viewer.step(dt);
    }

    vz::Viewer viewer;
    vz::Scene& scene = viewer.engine().createScene("Test");
    PathContext context{scene};
};

}  // namespace vztest
