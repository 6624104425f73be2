#include "host/APIControl.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appearance/MatSwitch.h"
#include "appearance/MatSwitchDetail.h"
#include "support/core_fixture.h"
#include "support/surface_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::StartsWith;
using vztest::shownVariant;

// The surface on "APIControl", tagged as first-generation scenes tag it, with a switcher whose
// stored body colour is 2; command() sends one command and returns the messages it caused.
class Gen1SurfaceTest : public vztest::CoreTest {
  protected:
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
    }
    std::vector<std::string> command(const std::string& op, const std::string& text = "") {
        const size_t before = viewer.messages().size();
        viewer.send("APIControl", op, text);
        viewer.step(0.02f);
        const auto m = viewer.messages();
        return {m.begin() + long(before), m.end()};
    }

    MatSwitch* ms = nullptr;
    APIControl* api = nullptr;
};

TEST_F(Gen1SurfaceTest, StartUpAppliesTheStoredConfigurationAndSaysTheViewerStarted) {
    start();
    EXPECT_THAT(viewer.messages(), ElementsAre("VR:ButtonClicked:ViewerStarted"));
    EXPECT_EQ(shownVariant(*ms->CB[0]), 2);
    EXPECT_EQ(shownVariant(*ms->DM1[0]), 0);
    EXPECT_EQ(shownVariant(*ms->WheelsMS[0]), 0);
    EXPECT_FALSE(api->isInCar);
    EXPECT_EQ(engine().findWithTag("APIcontrol")->getComponent<APIControl>(), api);
    steps(3, 0.02f);
    EXPECT_THAT(viewer.messages(), SizeIs(1));
}

TEST_F(Gen1SurfaceTest, WithoutMSStartUpStillSaysTheViewerStarted) {
    start(false);
    EXPECT_THAT(viewer.messages(), ElementsAre("VR:ButtonClicked:ViewerStarted"));
    EXPECT_THAT(errors(), IsEmpty());
    EXPECT_EQ(shownVariant(*ms->CB[0]), -1);  // nothing applied
}

TEST_F(Gen1SurfaceTest, InitAllFromTheHostReappliesAndLeavesTheInsideView) {
    start();
    api->isInCar = true;
    ms->bodynum = 6;
    EXPECT_THAT(command("initALL"), IsEmpty());
    EXPECT_FALSE(api->isInCar);
    EXPECT_EQ(shownVariant(*ms->CB[0]), 6);
}

TEST_F(Gen1SurfaceTest, CallJsPrefixesItsTextAsAButtonReport) {
    start();
    EXPECT_THAT(command("CallJs", ""), ElementsAre("VR:ButtonClicked:"));
    EXPECT_THAT(command("CallJs", "Door:1"), ElementsAre("VR:ButtonClicked:Door:1"));
}

TEST_F(Gen1SurfaceTest, ConfigureSwitchReportsTheButtonThenTheCode) {
    start();
    EXPECT_THAT(command("ConfigureSwitch", "ex_color_1_Lux"),
                ElementsAre("VR:ButtonClicked:ConfigureSwitchDone",
                            "VR:ConfigureSwitchDone:ex_color_1_Lux"));
    EXPECT_EQ(shownVariant(*ms->CB[0]), 1);
    EXPECT_THAT(command("ConfigureSwitch", "wheels_x_2_b"), SizeIs(2));
    EXPECT_EQ(shownVariant(*ms->WheelsMS[0]), 2);
    EXPECT_FLOAT_EQ(ms->Wheels[1]->localScale().y, 1.05f);
    EXPECT_THAT(command("ConfigureSwitch", "in"), SizeIs(2));

    EXPECT_THAT(command("ConfigureSwitch", "in_color_one_x"), IsEmpty());
    EXPECT_THAT(errors(), ElementsAre(StartsWith("APIControl.ConfigureSwitch: ")));
    EXPECT_EQ(ms->doornum, 0);
}

TEST_F(Gen1SurfaceTest, ConfigureSwitchWithoutMSStopsOnlyWhenItHasSomethingToSwitch) {
    start(false);
    EXPECT_THAT(command("ConfigureSwitch", "ex_color_1_Lux"), IsEmpty());
    EXPECT_THAT(errors(), ElementsAre(StartsWith("APIControl.ConfigureSwitch: ")));
    EXPECT_THAT(
        command("ConfigureSwitch", "ex_color_1"),
        ElementsAre("VR:ButtonClicked:ConfigureSwitchDone", "VR:ConfigureSwitchDone:ex_color_1"));
}

TEST_F(Gen1SurfaceTest, SetResolutionAppliesWindowedAndLogsTheTextsAsWritten) {
    start();
    command("SetResolution", "1280,720,60");
    EXPECT_EQ(engine().display().width(), 1280);
    EXPECT_EQ(engine().display().height(), 720);
    EXPECT_FALSE(engine().display().fullScreen());
    command("SetResolution", " 800,+600");
    EXPECT_EQ(engine().display().height(), 600);
    std::vector<std::string> info;
    for (const vz::LogLine& l : viewer.logLines())
        if (l.level == vz::LogLevel::Info) info.push_back(l.text);
    EXPECT_THAT(info, ElementsAre("设置分辨率大小，宽1280 高720", "设置分辨率大小，宽 800 高+600"));

    for (const char* text : {"1280", "", "1280x720", "a,720", "1280,", ",720"}) {
        SCOPED_TRACE(text);
        const size_t errorsBefore = errors().size();
        EXPECT_THAT(command("SetResolution", text), IsEmpty());
        EXPECT_THAT(errors(), SizeIs(errorsBefore + 1));
        EXPECT_EQ(engine().display().width(), 800);
        EXPECT_EQ(engine().display().height(), 600);
    }
}

TEST_F(Gen1SurfaceTest, OrientationCommandsTurnTheScreen) {
    start();
    command("VerticalScreen");
    EXPECT_EQ(engine().display().orientation, vz::ScreenOrientation::Portrait);
    command("ChangeLandscape", "ignored");
    EXPECT_EQ(engine().display().orientation, vz::ScreenOrientation::LandscapeLeft);
}

}  // namespace
