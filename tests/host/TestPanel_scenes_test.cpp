// The sample test scenes driven as a person would: click and type lines of the session runner
// on the panels of "Gen2TestPanel" and "Gen1TestPanel".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "lighting/VZAPP_CarLight.h"
#include "platform/display.h"
#include "platform/engine.h"
#include "platform/rig.h"
#include "platform/scene.h"
#include "platform/ui_controls.h"
#include "support/core_fixture.h"
#include "vzviewer/session_runner.h"

namespace {

using ::testing::IsEmpty;

// Runs a whole viewer through the session runner's text commands, so a test meets the panel the
// way a user does: open() loads the sample vehicle with a scene, click() turns a control's path
// into screen coordinates, and run() feeds the lines to the runner. The test then reads the scene
// objects directly. Call open() first, since node(), at() and click() look in the active scene.
class TestPanelScene : public ::testing::Test {
  protected:
    void open(const std::string& scene) {
        run("load " VZ_SOURCE_DIR "/assets/samples/vehicle.gltf " + scene + "\nframes 2");
        // Errors logged up to here belong to loading; newErrors() returns just those that come
        // after.
        errorsBefore = errors().size();
    }
    void run(const std::string& script) {
        std::istringstream in(script + "\n");
        runner.run(in);
    }
    vz::Engine& engine() { return runner.viewer().engine(); }
    vz::Object& node(const std::string& path) {
        vz::Object* o = engine().activeScene()->find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // The centre of a control's rectangle, as a runner line's coordinates.
    std::string at(const std::string& path) {
        // The rectangle comes from the control's Image at the current display size, so it is
        // worked out anew for each click. int() drops the fraction: a centre at 152.5 is sent as
        // 152.
        const vz::ScreenRect r =
            node(path).getComponent<vz::Image>()->screenRect(engine().display());
        const vz::Vec2 c = (r.min + r.max) * 0.5f;
        return std::to_string(int(c.x)) + " " + std::to_string(int(c.y));
    }
    void click(const std::string& path) { run("click " + at(path) + "\nframes 2"); }
    std::vector<std::string> errors() { return vztest::errorLines(runner.viewer()); }
    std::vector<std::string> newErrors() {
        auto all = errors();
        return {all.begin() + long(errorsBefore), all.end()};
    }
    // Lists the operation behind each button call in the scene, repeats included, and expects each
    // call to have a target.
    std::vector<std::string> boundOperations() {
        std::vector<std::string> out;
        engine().activeScene()->forEachObject([&](vz::Object& o) {
            if (auto* b = o.getComponent<vz::Button>())
                for (const vz::UiCall& c : b->onClick) {
                    EXPECT_TRUE(c.target) << o.path();
                    out.push_back(c.operation);
                }
        });
        return out;
    }

    // The runner writes to this stream, so it is declared first: built before the runner and
    // destroyed after it.
    std::ostringstream out;
    vzviewer::SessionRunner runner{out};
    size_t errorsBefore = 0;
};

TEST_F(TestPanelScene, EveryPanelOperationHasOneButton) {
    for (const char* scene : {"Gen2TestPanel", "Gen1TestPanel"}) {
        SCOPED_TRACE(scene);
        open(scene);
        EXPECT_THAT(errors(), IsEmpty());
        const vz::TypeInfo& type = node("TestBtn").components().front()->typeInfo();
        std::multiset<std::string> wanted;
        // Multisets make the counts matter: with operations A and B, the bound calls A, A, B fail
        // just as a lone A does.
        for (const auto& [name, binding] : type.operations) wanted.insert(name);
        const auto bound = boundOperations();
        EXPECT_EQ(std::multiset<std::string>(bound.begin(), bound.end()), wanted);
    }
}

TEST_F(TestPanelScene, ClicksAndTypedValuesDriveTheSecondGenerationVehicle) {
    open("Gen2TestPanel");
    vz::Object& doorLF = *engine().find("DoorLF");
    vz::Object& windowLF = *engine().find("WindowLF");
    const vz::Quat doorShut = doorLF.localRotation();
    const vz::Vec3 windowUp = windowLF.localPosition();

    // The click gives the field the focus, the typed value goes into it, and the button then sends
    // that value with its command.
    click("UI/ForwardPanel/DoorsField");
    run("type 1\nframes 1");
    click("UI/ForwardPanel/ControlLFDoor");
    click("UI/ForwardPanel/WindowsField");
    run("type 40\nframes 1");
    click("UI/ForwardPanel/ControlLFWindow");
    run("step 3");
    EXPECT_FALSE(doorLF.localRotation() == doorShut);
    EXPECT_FALSE(windowLF.localPosition() == windowUp);

    auto& light = *engine().find("CarLight")->getComponent<Vz::vzapp::VZAPP_CarLight>();
    vz::Object& mark = node("UI/LampPanel/OnDippedLights/OnDippedLightsState");
    // The button is a toggle, so the first click must light the lamp and the second must put it
    // out again.
    for (bool on : {true, false}) {
        click("UI/LampPanel/OnDippedLights");
        EXPECT_EQ(light.DippedLights[0]->activeSelf(), on);
        EXPECT_EQ(mark.getComponent<vz::Image>()->enabled(), on) << "the mark shows the state";
    }
    EXPECT_THAT(newErrors(), IsEmpty());
}

// The pointer jumps to each click's point with the button down: without the interface test
// every click on the panel would turn the outside view.
TEST_F(TestPanelScene, ClicksAndDragsOnThePanelLeaveTheCameraAlone) {
    open("Gen2TestPanel");
    auto& view = *engine().find("View1")->getComponent<vz::VirtualCamera>();
    auto drag = [&](int x, int y) {
        // The drag has six positions 8 pixels apart, from x to x + 40, with the button pressed at
        // the first and released at the last; a frame after each lets the view react. The result
        // is the pan that this drag alone added.
        const float pan = view.pan.value;
        for (int i = 0; i <= 5; ++i)
            run("mouse " + std::to_string(x + 8 * i) + " " + std::to_string(y) +
                (i == 0 ? " down" : "") + "\nframes 1");
        run("mouse " + std::to_string(x + 40) + " " + std::to_string(y) + " up\nframes 1");
        return view.pan.value - pan;
    };
    const float before = view.pan.value;
    click("UI/LampPanel/OnclickWheel");
    click("UI/ForwardPanel/DoorsField");
    click("UI/LampPanel/OnclickWheel");
    EXPECT_EQ(view.pan.value, before);
    std::istringstream button(at("UI/LampPanel/OnFog_lights"));
    int x = 0, y = 0;
    button >> x >> y;
    // Starts 20 pixels left of the button's centre and ends 20 pixels right of it.
    EXPECT_EQ(drag(x - 20, y), 0.0f);
    EXPECT_NE(drag(960, 300), 0.0f) << "the same drag off the panel turns the view";
}

TEST_F(TestPanelScene, TheFirstGenerationPanelHidesGroupsAndShowsItsHelp) {
    open("Gen1TestPanel");
    vz::Object& wheel = *engine().find("WheelLF");
    // Clicked twice to check both directions of the toggle.
    click("UI/VisibilityPanel/OnclickWheel");
    EXPECT_FALSE(wheel.activeSelf());
    click("UI/VisibilityPanel/OnclickWheel");
    EXPECT_TRUE(wheel.activeSelf());
    click("UI/HelpToggle");
    EXPECT_TRUE(node("Help").activeSelf());
    EXPECT_THAT(newErrors(), IsEmpty());
}

}  // namespace
