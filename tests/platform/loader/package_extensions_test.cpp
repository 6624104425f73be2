// The glTF extensions the viewer draws. Lights a package names through KHR_lights_punctual: each
// becomes a Light on its node's object; a light that cannot be drawn is one problem at its place,
// and the rest of the package loads. KHR_materials_clearcoat: the material's clear coat.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/light.h"
#include "platform/loader/package.h"
#include "platform/material.h"
#include "support/core_fixture.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Nodes Key (light 0), Lamp (light 1), Spot (light 2) and Plain (none), all roots of "Main".
std::string package(const std::string& lights, const std::string& extensionsRequired = "") {
    // Both arguments are pasted in as JSON text: lights is the inside of the array, without its
    // brackets, and extensionsRequired is a whole member with its trailing comma, or nothing. The
    // nodes ask for lights 0, 1 and 2 whatever the list holds, so a list shorter than three leaves
    // the later nodes pointing past its end.
    return R"({"asset": {"version": "2.0"},)" + extensionsRequired + R"(
  "extensions": {"KHR_lights_punctual": {"lights": [)" +
           lights + R"(]}},
  "scenes": [{"name": "Main", "nodes": [0, 1, 2, 3]}],
  "nodes": [
    {"name": "Key", "extensions": {"KHR_lights_punctual": {"light": 0}}},
    {"name": "Lamp", "extensions": {"KHR_lights_punctual": {"light": 1}}},
    {"name": "Spot", "extensions": {"KHR_lights_punctual": {"light": 2}}},
    {"name": "Plain"}]})";
}

// The order matters: entry 0 goes to Key, 1 to Lamp and 2 to Spot. The point light leaves out its
// colour, so that Lamp shows the default.
constexpr const char* kGoodLights =
    R"({"type": "directional", "color": [1, 0.9, 0.8], "intensity": 2000},
       {"type": "point", "intensity": 40, "range": 12},
       {"type": "spot", "spot": {"innerConeAngle": 0.2, "outerConeAngle": 0.5}})";

class PackageLightsTest : public vztest::CoreTest {
  protected:
    PackageLightsTest() {
        // mkdtemp writes the chosen name over the six X characters in place, so the pattern has to
        // be a modifiable string that outlives the call.
        std::string pattern = (fs::temp_directory_path() / "vz_lights_XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
    }
    ~PackageLightsTest() override { fs::remove_all(dir_); }

    std::shared_ptr<vz::Package> load(const std::string& json) {
        problems.clear();
        std::ofstream(dir_ / "extensions.gltf") << json;
        return vz::Package::load(dir_ / "extensions.gltf", problems);
    }
    // Loads json and builds its scene afresh; problems holds what loading and building
    // reported.
    void build(const std::string& json) {
        problems.clear();
        std::ofstream(dir_ / "lights.gltf") << json;
        auto loaded = vz::Package::load(dir_ / "lights.gltf", problems);
        // A failed ASSERT leaves build() but not the test that called it; built_ then still names
        // the scene of the previous build, or null.
        ASSERT_TRUE(loaded);
        // errors() may already hold lines from earlier builds of the same test, so only those past
        // this mark are copied. Without it, the second case of a table would see the first one's
        // lines too.
        const size_t before = errors().size();
        // Each build gets its own scene, "Main1", "Main2" and so on, so that a light left by one
        // case cannot be found in the next. The scene asked of the package stays "Main".
        built_ = &engine().createScene("Main" + std::to_string(++builds_));
        loaded->buildScene("Main", *built_);
        const std::vector<std::string> all = errors();
        problems.insert(problems.end(), all.begin() + long(before), all.end());
    }
    const vz::Light* lightOn(std::string_view path) {
        vz::Object* o = built_ ? built_->find(path) : nullptr;
        // Null stands for a path that finds no object as well as for an object without a light.
        return o ? o->getComponent<vz::Light>() : nullptr;
    }

    std::vector<std::string> problems;

  private:
    fs::path dir_;
    vz::Scene* built_ = nullptr;
    int builds_ = 0;
};

TEST_F(PackageLightsTest, EachLightBecomesALightOnItsNodeInTheViewersUnits) {
    // With the extension listed as required too, an empty problem list shows that the loader
    // accepts it as one it supports.
    build(package(kGoodLights, R"("extensionsRequired": ["KHR_lights_punctual"],)"));
    EXPECT_THAT(problems, IsEmpty());
    const vz::Light* key = lightOn("Key");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->type, vz::LightType::Directional);
    EXPECT_EQ(key->color, (vz::Color{1, 0.9f, 0.8f, 1}));
    EXPECT_FLOAT_EQ(key->intensity, 2000);
    const vz::Light* lamp = lightOn("Lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->type, vz::LightType::Point);
    EXPECT_FLOAT_EQ(lamp->range, 12);
    // The package gives Lamp no colour, so this is the default.
    EXPECT_EQ(lamp->color, vz::Color::white());
    const vz::Light* spot = lightOn("Spot");
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->type, vz::LightType::Spot);
    // 0.2 * 180 / pi = 11.459 and 0.5 * 180 / pi = 28.648.
    EXPECT_NEAR(spot->innerConeAngle, 11.459f, 1e-3);  // degrees, from radians
    EXPECT_NEAR(spot->outerConeAngle, 28.648f, 1e-3);
    EXPECT_EQ(lightOn("Plain"), nullptr);
}

TEST_F(PackageLightsTest, AnUnusableLightIsOneProblemAtItsPlaceAndTheOthersLoad) {
    const struct {
        const char* name;
        std::string firstLight;
        std::string problem;
    } cases[] = {
        {"no type", R"({"intensity": 1})",
         "extensions.KHR_lights_punctual.lights[0].type: missing"},
        {"unknown type", R"({"type": "area"})",
         R"(extensions.KHR_lights_punctual.lights[0].type: unknown value "area")"},
        {"negative intensity", R"({"type": "point", "intensity": -3})",
         "extensions.KHR_lights_punctual.lights[0].intensity: must not be negative"},
        {"negative range", R"({"type": "point", "range": -1})",
         "extensions.KHR_lights_punctual.lights[0].range: must not be negative"},
        {"negative colour", R"({"type": "point", "color": [1, -1, 0]})",
         "extensions.KHR_lights_punctual.lights[0].color: must not be negative"},
        {"cone inside out",
         R"({"type": "spot", "spot": {"innerConeAngle": 0.6, "outerConeAngle": 0.5}})",
         "extensions.KHR_lights_punctual.lights[0].spot: cone angles must satisfy 0 <= "
         "innerConeAngle < outerConeAngle <= pi/2"},
        {"cone past a right angle", R"({"type": "spot", "spot": {"outerConeAngle": 2}})",
         "extensions.KHR_lights_punctual.lights[0].spot: cone angles must satisfy 0 <= "
         "innerConeAngle < outerConeAngle <= pi/2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The two lights after the faulty one are valid with nothing but a type, and they keep the
        // indices of Lamp and Spot in range, so that the first light is the only cause of a
        // problem.
        build(package(c.firstLight + R"(, {"type": "point"}, {"type": "spot"})"));
        // One matcher also means one line: node Key, which names the faulty light, must not add a
        // second problem of its own.
        EXPECT_THAT(problems, ElementsAre(::testing::HasSubstr(c.problem)));
        EXPECT_EQ(lightOn("Key"), nullptr);
        EXPECT_NE(lightOn("Lamp"), nullptr);
        EXPECT_NE(lightOn("Spot"), nullptr);
    }
}

TEST_F(PackageLightsTest, ANodeNamingALightPastTheListIsAProblemAndGetsNone) {
    // With a single light in the list, index 0 is good for Key, while Lamp (node 1) and Spot (node
    // 2) ask for indices 1 and 2.
    build(package(R"({"type": "point"})"));
    EXPECT_THAT(
        problems,
        ElementsAre(::testing::HasSubstr(
                        "nodes[1].extensions.KHR_lights_punctual.light: index 1 out of range"),
                    ::testing::HasSubstr(
                        "nodes[2].extensions.KHR_lights_punctual.light: index 2 out of range")));
    EXPECT_NE(lightOn("Key"), nullptr);
    EXPECT_EQ(lightOn("Lamp"), nullptr);
}

TEST_F(PackageLightsTest, AClearCoatBecomesTheMaterialsClearCoatProperties) {
    auto package = load(R"({"asset": {"version": "2.0"},
      "extensionsRequired": ["KHR_materials_clearcoat"],
      "materials": [
        {"name": "Paint", "extensions": {"KHR_materials_clearcoat":
          {"clearcoatFactor": 1, "clearcoatRoughnessFactor": 0.05}}},
        {"name": "Plain"}]})");
    ASSERT_TRUE(package);
    EXPECT_THAT(problems, IsEmpty());
    const vz::Material* paint = package->material("Paint");
    ASSERT_NE(paint, nullptr);
    EXPECT_FLOAT_EQ(paint->getFloat("_ClearCoat"), 1);
    EXPECT_FLOAT_EQ(paint->getFloat("_ClearCoatRoughness"), 0.05f);
    // find() tells an absent property from one set to zero: a material without the extension gets
    // no clear coat entry at all.
    EXPECT_EQ(package->material("Plain")->find("_ClearCoat"), nullptr);
}

}  // namespace
