// The first-generation surface's camera view, look and zoom commands.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/hotspot_set_fixture.h"
#include "host/APIControl.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Texts no integer command accepts; the decimal ones accept "1.5" and "99999999999" too.
const std::vector<std::string>& badNumbers() {
    // Splitting \xff from 1 keeps the digit out of the hex escape. The explicit length 3 keeps the
    // zero byte and the 0 after it; without it the text would end at the zero byte and read as a
    // valid 5. The value 99999999999 does not fit 32 bits.
    static const std::vector<std::string> texts = {"",
                                                   " ",
                                                   "abc",
                                                   "1.5",
                                                   "0x10",
                                                   "nan",
                                                   "inf",
                                                   "1e309",
                                                   "1,5",
                                                   "\xff"
                                                   "1",
                                                   "99999999999",
                                                   std::string("5\0"
                                                               "0",
                                                               3)};
    return texts;
}

// The rig, the surface and its hotspot set, so that start-up and switches run to the end.
class Gen1CameraCommandsTest : public vztest::HotspotSetTest {
  protected:
    Gen1CameraCommandsTest() {
        // The count is taken after create() so that newErrors() leaves out whatever set-up wrote.
        create();
        errorsAtStart = errors().size();
    }
    // The command fails with one error line and sends nothing.
    void expectRefused(const std::string& op, const std::string& text) {
        SCOPED_TRACE(op + " \"" + text + "\"");
        const size_t before = errors().size();
        EXPECT_THAT(command(op, text), IsEmpty());
        // The size is asserted before back() is read, which an empty log would not allow. The
        // rfind from position 0 is a starts-with test for the command's own prefix.
        ASSERT_THAT(errors(), SizeIs(before + 1));
        EXPECT_EQ(errors().back().rfind("APIControl." + op + ": ", 0), 0u) << errors().back();
    }
    std::vector<std::string> newErrors() const {
        const auto all = errors();
        return {all.begin() + long(errorsAtStart), all.end()};
    }

    size_t errorsAtStart = 0;
};

// Each round checks the command in stages: the flags and lastVcam at once, the full mask after ten
// more frames, and the live camera, hotspot groups and cleared mask once all has settled.
TEST_F(Gen1CameraCommandsTest, SeatViewsSetTheFlagCloseTheCarAndSwitchBehindOneFade) {
    struct Case {
        const char* op;
        vz::VirtualCamera* view;
    };
    for (Case c : {Case{"GoinToDrv", &driver}, Case{"GoinToRow2Car", &row2Right},
                   Case{"GoinToRow2CarL", &row2Left}, Case{"GoinToRow3Car", &row3}}) {
        SCOPED_TRACE(c.op);
        settleOutside();
        // Both flags start opposite to what the command must leave, so the checks below cannot
        // pass on leftovers from the round before.
        api->isInCar = false;
        cpo->onTrunkLid = true;
        const size_t errorsBefore = errors().size();
        EXPECT_THAT(command(c.op, "ignored"), IsEmpty());
        EXPECT_TRUE(api->isInCar);
        EXPECT_FALSE(cpo->onTrunkLid);
        EXPECT_EQ(controller->lastVcam.get(), c.view);
        // Reported at once, before the switch has finished.
        EXPECT_THAT(command("GetCamState"),
                    ElementsAre("VR:ButtonClicked:Inside", "VR:CamState:Inside"));
        frames(10, kDt);
        EXPECT_FLOAT_EQ(maskAlpha(), 1);
        settle();
        EXPECT_EQ(brain.liveCamera(), c.view);
        EXPECT_THAT(errors(), SizeIs(errorsBefore));
        EXPECT_TRUE(inside->activeSelf());  // the hotspot set followed
        EXPECT_FALSE(outside->activeSelf());
        EXPECT_FALSE(controller->camerachanging);  // reported done
        EXPECT_FLOAT_EQ(maskAlpha(), 0);
        command("GoinToOut");  // back outside for the next case
    }
}

TEST_F(Gen1CameraCommandsTest, GoinToOutLeavesTheCarAndDoesNothingWhenAlreadyOutside) {
    settleOutside();
    EXPECT_THAT(command("GoinToOut"), IsEmpty());
    // A seat switch has the mask at 1 after about this many frames, so a mask still at 0 shows
    // that no fade was started.
    frames(12, kDt);
    EXPECT_FLOAT_EQ(maskAlpha(), 0);
    EXPECT_THAT(newErrors(), IsEmpty());

    // Raising the priority puts the rig in the driver's view without a command, so GoinToOut has
    // something to leave; isInCar is then set by hand to match.
    driver.priority = 20;  // inside, by the rig alone
    settle();
    api->isInCar = true;
    EXPECT_THAT(command("GoinToOut", "x"), IsEmpty());
    EXPECT_FALSE(api->isInCar);
    EXPECT_THAT(newErrors(), IsEmpty());
    EXPECT_TRUE(outsideShown());
    EXPECT_EQ(controller->lastVcam.get(), &view1);
    EXPECT_THAT(command("GetCamState"),
                ElementsAre("VR:ButtonClicked:Outside", "VR:CamState:Outside"));
    EXPECT_EQ(api->GetCamePos(), "Outside");
}

TEST_F(Gen1CameraCommandsTest, InitIndrvIsOnOnlyForExactlyOne) {
    // The first 1 turns the flag on, so "true" has to turn it off and not just leave it; the last
    // 1 shows it can come back. The other texts count as off, not as errors.
    for (const char* text : {"1", "true", " 1", "01", "", "2", "1"}) {
        SCOPED_TRACE(text);
        EXPECT_THAT(command("InitIndrv", text), IsEmpty());
        EXPECT_EQ(api->GetNeedDrv(), std::string(text) == "1");
    }
    EXPECT_THAT(newErrors(), IsEmpty());
}

TEST_F(Gen1CameraCommandsTest, LookSpeedReachesTheFourSeatViewsOnly) {
    EXPECT_THAT(command("SetCamRotSpeed", "200"), IsEmpty());
    EXPECT_FLOAT_EQ(view1.pan.maxSpeed, 300);
    for (vz::VirtualCamera* seat : seats) {
        EXPECT_FLOAT_EQ(seat->pan.maxSpeed, 200);
        EXPECT_FLOAT_EQ(seat->tilt.maxSpeed, 200);
    }
    for (const std::string& text : badNumbers()) expectRefused("SetCamRotSpeed", text);
    // After all the refusals the speed is still the accepted 200; a partly read text, such as 1
    // from 1.5, would show here.
    for (vz::VirtualCamera* seat : seats) EXPECT_FLOAT_EQ(seat->pan.maxSpeed, 200);
}

TEST_F(Gen1CameraCommandsTest, RevertRotateSwapsTheDragAxesOutsideAndInside) {
    struct Axes {
        std::string h;
        bool hInverted;
        std::string v;
        bool vInverted;
        bool operator==(const Axes&) const = default;
    };
    auto axes = [](const vz::VirtualCamera& c) {
        return Axes{c.pan.inputAxis, c.pan.invert, c.tilt.inputAxis, c.tilt.invert};
    };
    command("SetRevertRotate", "1");
    EXPECT_EQ(axes(view1), (Axes{"Mouse Y", true, "Mouse X", false}));
    for (vz::VirtualCamera* seat : seats)
        EXPECT_EQ(axes(*seat), (Axes{"Mouse Y", false, "Mouse X", true}));
    // Every off text follows a fresh 1, so the normal axes must be put back each time. Outside and
    // seats have opposite inversion in both modes: with the swap off, view1 inverts only the tilt
    // and a seat only the pan.
    for (const char* off : {"0", "true", " 1", ""}) {
        SCOPED_TRACE(off);
        command("SetRevertRotate", "1");
        command("SetRevertRotate", off);
        EXPECT_EQ(axes(view1), (Axes{"Mouse X", false, "Mouse Y", true}));
        for (vz::VirtualCamera* seat : seats)
            EXPECT_EQ(axes(*seat), (Axes{"Mouse X", true, "Mouse Y", false}));
    }
    EXPECT_THAT(newErrors(), IsEmpty());
}

TEST_F(Gen1CameraCommandsTest, FieldsOfViewOutsideAndInside) {
    command("SetOutsideFOV", "35.5");
    EXPECT_FLOAT_EQ(view1.fieldOfView, 35.5f);
    for (vz::VirtualCamera* seat : seats) EXPECT_FLOAT_EQ(seat->fieldOfView, 60);
    command("SetInsideFOV", " 70 ");
    for (vz::VirtualCamera* seat : seats) EXPECT_FLOAT_EQ(seat->fieldOfView, 70);
    EXPECT_FLOAT_EQ(view1.fieldOfView, 35.5f);
    EXPECT_FLOAT_EQ(view0.fieldOfView, 60);
    // These two take decimals, so 1.5 and 99999999999 are left out of the refused texts. The
    // values after the loop are the last accepted ones, 35.5 and 70.
    for (const char* op : {"SetOutsideFOV", "SetInsideFOV"})
        for (const std::string& text : badNumbers())
            if (text != "1.5" && text != "99999999999") expectRefused(op, text);
    EXPECT_FLOAT_EQ(view1.fieldOfView, 35.5f);
    for (vz::VirtualCamera* seat : seats) EXPECT_FLOAT_EQ(seat->fieldOfView, 70);
}

TEST_F(Gen1CameraCommandsTest, ZoomStateAndSpeedsOfTheZoom) {
    for (const char* text : {"0", "1", "true", "1"}) {
        command("SetZoomState", text);
        EXPECT_EQ(zoom->needzoom, std::string(text) == "1") << text;
    }
    command("SetCamZoomSpeed", "50");
    // The repeat gives 0.25 again, so the speed is set from the text and not multiplied onto the
    // last value. Inside, 200 then 100 ends at 2, from the last text alone.
    command("SetCamZoomSpeed", "50");
    EXPECT_FLOAT_EQ(zoom->zoomSpeedAPI, 0.25f);
    command("SetCamZoomSpeedInside", "200");
    command("SetCamZoomSpeedInside", "100");
    EXPECT_FLOAT_EQ(zoom->zoomSpeedinAPI, 2);
    for (const char* op : {"SetCamZoomSpeed", "SetCamZoomSpeedInside"})
        for (const std::string& text : badNumbers()) expectRefused(op, text);
    EXPECT_FLOAT_EQ(zoom->zoomSpeedAPI, 0.25f);
    EXPECT_FLOAT_EQ(zoom->zoomSpeedinAPI, 2);
}

TEST_F(Gen1CameraCommandsTest, ZoomCommandsWithoutAZoomStopAndTheRestGoesOn) {
    // The text 1 is valid for all three commands, so the one error line of each comes from the
    // null CZ.
    api->CZ = nullptr;
    for (const char* op : {"SetZoomState", "SetCamZoomSpeed", "SetCamZoomSpeedInside"})
        expectRefused(op, "1");
    EXPECT_THAT(command("GetCamState"),
                ElementsAre("VR:ButtonClicked:Outside", "VR:CamState:Outside"));
}

}  // namespace
