/*
 * Steps the second-generation camera controller through a small scene and checks the mask's alpha,
 * the live camera, the zoom and the switch state as they change. A test first calls create(),
 * since the controller pointer is null until then, and often settleOutside(), which makes the
 * outside view live without a request to the controller. From there it requests views and counts
 * frames against the fade and blend times. The inner flag and the position state are statics
 * shared by all controllers, so the fixture resets them for each test.
 */
#include "camera/vzapp/CamRigController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "camera/CameraZoom.h"
#include "view_rig_fixture.h"

namespace {

using Vz::vzapp::CameraPosState;
using Vz::vzapp::CameraView;
using Vz::vzapp::CamRigController;
using vztest::nodeRef;

// Frame counts in these tests turn into seconds through this step: 20 frames are 1 s.
constexpr float kDt = 0.05f;

// The second-generation scene: intro and outside views only; an inside view is added where a
// test needs one.
class CamRigControllerTest : public vztest::ViewRigTest {
  protected:
    CamRigControllerTest() {
        view1.follow = &make("LookTarget");
        view1.distance = 8;
        view1.object().setLocalPosition({-6.5f, 1.8f, 4.5f});
        CamRigController::isInner = true;  // statics outlive scenes: start from the other value
        CamRigController::cameraPosState = CameraPosState::InCar;
    }
    // Inside a build, so that creation sees the fields and the zoom beside it.
    void create(bool withZoom = true) {
        // The camera table is indexed by the CameraView value: slot 0 holds the intro view, slot 1
        // the outside view, and the four inside slots stay empty.
        engine().build([&] {
            controller = &rig.addComponent<CamRigController>();
            if (withZoom) zoom = &rig.addComponent<CameraZoom>();
            set(*controller, "Mask", nodeRef("UI/Mask"));
            set(*controller, "Maskfadetime", 0.5f);
            set(*controller, "camerasVirtuals",
                vz::Value::Array{nodeRef("CameraRig/View0"), nodeRef("CameraRig/View1"), nullptr,
                                 nullptr, nullptr, nullptr});
            set(*controller, "brain", nodeRef("CameraRig/MainCamera"));
        });
    }
    // An inside view in slot 2, live or not by its priority.
    vz::VirtualCamera& addDriverView(int priority = 10) {
        // The camera enters the table after creation has recorded its views. CameraViewChange can
        // therefore select it, while work that relies on the recorded aims passes it by.
        vz::VirtualCamera& seat = vcam("View2incar", priority, 90, 0);
        controller->camerasVirtuals[2] = &seat;
        return seat;
    }
    // The outside view is live and settled, as after the intro.
    void settleOutside() {
        // The first frame lets the brain notice the new priorities and start blending. The cast to
        // int drops any fraction of a frame, so one extra frame makes sure the blend has ended.
        view0.priority = 8;
        view1.raiseToTop();
        frames(1, kDt);
        frames(int(brain.blendTime / kDt) + 1, kDt);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(brain.liveCamera(), &view1);
        ASSERT_FALSE(brain.isBlending());
    }
    float maskAlpha() const { return mask.color.a; }

    CamRigController* controller = nullptr;
    CameraZoom* zoom = nullptr;
};

TEST_F(CamRigControllerTest, CreationRecordsTheOutsideViewOnlyAndTheZoomFollowsIt) {
    create();
    EXPECT_TRUE(controller->inited);
    EXPECT_EQ(controller->V1pov.get(), &view1);
    EXPECT_EQ(controller->V1motopos, (vz::Vec3{-6.5f, 1.8f, 4.5f}));
    // Slot 2 was empty at creation, so no aim was recorded for it.
    EXPECT_FALSE(controller->V2pov);
    EXPECT_EQ(CamRigController::cameraPosState, CameraPosState::OutCar);
    EXPECT_EQ(controller->cameraZoom.get(), zoom);

    view1.distance = 11;  // the zoom takes the distance the view has when it becomes live
    settleOutside();
    EXPECT_FALSE(CamRigController::IsInner());
    EXPECT_FALSE(zoom->isInnerZoom);
    // The fixture gave the view a distance of 8, so 11 shows that the value was not captured at
    // creation.
    EXPECT_FLOAT_EQ(zoom->startDistance, 11);
    EXPECT_FLOAT_EQ(zoom->desiredDistance, 11);
    EXPECT_FALSE(controller->isinside());
}

TEST_F(CamRigControllerTest, ViewsOutsideTheTableOrNeverRecordedLeaveZoomAndInnerFlag) {
    create();
    settleOutside();
    CamRigController::isInner = false;
    vz::VirtualCamera& seat = addDriverView(20);  // live by priority, never recorded
    frames(int(brain.blendTime / kDt) + 1, kDt);
    EXPECT_EQ(brain.liveCamera(), &seat);
    // The two answers differ here: isinside() goes by the live camera, while IsInner() keeps its
    // value because this view was never recorded.
    EXPECT_TRUE(controller->isinside());
    EXPECT_FALSE(CamRigController::IsInner());
    EXPECT_FALSE(zoom->isInnerZoom);
    side1.priority = 30;
    frames(1, kDt);
    EXPECT_EQ(brain.liveCamera(), &side1);
    EXPECT_FALSE(CamRigController::IsInner());
    EXPECT_TRUE(errors().empty());
}

TEST_F(CamRigControllerTest, WithoutAZoomTheOutsideViewStillClearsTheInnerFlag) {
    create(false);
    settleOutside();
    // The fixture set the flag to true, so false here means the view change cleared it even with
    // no zoom to update.
    EXPECT_FALSE(CamRigController::IsInner());
    EXPECT_TRUE(errors().empty());
}

TEST_F(CamRigControllerTest, WithoutAnOutsideViewCreationAbortsAndTheSceneGoesOn) {
    engine().build([&] {
        controller = &rig.addComponent<CamRigController>();
        // With a single entry, creation fails when it reaches for slot 1. The failure is logged
        // and does not escape build(), inited stays false, and later frames still run.
        controller->camerasVirtuals = {&view0};
        controller->brain = &brain;
    });
    EXPECT_FALSE(controller->inited);
    EXPECT_THAT(errors(), testing::Contains(testing::HasSubstr("out of range")));
    frames(3, kDt);
}

TEST_F(CamRigControllerTest, IntroShowsTheMaskAtOnceThenBlendsToTheOutsideViewWhileItFades) {
    create();
    controller->Init();  // before the first frame, as from the command surface's start-up
    frames(1, kDt);
    EXPECT_FLOAT_EQ(maskAlpha(), 1);
    EXPECT_EQ(brain.liveCamera(), &view0);
    EXPECT_EQ(view0.priority, 11);

    frames(1, kDt);  // 0.1 s of frames
    // Falling from 11 to 8 puts the intro view below the outside one, which is what starts the
    // blend.
    EXPECT_EQ(view0.priority, 8);
    EXPECT_EQ(brain.liveCamera(), &view1);
    EXPECT_TRUE(brain.isBlending());
    EXPECT_LT(maskAlpha(), 1);
    // Twelve frames, 0.6 s in all, outlast the 0.5 s fade.
    frames(10, kDt);
    EXPECT_FLOAT_EQ(maskAlpha(), 0);
    EXPECT_FALSE(controller->camerachanging);
    EXPECT_TRUE(viewer.messages().empty());
}

TEST_F(CamRigControllerTest, ASwitchFromOutsideFadesOnceAndEndsWhenTheBlendEnds) {
    create();
    settleOutside();
    vz::VirtualCamera& seat = addDriverView();
    controller->CameraViewChange(CameraView::incarDirveSeat);
    EXPECT_TRUE(controller->camerachanging);
    EXPECT_EQ(controller->Getlascame(), &seat);
    // The sequence is 0.5 s to opaque, a 0.25 s pause and 0.5 s back to clear, so 0.6 s falls
    // inside the pause and 25 frames reach its end at 1.25 s.
    frames(12, kDt);  // 0.6 s: opaque, in the pause
    EXPECT_FLOAT_EQ(maskAlpha(), 1);
    EXPECT_TRUE(controller->camerachanging);
    EXPECT_FALSE(controller->lastOnposition());
    frames(13, kDt);  // 1.25 s: the one fade sequence is over
    EXPECT_FLOAT_EQ(maskAlpha(), 0);
    frames(1, kDt);
    EXPECT_FALSE(brain.isBlending());
    // Only the end of the blend completes the switch; a clear mask alone does not.
    EXPECT_TRUE(controller->lastOnposition());
    EXPECT_FALSE(controller->camerachanging);
    EXPECT_TRUE(viewer.messages().empty());
}

TEST_F(CamRigControllerTest, FadesFollowWhereTheSwitchStartsAndEnds) {
    create();
    addDriverView();
    controller->camerasVirtuals[3] = &vcam("View3incarR", 10, 90, 0);
    settleOutside();
    struct Step {
        CameraView to;
        bool fades;
    };
    // The order matters, because each step starts from the view the previous one reached. Outside
    // to seat and row 2 to outside cross the car's boundary and fade; seat to row 2 stays inside
    // and does not.
    for (Step s : {Step{CameraView::outcarnormal, false},  // already live and settled
                   Step{CameraView::incarDirveSeat, true}, Step{CameraView::incarRow2, false},
                   Step{CameraView::outcarnormal, true}}) {
        SCOPED_TRACE(int(s.to));
        controller->CameraViewChange(s.to);
        // 0.5 s is when a fade reaches its peak, so a threshold of half alpha separates the two
        // outcomes clearly.
        frames(10, kDt);
        EXPECT_EQ(maskAlpha() > 0.5f, s.fades);
        // Letting the blend finish means the next request starts from a settled view.
        frames(int(brain.blendTime / kDt) + 1, kDt);
        EXPECT_FALSE(controller->camerachanging);
        EXPECT_EQ(brain.liveCamera(), controller->camerasVirtuals[int(s.to)].get());
    }
}

TEST_F(CamRigControllerTest, ALaterRequestDuringASwitchReplacesTheOneAwaited) {
    create();
    settleOutside();
    vz::VirtualCamera& seat = addDriverView();
    controller->CameraViewChange(CameraView::incarDirveSeat);
    // A quarter of a second in, the mask is still closing and the first switch is still pending.
    frames(5, kDt);
    controller->CameraViewChange(CameraView::outcarnormal);
    EXPECT_EQ(controller->Getlascame(), &view1);
    // Allows for two whole blends, since the second request may have to turn back one already
    // under way.
    frames(int(2 * brain.blendTime / kDt) + 2, kDt);
    EXPECT_FALSE(controller->camerachanging);
    EXPECT_EQ(brain.liveCamera(), &view1);
    EXPECT_FALSE(brain.isLive(seat));
}

TEST_F(CamRigControllerTest, V1GotoGoesRoundTheFarSideAcrossZero) {
    create();
    view1.pan.min = -1000;  // no wrapping, to see the end values themselves
    view1.pan.max = 1000;
    struct Case {
        float now;
        int x, y;
        float end;
    };
    // A target on the other side of zero is moved by a full turn, so the pan takes the long way
    // without crossing zero. From -40 to 130 the end is 130 - 360 = -230, a turn of 190 instead of
    // 170; from 20 to -135 it is 225. A target of 0 from 10 ends at 360, and targets on the same
    // side are used as given.
    for (Case c : {Case{-40, 130, 8, -230}, Case{20, -135, 15, 225}, Case{10, 0, 5, 360},
                   Case{-10, -50, 5, -50}, Case{10, 50, 5, 50}}) {
        SCOPED_TRACE(testing::Message() << c.now << " to " << c.x);
        view1.pan.value = c.now;
        controller->V1Goto(c.x, c.y);
        // 21 frames are 1.05 s, enough for both axes to arrive.
        frames(21, kDt);
        EXPECT_FLOAT_EQ(view1.pan.value, c.end);
        EXPECT_FLOAT_EQ(view1.tilt.value, float(c.y));
    }
}

TEST_F(CamRigControllerTest, AimSettingsReachOnlyRecordedAims) {
    create();
    vz::VirtualCamera& seat = addDriverView();
    // Neither camera takes the 200 from this call: both still read 300. The static overload below
    // is handed its camera directly, so it needs no recorded aim and sets both pan and tilt.
    controller->SetCamRoatatespeed(200);  // the inside aims were never recorded
    EXPECT_FLOAT_EQ(view1.pan.maxSpeed, 300);
    EXPECT_FLOAT_EQ(seat.pan.maxSpeed, 300);
    CamRigController::SetCamRoatatespeed(seat, 200);
    EXPECT_FLOAT_EQ(seat.pan.maxSpeed, 200);
    EXPECT_FLOAT_EQ(seat.tilt.maxSpeed, 200);

    // 0 and 6 lie outside the five numbered views, and 2 and 5 have no recorded aim. All four
    // calls are ignored without an error, so the pans keep their starting 20 and 90.
    for (int num : {0, 2, 5, 6}) controller->SetHVvalue(num, 1, 2);
    EXPECT_FLOAT_EQ(view1.pan.value, 20);
    EXPECT_FLOAT_EQ(seat.pan.value, 90);
    controller->SetHVvalue(1, 45, -3);
    EXPECT_FLOAT_EQ(view1.pan.value, 45);
    EXPECT_FLOAT_EQ(view1.tilt.value, -3);
}

TEST_F(CamRigControllerTest, MaskStepsFadeOverTheFadeTime) {
    create();
    // 0.2 s is four frames, so two frames into MaskFade the mask is still partly visible.
    controller->Maskfadetime = 0.2f;
    controller->MaskUnFade();
    frames(4, kDt);
    EXPECT_FLOAT_EQ(maskAlpha(), 1);
    controller->MaskFade();
    frames(2, kDt);
    EXPECT_GT(maskAlpha(), 0);
    frames(2, kDt);
    EXPECT_FLOAT_EQ(maskAlpha(), 0);
}

TEST_F(CamRigControllerTest, V0GotoV1ActsOnlyAtPriorityEleven) {
    create();
    const vz::Vec3 introAt = view0.object().localPosition();
    // These are the neighbours of 11, so both a "not below" and a "not above" test in V0GotoV1
    // would be caught.
    for (int priority : {10, 12}) {
        view0.priority = priority;
        controller->V0GotoV1();
        frames(1, kDt);
        EXPECT_EQ(view0.priority, priority);
        EXPECT_EQ(view0.object().localPosition(), introAt);
    }
    // 11 is the priority the intro view holds while Init shows it. The call lowers it to 9 and
    // moves the camera to the outside view's position, with a fixed rotation.
    view0.priority = 11;
    controller->V0GotoV1();
    frames(1, kDt);
    EXPECT_EQ(view0.priority, 9);
    EXPECT_EQ(view0.object().localPosition(), view1.object().localPosition());
    EXPECT_EQ(view0.object().localRotation(), vz::Quat::euler({15, -120, 0}));
}

}  // namespace
