// The sample "Gen1Showroom" wires its surroundings: every host cycle step, the ambient light and
// the day/night switch reach their owners, with no error line but the steps' own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appearance/CarConfiguration.h"
#include "platform/engine.h"
#include "platform/mesh_renderer.h"
#include "platform/scene_manager.h"
#include "support/core_fixture.h"
#include "viewer/viewer.h"

namespace {

using ::testing::ElementsAre;

constexpr float kDt = 0.1f;

// Each test drives the loaded scene through send(), which hands back just the error lines written
// by that one command and the frame after it.
class Gen1SurroundingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        vz::SceneManager& scenes = viewer.engine().sceneManager();
        ASSERT_TRUE(scenes.loadPackage(VZ_SOURCE_DIR "/assets/samples/vehicle.gltf"));
        auto loading = scenes.loadSceneAsync("Gen1Showroom");
        ASSERT_TRUE(loading);
        while (!loading->isDone()) viewer.step(kDt);
        viewer.step(kDt);
    }
    // Counts the error lines before sending and returns those added since, so an expected line
    // from one step does not show up in the next step's result.
    std::vector<std::string> send(const std::string& object, const std::string& op,
                                  const std::string& text = "") {
        const size_t before = vztest::errorLines(viewer).size();
        viewer.send(object, op, text);
        viewer.step(kDt);
        const auto all = vztest::errorLines(viewer);
        return {all.begin() + long(before), all.end()};
    }
    // Gives null for a missing path, which the tests use to check that an object has appeared.
    vz::Object* find(const std::string& path) {
        return viewer.engine().activeScene()->find(path);
    }
    // Returns a reference to the renderer's material, so a test can hold it across commands and
    // see changes made in place. The path must exist and carry a mesh renderer.
    vz::Material& firstMaterial(const std::string& path) {
        return *find(path)->getComponent<vz::MeshRenderer>()->material();
    }

    vz::Viewer viewer;
};

TEST_F(Gen1SurroundingsTest, EveryCycleStepReachesItsOwner) {
    EXPECT_THAT(send("CarPhysics", "AndroidChangeWeather"), ElementsAre("AndroidChangeWeather:"));
    EXPECT_NE(find("WeatherRain"), nullptr);
    // From here on the steps log "AndroidOpenDoor:" whatever their own name is; only the weather
    // step above logs its own.
    EXPECT_THAT(send("CarPhysics", "AndroidChangeRoad"), ElementsAre("AndroidOpenDoor:"));
    // Asserted, not just expected, because the next lookup dereferences what lies below this
    // object.
    ASSERT_NE(find("RoadAsphalt"), nullptr);
    // The copy's surface lies under the car, on the floor.
    const vz::Vec3 surface = find("RoadAsphalt/RoadAsphaltSurface")->position();
    EXPECT_NEAR(surface.x, 0, 1e-4);
    EXPECT_NEAR(surface.z, 0, 1e-4);
    EXPECT_NEAR(surface.y, 0.02f, 1e-4);
    EXPECT_THAT(send("CarPhysics", "AndroidChangeCarSkin"), ElementsAre("AndroidOpenDoor:"));
    const CarConfiguration& config = *find("CarPhysics")->getComponent<CarConfiguration>();
    ASSERT_NE(config.currentPaint(), nullptr);
    EXPECT_EQ(config.currentPaint()->name, "BodyPaint0");
    // Compares property values and not identity, so the body may wear a copy of the paint.
    EXPECT_EQ(firstMaterial("Vehicle/Body").properties(), config.currentPaint()->properties());
    EXPECT_THAT(send("CarPhysics", "AndroidChangeCarPhysicsOpeation"),
                ElementsAre("AndroidOpenDoor:0"));
    // The same command again: the number in the line moves from 0 to 1, so the step keeps its
    // place between calls.
    EXPECT_THAT(send("CarPhysics", "AndroidChangeCarPhysicsOpeation"),
                ElementsAre("AndroidOpenDoor:1"));
    EXPECT_THAT(send("CarPhysics", "AndroidChangeDoubleLight"), ElementsAre("AndroidOpenDoor:"));
    EXPECT_TRUE(find("Vehicle/Lamps/doubleFlash")->activeSelf());
    EXPECT_THAT(send("CarPhysics", "AndroidChangeFarLight"), ElementsAre("AndroidOpenDoor:"));
    EXPECT_TRUE(find("Vehicle/Lamps/lightFrontL_Far")->activeSelf());
    // The text "1/2/3" must not appear in the logged line.
    EXPECT_THAT(send("CarPhysics", "AndroidOpenDoor", "1/2/3"), ElementsAre("AndroidOpenDoor:"));
}

TEST_F(Gen1SurroundingsTest, TheAmbientLightReachesTheBodyPaints) {
    EXPECT_THAT(send("APIControl", "SetAmbientColor", "255,0,51"), ::testing::IsEmpty());
    EXPECT_THAT(send("APIControl", "SetAmbientPow", "0.5"), ::testing::IsEmpty());
    const vz::Material& body = firstMaterial("Vehicle/Body");
    // Channels are divided by 255 and multiplied by 4: 255 gives 4, and 51 gives 0.2 * 4 = 0.8.
    // Alpha stays 1.
    EXPECT_EQ(body.getColor("_Ambientlaightcolor"), (vz::Color{4, 0, 0.8f, 1}));
    EXPECT_EQ(body.getFloat("_Ambientpow"), 0.5f);
    // The wheel's material lacks the property, and setting the ambient light must not add it.
    EXPECT_FALSE(firstMaterial("Vehicle/Wheels/WheelLF").hasProperty("_Ambientpow"));
}

TEST_F(Gen1SurroundingsTest, DayAndNightSwitchTheClearSkysPicture) {
    // The sky under "Templates" is checked through one reference, so the switch has to change this
    // very material.
    const vz::Material& sky = firstMaterial("Surroundings/Templates/SkyClear");
    ASSERT_NE(sky.getTexture("_Tex"), nullptr);
    EXPECT_EQ(sky.getTexture("_Tex")->name(), "SkyDay");
    EXPECT_THAT(send("CarPhysics", "ChangeDayTime"), ElementsAre("ChangeDayTime"));
    EXPECT_EQ(sky.getTexture("_Tex")->name(), "SkyNight");
    // The second switch brings the day picture back and, unlike the first, logs nothing.
    EXPECT_THAT(send("CarPhysics", "ChangeDayTime"), ::testing::IsEmpty());
    EXPECT_EQ(sky.getTexture("_Tex")->name(), "SkyDay");
}

}  // namespace
