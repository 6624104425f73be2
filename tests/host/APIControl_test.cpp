/*
 * Sends host commands to an APIControl and checks the messages, error lines and scene state that
 * result. Start-up and initALL run the same chain: apply the switcher's stored configuration, take
 * the view controller from the main camera's parent, take the hotspot set, clear the in-car flag,
 * start the intro and announce the viewer. A step that fails ends the chain with one error line,
 * so the state left behind tells how far it got. Gen1SurfaceTest has no view rig and stops early,
 * while Gen1StartUpTest builds the whole scene and can reach the end.
 */
#include "host/APIControl.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appearance/MatSwitch.h"
#include "appearance/MatSwitchDetail.h"
#include "camera/gen1_rig_fixture.h"
#include "controls/hotspot_set_fixture.h"
#include "platform/assets.h"
#include "platform/camera.h"
#include "platform/texture.h"
#include "support/core_fixture.h"
#include "support/surface_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::StartsWith;
using vztest::shownVariant;

// Without a hotspot set (C3D unset) start-up stops at taking it.
constexpr const char* kNoHotspots = "reference is unset or its object was destroyed";

// The surface on "APIControl", tagged as first-generation scenes tag it, with a switcher whose
// stored body colour is 2, in a scene without a view rig, so its start-up stops at the view
// controller; command() sends one command and returns the messages it caused.
class Gen1SurfaceTest : public vztest::CoreTest {
  protected:
    // Everything is wired inside one build call because start-up has to see the finished scene: MS
    // is assigned after addComponent, yet start-up already applies it. Setting isInCar to true
    // makes it visible whether the chain reached the step that clears it.
    void start(bool withMS = true) {
        engine().build([&] {
            ms = &vztest::buildMatSwitch<MatSwitch, MatSwitchDetail>(scene);
            ms->bodynum = 2;
            vz::Object& o = make("APIControl");
            o.setTag("APIcontrol");
            api = &o.addComponent<APIControl>();
            api->isInCar = true;
            if (withMS) api->MS = ms;
        });
        // Lines written during start-up are counted here so that newErrors() can leave them out.
        startErrors = errors().size();
    }
    // The mark does not move between commands, so this returns all errors since start(), not just
    // those of the latest command.
    std::vector<std::string> newErrors() const {
        const auto all = errors();
        return {all.begin() + long(startErrors), all.end()};
    }
    // One frame is stepped after sending, and only messages added since the call are returned. An
    // aborted command therefore shows up as an empty list.
    std::vector<std::string> command(const std::string& op, const std::string& text = "") {
        const size_t before = viewer.messages().size();
        viewer.send("APIControl", op, text);
        viewer.step(0.02f);
        const auto m = viewer.messages();
        return {m.begin() + long(before), m.end()};
    }

    // Both pointers stay null until start() has run, so each test calls it before using them.
    MatSwitch* ms = nullptr;
    APIControl* api = nullptr;
    size_t startErrors = 0;
};

// Only the body colour was stored as 2, so the doors and wheels show their default variant 0.
TEST_F(Gen1SurfaceTest, StartUpAppliesTheStoredConfigurationThenNeedsTheViewController) {
    start();
    EXPECT_EQ(shownVariant(*ms->CB[0]), 2);
    EXPECT_EQ(shownVariant(*ms->DM1[0]), 0);
    EXPECT_EQ(shownVariant(*ms->WheelsMS[0]), 0);
    // The tag is spelled "APIcontrol" and the object name "APIControl"; the tag serves this
    // lookup, while command() addresses the object by name.
    EXPECT_EQ(engine().findWithTag("APIcontrol")->getComponent<APIControl>(), api);
    // No main camera to find the controller by: the steps after it and message 2 do not run.
    EXPECT_THAT(errors(), ElementsAre("APIControl.onCreate: there is no main camera"));
    EXPECT_TRUE(api->isInCar);
    steps(3, 0.02f);
    EXPECT_THAT(viewer.messages(), IsEmpty());
}

// An unset MS is not an error: the configuration step is passed over and the chain goes on to the
// camera lookup, which gives the only error line.
TEST_F(Gen1SurfaceTest, WithoutMSStartUpSkipsTheConfiguration) {
    start(false);
    EXPECT_THAT(errors(), ElementsAre("APIControl.onCreate: there is no main camera"));
    EXPECT_EQ(shownVariant(*ms->CB[0]), -1);  // nothing applied
}

TEST_F(Gen1SurfaceTest, InitAllFromTheHostReappliesAndStopsAtTheSameStep) {
    start();
    // Changing the field alone shows nothing; initALL reads it again and brings variant 6 onto the
    // body. The error then carries the name of the command instead of onCreate.
    ms->bodynum = 6;
    EXPECT_THAT(command("initALL"), IsEmpty());
    EXPECT_EQ(shownVariant(*ms->CB[0]), 6);
    EXPECT_THAT(newErrors(), ElementsAre("APIControl.initALL: there is no main camera"));
    EXPECT_TRUE(api->isInCar);
}

TEST_F(Gen1SurfaceTest, TheMainCameraMustHaveAParentToFindTheControllerOn) {
    // The camera is made before start() so that start-up finds it and fails one check later, at
    // the missing parent.
    vz::Object& main = make("MainCamera");
    main.addComponent<vz::Camera>();
    start();
    EXPECT_THAT(errors(), ElementsAre("APIControl.onCreate: the main camera has no parent"));
    // With a parent that carries no controller, CMC stays empty and the hotspot set comes next.
    main.setParent(&make("Rig"));
    EXPECT_THAT(command("initALL"), IsEmpty());
    EXPECT_THAT(newErrors(), ElementsAre(std::string("APIControl.initALL: ") + kNoHotspots));
    EXPECT_FALSE(api->CMC);
}

// The collection runs on frames 50 and 100, counted from the surface's start, and drops assets
// that nothing but the asset store holds.
TEST_F(Gen1SurfaceTest, CollectsUnreferencedAssetsEveryFiftiethFrame) {
    start();
    // The texture is handed straight to the store and no other reference is kept, which makes it
    // collectable.
    auto pixel = [] { return vz::Texture::fromPixels("pixel", 1, 1, {255, 255, 255, 255}); };
    // 48 steps here and one after the add make 49, the last frame before the first collection.
    steps(48, 0.02f);
    engine().assets().add(pixel());
    steps(1, 0.02f);  // frame 49
    EXPECT_EQ(engine().assets().size(), 1u);
    steps(1, 0.02f);  // 50
    EXPECT_EQ(engine().assets().size(), 0u);
    // Added just after frame 50, this texture survives 49 more frames and goes on frame 100, which
    // shows that the collection repeats.
    engine().assets().add(pixel());
    steps(49, 0.02f);  // 51 to 99
    EXPECT_EQ(engine().assets().size(), 1u);
    steps(1, 0.02f);
    EXPECT_EQ(engine().assets().size(), 0u);
}

// The prefix is sent even for an empty text, and a colon inside the text passes through unchanged.
TEST_F(Gen1SurfaceTest, CallJsPrefixesItsTextAsAButtonReport) {
    start();
    EXPECT_THAT(command("CallJs", ""), ElementsAre("VR:ButtonClicked:"));
    EXPECT_THAT(command("CallJs", "Door:1"), ElementsAre("VR:ButtonClicked:Door:1"));
}

// A body colour also sets the mechanics' screen texture: APIControl_mechanics_test.
TEST_F(Gen1SurfaceTest, ConfigureSwitchReportsTheButtonThenTheCode) {
    start();
    // The code splits at underscores into in, color, 1 and Lux: the first two select the doors and
    // the third is the variant, so DM1 shows 1.
    EXPECT_THAT(command("ConfigureSwitch", "in_color_1_Lux"),
                ElementsAre("VR:ButtonClicked:ConfigureSwitchDone",
                            "VR:ConfigureSwitchDone:in_color_1_Lux"));
    EXPECT_EQ(shownVariant(*ms->DM1[0]), 1);
    EXPECT_THAT(command("ConfigureSwitch", "wheels_x_2_b"), SizeIs(2));
    EXPECT_EQ(shownVariant(*ms->WheelsMS[0]), 2);
    EXPECT_FLOAT_EQ(ms->Wheels[1]->localScale().y, 1.05f);
    // A code with fewer than four pieces switches nothing, yet both messages are still sent.
    EXPECT_THAT(command("ConfigureSwitch", "in"), SizeIs(2));

    // "one" is not a whole number, so the command aborts before either message, and doornum keeps
    // the 1 from the first code.
    EXPECT_THAT(command("ConfigureSwitch", "in_color_one_x"), IsEmpty());
    EXPECT_THAT(newErrors(), ElementsAre(StartsWith("APIControl.ConfigureSwitch: ")));
    EXPECT_EQ(ms->doornum, 1);
}

// Four pieces name a part, which needs the switcher, so the command fails without a message. The
// three-piece code names nothing, never touches MS and reports as usual.
TEST_F(Gen1SurfaceTest, ConfigureSwitchWithoutMSStopsOnlyWhenItHasSomethingToSwitch) {
    start(false);
    EXPECT_THAT(command("ConfigureSwitch", "ex_color_1_Lux"), IsEmpty());
    EXPECT_THAT(newErrors(), ElementsAre(StartsWith("APIControl.ConfigureSwitch: ")));
    EXPECT_THAT(
        command("ConfigureSwitch", "ex_color_1"),
        ElementsAre("VR:ButtonClicked:ConfigureSwitchDone", "VR:ConfigureSwitchDone:ex_color_1"));
}

// Width and height are the first two comma-separated pieces; the 60 after them does not disturb
// the result. The window stays windowed.
TEST_F(Gen1SurfaceTest, SetResolutionAppliesWindowedAndLogsTheTextsAsWritten) {
    start();
    command("SetResolution", "1280,720,60");
    EXPECT_EQ(engine().display().width(), 1280);
    EXPECT_EQ(engine().display().height(), 720);
    EXPECT_FALSE(engine().display().fullScreen());
    // The numbers are parsed as 800 and 600, but the log line repeats the pieces as sent, with the
    // leading space and the plus sign.
    command("SetResolution", " 800,+600");
    EXPECT_EQ(engine().display().height(), 600);
    std::vector<std::string> info;
    for (const vz::LogLine& l : viewer.logLines())
        if (l.level == vz::LogLevel::Info) info.push_back(l.text);
    EXPECT_THAT(info, ElementsAre("设置分辨率大小，宽1280 高720", "设置分辨率大小，宽 800 高+600"));

    // Each text lacks a whole number in one of the first two pieces. It costs one error line and
    // leaves the display at 800 by 600, so no half-applied size can result.
    for (const char* text : {"1280", "", "1280x720", "a,720", "1280,", ",720"}) {
        SCOPED_TRACE(text);
        const size_t errorsBefore = errors().size();
        EXPECT_THAT(command("SetResolution", text), IsEmpty());
        EXPECT_THAT(errors(), SizeIs(errorsBefore + 1));
        EXPECT_EQ(engine().display().width(), 800);
        EXPECT_EQ(engine().display().height(), 600);
    }
}

// Neither command needs a text, and one that is sent along has no effect.
TEST_F(Gen1SurfaceTest, OrientationCommandsTurnTheScreen) {
    start();
    command("VerticalScreen");
    EXPECT_EQ(engine().display().orientation, vz::ScreenOrientation::Portrait);
    command("ChangeLandscape", "ignored");
    EXPECT_EQ(engine().display().orientation, vz::ScreenOrientation::LandscapeLeft);
}

}  // namespace

namespace {

// A whole first-generation scene: the rig with the view controller on the main camera's parent,
// a switcher, the hotspot set, and the surface with CMC left for start-up to find.
class Gen1StartUpTest : public vztest::HotspotSetTest {
  protected:
    // The switches withHotspots and presetController are read here, so a test has to set them
    // before create(). CMC is left empty unless a preset is given, which makes start-up look for
    // the controller itself.
    void addToScene() override {
        if (withHotspots) HotspotSetTest::addToScene();
        ms = &vztest::buildMatSwitch<MatSwitch, MatSwitchDetail>(scene);
        ms->bodynum = 3;
        api->MS = ms;
        api->isInCar = true;
        if (presetController) api->CMC = presetController;
    }

    MatSwitch* ms = nullptr;
    CamRigController* presetController = nullptr;
    bool withHotspots = true;
};

// With every part present the chain runs to its end: isInCar is cleared, there is no error, and
// exactly one message goes out. Two frames later view0 has dropped to priority 8, against the 11
// it keeps when the intro does not run.
TEST_F(Gen1StartUpTest, StartUpRunsEveryStepAndAnnouncesTheViewer) {
    create();
    EXPECT_EQ(shownVariant(*ms->CB[0]), 3);
    EXPECT_EQ(api->CMC.get(), controller);
    EXPECT_EQ(api->hotspotSet().get(), set);
    EXPECT_FALSE(api->isInCar);
    EXPECT_THAT(errors(), IsEmpty());
    EXPECT_THAT(viewer.messages(), ElementsAre("VR:ButtonClicked:ViewerStarted"));
    EXPECT_TRUE(outsideShown());  // the view controller's Init synchronised the set
    frames(2, kDt);
    EXPECT_EQ(view0.priority, 8);  // the intro runs
}

TEST_F(Gen1StartUpTest, WithoutAHotspotSetInitAllStopsAtIt) {
    withHotspots = false;
    create();
    EXPECT_EQ(shownVariant(*ms->CB[0]), 3);  // step 2
    EXPECT_EQ(api->CMC.get(), controller);   // step 3
    // Step 4 stops it: the in-car flag, the intro and message 2 do not follow.
    EXPECT_THAT(errors(), ElementsAre(std::string("APIControl.onCreate: ") + kNoHotspots));
    EXPECT_TRUE(api->isInCar);
    // Ten frames give an intro time to show itself; the mask stays at 0 and view0 stays live, so
    // none was started.
    frames(10, kDt);
    EXPECT_FLOAT_EQ(maskAlpha(), 0);
    EXPECT_EQ(brain.liveCamera(), &view0);
    EXPECT_EQ(view0.priority, 11);
    EXPECT_THAT(viewer.messages(), IsEmpty());
}

// The rig's own controller is still on the main camera's parent, where the lookup would find it.
// Ending up with the preset shows that a CMC already set is not overwritten.
TEST_F(Gen1StartUpTest, AControllerSetInTheSceneIsKept) {
    engine().build([&] {
        presetController = &make("OtherRig").addComponent<CamRigController>();
        presetController->camerasVirtuals = {&view0, &view1, &driver, &row2Right, &row3, &row2Left};
        presetController->brain = &brain;
    });
    create();
    EXPECT_EQ(api->CMC.get(), presetController);
}

}  // namespace
