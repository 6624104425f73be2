/*
 * Checks the display switches on `cpo` (model detail, trim, pedals and background image) and the
 * message sent to the host after a given number of main camera renders. `DriveTest` reads
 * visibility and transforms right after each call, with no time run. `RenderCountTest` steps
 * single frames and reads what a recording bridge received, so the number of steps between a
 * request and a check matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mechanics/CarPhysicsFixture.h"
#include "platform/camera.h"
#include "platform/display.h"
#include "platform/host_bridge.h"
#include "platform/ui.h"

namespace {

using vztest::expectNear;
using vztest::kFrame;

class DriveTest : public vztest::CarPhysicsTest {
  protected:
    DriveTest() {
        // Creation order fixes the meaning of the indices used below and of the columns in the
        // model style table.
        for (const char* name : {"High", "Low", "DowLow", "DowHigh", "IntLow", "IntHigh"})
            groups.push_back(&make(name, &car));
        cpo.highModelObjects = refs({groups[0]});
        cpo.lowModelObjects = refs({groups[1]});
        cpo.dow_low = refs({groups[2]});
        cpo.dow_high = refs({groups[3]});
        cpo.int_low = refs({groups[4]});
        cpo.int_high = refs({groups[5]});
        cpo._Ace = &ace;
        cpo._Lux = &lux;
        cpo.IMG = &image;
        // The background tests depend on these numbers: a width of 2270 gives the image a scale of
        // 2, and a height of 2000 enters its offsets.
        engine().display().setResolution(2270, 2000, true);
    }
    static std::vector<bool> shown(const std::vector<vz::Object*>& objects) {
        std::vector<bool> out;
        for (vz::Object* o : objects) out.push_back(o->activeSelf());
        return out;
    }

    std::vector<vz::Object*> groups;
    vz::Object& ace = make("Ace", &car);
    vz::Object& lux = make("Lux", &car);
    vz::Object& background = make("Background", &car);
    vz::Image& image = background.addComponent<vz::Image>();
};

// Even styles use the low model and odd ones the high model, each with one matching group. 4 and
// -1 have to keep what style 2 left, so those rows must stay behind it.
TEST_F(DriveTest, ModelStyleShowsItsDetailAndOnlyItsGroup) {
    struct Case {
        int style;
        std::vector<bool> shown;  // high, low, dow_low, dow_high, int_low, int_high
    };
    for (const Case& c : {Case{2, {false, true, false, false, true, false}},
                          Case{4, {false, true, false, false, true, false}},  // unchanged
                          Case{-1, {false, true, false, false, true, false}},
                          Case{1, {true, false, false, true, false, false}},
                          Case{3, {true, false, false, false, false, true}},
                          Case{0, {false, true, true, false, false, false}}}) {
        SCOPED_TRACE(c.style);
        cpo.ChangeHighModel(c.style);
        EXPECT_EQ(shown(groups), c.shown);
    }
}

TEST_F(DriveTest, TrimVariantNeedsAnExactValueAndBothObjects) {
    struct Case {
        float isShow;
        bool ace, lux;
    };
    for (const Case c : {Case{1, false, true}, Case{0, true, false}, Case{0.5f, false, false}}) {
        SCOPED_TRACE(c.isShow);
        cpo.ChangeLuxOrAce(c.isShow);
        EXPECT_EQ(shown({&ace, &lux}), (std::vector<bool>{c.ace, c.lux}));
    }
    cpo._Lux = nullptr;
    // The 0.5 row left both hidden, so a value of 0 that still took effect would show up as a
    // visible `ace`.
    cpo.ChangeLuxOrAce(0);  // one missing: nothing
    EXPECT_FALSE(ace.activeSelf());
}

TEST_F(DriveTest, PedalsShowAndHideTogether) {
    std::vector<vz::Object*> pedals{&make("Brake", &car), &make("Throttle", &car)};
    cpo.KTAPedal = refs(pedals);
    cpo.SetKTAPedalActive(false);
    EXPECT_EQ(shown(pedals), (std::vector<bool>{false, false}));
    cpo.SetKTAPedalActive(true);
    EXPECT_EQ(shown(pedals), (std::vector<bool>{true, true}));
}

TEST_F(DriveTest, BackgroundFitsTheScreenWidthAndKeepsItsDepth) {
    background.setLocalPosition({5, 1, 7});
    cpo.SetBackGroundIMGPos(-100);
    expectNear(background.localScale(), {2, 2, 1});
    // 900 is half the screen height, 1000, plus the -100 passed in; x and z keep the values set
    // above.
    expectNear(background.localPosition(), {5, 900, 7});
}

TEST_F(DriveTest, BackgroundPercentageRunsBetweenTheImageEnds) {
    struct Case {
        float pos, y;
    };
    // (3248 - 2000) / 2 = 624.
    for (const Case c :
         {Case{0, 624}, Case{50, 0}, Case{100, -624}, Case{250, -624}, Case{-10, 624}}) {
        SCOPED_TRACE(c.pos);
        // Moved away first, because this command also sets x and z to 0, unlike
        // `SetBackGroundIMGPos`. At 50 percent y is 624 - 1248 x 0.5 = 0, and percentages beyond
        // either end are clamped.
        background.setLocalPosition({5, 1, 7});
        cpo.SetBackGroundIMG(c.pos);
        expectNear(background.localPosition(), {0, c.y, 0});
    }
}

// The global bridge pointer refers to a member, so the destructor has to uninstall it before that
// member is destroyed; otherwise later messages would go to a dead object.
class RenderCountTest : public vztest::CarPhysicsTest {
  protected:
    RenderCountTest() { vz::HostBridge::install(&bridge); }
    ~RenderCountTest() override { vz::HostBridge::install(nullptr); }
    std::vector<std::string> requestLines() const {
        std::vector<std::string> lines;
        // `rfind` with position 0 can match only at the start of the text, which makes it a prefix
        // test.
        for (const vz::LogLine& l : viewer.logLines())
            if (l.text.rfind("setMainCameraRenderCountCallback", 0) == 0) lines.push_back(l.text);
        return lines;
    }

    vz::RecordingHostBridge bridge;
    vz::Camera& camera = make("Main").addComponent<vz::Camera>();
};

// Without a renderer every frame is one render of the main camera.
TEST_F(RenderCountTest, ReportsTheCountThMainCameraRenderOnce) {
    // A render before the request does not count: the first request logs a frame count of 0.
    viewer.step(kFrame);
    cpo.SetMainCameraRenderCountCallback(3);
    viewer.step(kFrame);
    viewer.step(kFrame);
    EXPECT_TRUE(bridge.messages().empty());
    viewer.step(kFrame);
    EXPECT_EQ(bridge.messages(), std::vector<std::string>{"VR:CameraRenderFrameCallback:3"});
    run(1);
    EXPECT_EQ(bridge.messages().size(), 1u);

    cpo.SetMainCameraRenderCountCallback(1);  // a new request restarts the count
    viewer.step(kFrame);
    EXPECT_EQ(bridge.messages().back(), "VR:CameraRenderFrameCallback:1");
    // The second request finds a count of 4: three renders up to the report and one more, after
    // which the count stood still through the rest of `run(1)`.
    EXPECT_EQ(requestLines(),
              (std::vector<std::string>{"setMainCameraRenderCountCallback count:3,frameCount:0",
                                        "setMainCameraRenderCountCallback count:1,frameCount:4"}));
}

TEST_F(RenderCountTest, CountsOfZeroOrLessNeverReport) {
    for (int count : {0, -1}) {
        cpo.SetMainCameraRenderCountCallback(count);
        run(1);
    }
    EXPECT_TRUE(bridge.messages().empty());
}

TEST_F(RenderCountTest, DestroyedComponentStopsReporting) {
    cpo.SetMainCameraRenderCountCallback(2);
    // The request for two renders is still open at this point. `cpo` must not be used after this
    // line, as it goes with the car.
    engine().destroy(car);
    run(1);
    EXPECT_TRUE(bridge.messages().empty());
    // Without this check, a render callback that outlived its component and failed with an error
    // would pass unnoticed.
    EXPECT_TRUE(errors().empty());
}

}  // namespace
