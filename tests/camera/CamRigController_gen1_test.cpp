#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "camera/CamRigController.h"
#include "camera/gen1_rig_fixture.h"
#include "camera/vzapp/CamRigController.h"
#include "platform/input.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// These scenes have no hotspot set (the surface's C3D is unset), so the synchronisation with it
// stops each switch, as an unset reference does.
constexpr const char* kNoHotspots = "reference is unset or its object was destroyed";

class Gen1CamRigTest : public vztest::Gen1RigTest {
  protected:
    // The highest mask alpha over the next `count` frames.
    float peakAlpha(int count) {
        float peak = 0;
        for (int i = 0; i < count; ++i) {
            frames(1, kDt);
            peak = std::max(peak, maskAlpha());
        }
        return peak;
    }
    // A switch request: it stops at the hotspot synchronisation, after the fade and the raise.
    void request(CameraView v) {
        EXPECT_THROW(controller->CameraViewChange(v), vz::MissingReference);
    }
};

TEST_F(Gen1CamRigTest, CreationRecordsTheFiveViewsAndFindsTheSurface) {
    create();
    EXPECT_TRUE(controller->inited);
    EXPECT_EQ(controller->API.get(), api);
    EXPECT_EQ(api->CMC.get(), controller);
    EXPECT_EQ(controller->cameraZoom.get(), zoom);
    EXPECT_EQ(CamRigController::cameraPosState, CameraPosState::OutCar);
    const vz::Ref<vz::VirtualCamera> aims[] = {controller->V1pov, controller->V2pov,
                                               controller->V3pov, controller->V4pov,
                                               controller->V5pov};
    const vz::Vec3 starts[] = {controller->V1motopos, controller->V2motopos, controller->V3motopos,
                               controller->V4motopos, controller->V5motopos};
    for (int v = 1; v <= 5; ++v) {
        SCOPED_TRACE(v);
        EXPECT_EQ(aims[v - 1].get(), &viewOf(CameraView(v)));
        EXPECT_EQ(starts[v - 1], viewOf(CameraView(v)).object().localPosition());
    }
}

TEST_F(Gen1CamRigTest, WithoutTheTaggedSurfaceCreationStopsBeforeRecordingAnything) {
    create(false);
    EXPECT_FALSE(controller->inited);
    EXPECT_FALSE(controller->V1pov);
    EXPECT_THAT(errors(), Contains("CamRigController.onCreate: no object is tagged APIcontrol"));
    frames(3, kDt);
}

TEST_F(Gen1CamRigTest, EachGenerationKeepsItsOwnStatics) {
    CamRigController::isInner = true;
    Vz::vzapp::CamRigController::isInner = false;
    CamRigController::cameraPosState = CameraPosState::InCar;
    Vz::vzapp::CamRigController::cameraPosState = Vz::vzapp::CameraPosState::OutCar;
    EXPECT_TRUE(CamRigController::IsInner());
    EXPECT_FALSE(Vz::vzapp::CamRigController::IsInner());
    EXPECT_EQ(CamRigController::cameraPosState, CameraPosState::InCar);
}

TEST_F(Gen1CamRigTest, IntroShowsTheMaskThenBlendsToTheOutsideViewWithoutAReport) {
    create();
    // The hotspot synchronisation, its last step, stops it; the intro is scheduled by then.
    EXPECT_THROW(controller->Init(), vz::MissingReference);
    frames(1, kDt);
    EXPECT_FLOAT_EQ(maskAlpha(), 1);
    EXPECT_EQ(brain.liveCamera(), &view0);
    frames(1, kDt);  // 0.1 s
    EXPECT_EQ(view0.priority, 8);
    EXPECT_EQ(brain.liveCamera(), &view1);
    EXPECT_TRUE(brain.isBlending());
    EXPECT_LT(maskAlpha(), 1);
    frames(10, kDt);
    EXPECT_FLOAT_EQ(maskAlpha(), 0);
    settle();
    EXPECT_FALSE(controller->camerachanging);
    EXPECT_THAT(viewer.messages(), IsEmpty());
    EXPECT_FALSE(api->isInCar);
}

TEST_F(Gen1CamRigTest, WithNeedIndrvTheIntroGoesOnToTheDriversSeatWithoutAFade) {
    create();
    command("InitIndrv", "1");
    cpo->onTrunkLid = true;
    EXPECT_THROW(controller->Init(), vz::MissingReference);
    frames(2, kDt);  // the intro action ran; view 1 was raised but is not live yet
    EXPECT_TRUE(api->isInCar);
    EXPECT_FALSE(cpo->onTrunkLid);  // the doors and the tailgate close
    EXPECT_EQ(brain.liveCamera(), &driver);
    EXPECT_EQ(controller->lastVcam.get(), &driver);
    EXPECT_LT(peakAlpha(30), 1);  // only the intro's fade-out
    EXPECT_FLOAT_EQ(maskAlpha(), 0);
    // The request stops at the hotspot synchronisation, before it is awaited: no report yet.
    EXPECT_FALSE(controller->camerachanging);
    EXPECT_THAT(viewer.messages(), IsEmpty());
    EXPECT_THAT(errors(), Contains(std::string("CamRigController routine: ") + kNoHotspots));
}

TEST_F(Gen1CamRigTest, AFinishedSwitchReportsItsViewsDoneTextOnceWhenTheBlendEnds) {
    create();
    struct Case {
        vz::VirtualCamera* camera;
        const char* done;
    };
    const Case cases[] = {{&view1, "OutsideCamDone"},   {&driver, "DrvCamDone"},
                          {&row2Right, "Row2RCamDone"}, {&row3, "Row3CamDone"},
                          {&row2Left, "Row2CameDone"},  {&view0, "View0TempDone"},
                          {&side1, "TransitionCam1"}};
    frames(1, kDt);  // the first camera a brain shows cuts; every later change blends
    int priority = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.done);
        // A switch as far as the hotspot synchronisation would let it go.
        c.camera->priority = ++priority;
        controller->lastVcam = c.camera;
        controller->camerachanging = true;
        const size_t before = viewer.messages().size();
        frames(int(brain.blendTime / kDt) - 2, kDt);
        EXPECT_TRUE(brain.isBlending());
        EXPECT_EQ(viewer.messages().size(), before);
        frames(4, kDt);
        settle();
        const auto m = viewer.messages();
        EXPECT_THAT(std::vector<std::string>(m.begin() + long(before), m.end()),
                    ElementsAre(std::string("VR:ButtonClicked:") + c.done,
                                std::string("VR:CamDone:") + c.done));
        EXPECT_FALSE(controller->camerachanging);
    }
}

TEST_F(Gen1CamRigTest, SwitchesFadeOnlyWhenTheyLeaveOrEnterTheOutsideView) {
    create();
    settleOutside();
    struct Step {
        CameraView to;
        bool fades;
    };
    for (Step s : {Step{CameraView::incarDirveSeat, true}, Step{CameraView::incarRow2, false},
                   Step{CameraView::incarRow3, false}, Step{CameraView::incarRow2L, false},
                   Step{CameraView::outcarnormal, true}}) {
        SCOPED_TRACE(int(s.to));
        request(s.to);
        EXPECT_EQ(controller->lastVcam.get(), &viewOf(s.to));
        EXPECT_EQ(peakAlpha(12) == 1, s.fades);  // opaque from 0.5 s, for the 0.25 s pause
        EXPECT_EQ(peakAlpha(3) == 1, s.fades);
        frames(10, kDt);  // 1.25 s: the one fade sequence is over
        EXPECT_FLOAT_EQ(maskAlpha(), 0);
        settle();
        EXPECT_EQ(brain.liveCamera(), &viewOf(s.to));
    }
}

TEST_F(Gen1CamRigTest, ARequestForTheSettledLiveViewDoesNothing) {
    create();
    settleOutside();
    EXPECT_NO_THROW(controller->CameraViewChange(CameraView::outcarnormal));
    EXPECT_EQ(peakAlpha(20), 0);
    EXPECT_FALSE(controller->lastVcam);
    EXPECT_FALSE(controller->camerachanging);
}

TEST_F(Gen1CamRigTest, TheZoomFollowsTheLiveViewAndASeatViewStartsFromItsSeat) {
    create();
    view1.distance = 33;
    settleOutside();
    EXPECT_FALSE(zoom->isInnerZoom);
    EXPECT_FLOAT_EQ(zoom->startDistance, 33);
    EXPECT_FALSE(CamRigController::IsInner());
    EXPECT_FALSE(controller->isinside());

    const vz::Vec3 seat = driver.object().localPosition();
    request(CameraView::incarDirveSeat);
    frames(1, kDt);  // the rig sees the raise and the handler switches the zoom
    EXPECT_TRUE(CamRigController::IsInner());
    EXPECT_TRUE(zoom->isInnerZoom);
    EXPECT_EQ(zoom->motopos, seat);
    settle();
    EXPECT_TRUE(controller->isinside());
    engine().input().scroll(5);  // as far forward as the zoom goes
    frames(30, kDt);
    EXPECT_FLOAT_EQ(zoom->desiredDisIn, zoom->maxdisin);
    EXPECT_GT((driver.object().localPosition() - seat).magnitude(), 0.5f);

    request(CameraView::incarRow3);
    settle();
    EXPECT_EQ(zoom->motopos, row3.object().localPosition());
    EXPECT_NE(driver.object().localPosition(), seat);
    request(CameraView::incarDirveSeat);
    frames(2, kDt);  // the handler's move back takes no time, from the next frame's tweens on
    EXPECT_EQ(driver.object().localPosition(), seat);  // the last visit's zoom is undone
    EXPECT_FLOAT_EQ(zoom->desiredDisIn, 0);

    settle();
    view1.distance = 45;
    request(CameraView::outcarnormal);
    frames(1, kDt);
    EXPECT_FALSE(CamRigController::IsInner());
    EXPECT_FALSE(zoom->isInnerZoom);
    EXPECT_FLOAT_EQ(zoom->desiredDistance, 45);
}

TEST_F(Gen1CamRigTest, CamerasOutsideTheTableLeaveTheZoomAndTheInnerFlag) {
    create();
    settleOutside();
    request(CameraView::incarDirveSeat);
    settle();
    for (vz::VirtualCamera* other : {&side1, &view0}) {
        SCOPED_TRACE(other->object().name());
        other->priority = other == &side1 ? 30 : 40;
        frames(1, kDt);
        EXPECT_EQ(brain.liveCamera(), other);
        EXPECT_TRUE(CamRigController::IsInner());
        EXPECT_TRUE(zoom->isInnerZoom);
    }
}

}  // namespace
