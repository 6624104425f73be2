// The lighting a package names, on the sample showroom at 320 x 180, headless: its own lights
// replace the default key light, its environment sets strength, sky and exposure, and a value
// that cannot be drawn is one error line while the rest draws as before. These need an X
// display (see support/renderer_required.h); about 2 s on two cores.
#ifdef VZ_RENDER_FILAMENT

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/engine.h"
#include "platform/environment.h"
#include "platform/light.h"
#include "platform/scene.h"
#include "render/Snapshot.h"
#include "render/filament/FilamentRenderer.h"
#include "render/filament/SceneLighting.h"
#include "support/core_fixture.h"
#include "support/image_compare.h"
#include "support/renderer_required.h"
#include "support/sample_picture.h"
#include "viewer/viewer.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using vztest::ImageRegion;

constexpr float kDt = 1.0f / 30;
constexpr int kLevels = 12;
constexpr ImageRegion kCar{90, 60, 140, 70};
constexpr ImageRegion kAboveTheCar{0, 0, 320, 40};

class FilamentLightingTest : public vztest::SamplePictureTest {
  protected:
    void SetUp() override {
        open("Gen2Showroom", 320, 180, kDt);
        if (renderer_) before = frame();
    }
    const vz::SceneLighting& lighting() const { return renderer_->lighting(); }
    vz::Object& add(const char* name) {
        return viewer.engine().scenes().front()->createObject(name);
    }
    // Draws the next frame and reads it.
    vz::Pixels next() {
        viewer.step(kDt);
        return frame();
    }
    long long changed(const vz::Pixels& after, const ImageRegion& region) const {
        return vztest::compareImages(before, after, kLevels, region).differing;
    }
    std::vector<std::string> errors() const { return vztest::errorLines(viewer); }

    vz::Pixels before;
};

TEST_F(FilamentLightingTest, ByDefaultTheStudioAndItsKeyLightLightTheScene) {
    EXPECT_TRUE(lighting().keyLightShown());
    EXPECT_EQ(lighting().packageLights(), 0u);
    EXPECT_FALSE(lighting().skyboxShown());
    EXPECT_FLOAT_EQ(lighting().ambientScale(), 1);
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(FilamentLightingTest, APackageLightReplacesTheKeyLightUntilItGoes) {
    vz::Object& lamp = add("RedLamp");
    lamp.setPosition({0, 4, 3});
    lamp.lookAt({0, 7.5f, 6});  // its -Z, along which it shines, at the car
    vz::Light& light = lamp.addComponent<vz::Light>();
    light.type = vz::LightType::Spot;
    light.color = {1, 0.1f, 0.1f, 1};
    light.intensity = 4000;
    const vz::Pixels lit = next();
    EXPECT_FALSE(lighting().keyLightShown());
    EXPECT_EQ(lighting().packageLights(), 1u);
    EXPECT_GT(changed(lit, kCar), 400);

    light.setEnabled(false);
    const vz::Pixels unlit = next();
    EXPECT_TRUE(lighting().keyLightShown());
    EXPECT_EQ(vztest::compareImages(before, unlit, kLevels).differing, 0);
    EXPECT_THAT(errors(), IsEmpty());
}

// The faulty value is named once with its place; nothing of it is drawn, the rest is.
TEST_F(FilamentLightingTest, UnusableLightsAndEnvironmentValuesAreOneErrorLineEach) {
    vz::Light& light = add("BadLamp").addComponent<vz::Light>();
    light.intensity = -1;
    vz::Environment& environment = add("Studio").addComponent<vz::Environment>();
    environment.exposure = 0;
    next();
    const vz::Pixels after = next();
    EXPECT_THAT(errors(),
                ElementsAre("renderer: light \"BadLamp\": intensity -1 is not a finite "
                            "number of 0 or more; not drawn",
                            "renderer: environment \"Studio\": exposure 0 is not a finite "
                            "number above 0; the default used"));
    EXPECT_TRUE(lighting().keyLightShown());
    EXPECT_EQ(vztest::compareImages(before, after, kLevels).differing, 0);
}

TEST_F(FilamentLightingTest, TheEnvironmentSetsStrengthSkyAndExposure) {
    vz::Environment& environment = add("Studio").addComponent<vz::Environment>();
    environment.intensity = 0;
    const vz::Pixels keyOnly = next();
    EXPECT_EQ(vz::writePng(keyOnly, ::testing::TempDir() + "lighting_key_only.png"), "");
    EXPECT_GT(changed(keyOnly, kCar), 1000);
    EXPECT_FLOAT_EQ(lighting().ambientScale(), 0);

    environment.intensity = 1;
    environment.skybox = true;
    const vz::Pixels sky = next();
    EXPECT_TRUE(lighting().skyboxShown());
    EXPECT_GT(changed(sky, kAboveTheCar), 5000);

    environment.skybox = false;
    environment.exposure = 2;
    EXPECT_GT(changed(next(), kCar), 1000);
    EXPECT_FALSE(lighting().skyboxShown());
    EXPECT_THAT(errors(), IsEmpty());
}

}  // namespace

#endif  // VZ_RENDER_FILAMENT
