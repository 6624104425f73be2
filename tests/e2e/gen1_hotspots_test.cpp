// The hotspot buttons of the sample "Gen1Showroom" as the scene wires them: the handle button
// moves the left-front door handle, the set answers the holders' names and the views, the line
// button remembers the line's icon. Pointer events are called on the button directly.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "controls/SingleButton.h"
#include "platform/engine.h"
#include "platform/scene_manager.h"
#include "support/core_fixture.h"
#include "viewer/viewer.h"

namespace {

constexpr float kDt = 0.02f;

class Gen1HotspotsSample : public ::testing::Test {
  protected:
    Gen1HotspotsSample() {
        engine().sceneManager().loadPackage(VZ_SOURCE_DIR "/assets/samples/vehicle.gltf");
        engine().sceneManager().loadSceneAsync("Gen1Showroom");
        run(3);  // the intro has settled
    }
    vz::Engine& engine() { return viewer.engine(); }
    void run(float seconds) {
        for (int i = 0; i < int(seconds / kDt); ++i) viewer.step(kDt);
    }
    vz::Object& find(const std::string& name) {
        vz::Object* o = engine().find(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    // Below "Hotspots", shown or not.
    vz::Object& hotspot(const std::string& path) {
        vz::Object* o = find("Hotspots").find(path);
        if (!o) throw std::runtime_error("no object Hotspots/" + path);
        return *o;
    }
    SingleButton& button(const std::string& name) {
        return *find(name).getComponent<SingleButton>();
    }
    void command(const std::string& op, const std::string& text = "") {
        viewer.send("APIControl", op, text);
        viewer.step(kDt);
    }

    vz::Viewer viewer;
};

TEST_F(Gen1HotspotsSample, StartsWithoutErrorsAndTheHandleButtonSlidesTheDoorHandle) {
    EXPECT_THAT(vztest::errorLines(viewer), ::testing::IsEmpty());
    vz::Object& handle = find("HandleLF");
    const vz::Vec3 home = handle.localPosition();
    button("HandleLFButtonIcon").onPointerEnter();
    run(1);
    EXPECT_NEAR(handle.localPosition().z, home.z + 0.025f, 1e-5);
    button("HandleLFButtonIcon").onPointerExit();
    run(1);
    EXPECT_EQ(handle.localPosition(), home);
}

TEST_F(Gen1HotspotsSample, TheSetAnswersHolderNamesAndFollowsTheViews) {
    command("BtnControl", "TrunkButton,0");
    EXPECT_FALSE(hotspot("OutsideButtons/TrunkButton").activeSelf());
    command("GoinToDrv");
    run(3);
    EXPECT_TRUE(hotspot("InsideButtons").activeSelf());
    EXPECT_FALSE(hotspot("OutsideButtons").activeSelf());
    EXPECT_FALSE(hotspot("InsideButtons/SeatButtonDrv").activeSelf());
    EXPECT_TRUE(hotspot("InsideButtons/SeatButtonRow3").activeSelf());
    SingleButton& screen = button("ScreenButtonIcon");
    EXPECT_FLOAT_EQ(screen.iconAlpha(), 1);  // back after the switch, in its own view
    const vz::Object& camera = find("MainCamera");
    const float d = (screen.object().position() - camera.position()).magnitude();
    EXPECT_NEAR(screen.object().localScale().x, std::clamp(d * 0.5f, 0.3f, 1.0f), 1e-3);
}

TEST_F(Gen1HotspotsSample, TheLineButtonRemembersTheLinesIcon) {
    command("SetLineState", "top");
    SingleButton& line = button("LineIcon");
    ASSERT_TRUE(line.Stemp);
    EXPECT_EQ(line.Stemp->name(), "Lineon");
}

}  // namespace
