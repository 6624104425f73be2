/*
 * Checks a button placed in the car scene: it fades with camera movement and returns by view,
 * answers the pointer with a sprite, a label and a door handle, and rescales with its distance.
 * The tests build a button through the fixture, step time and read alpha, sprite, scale or handle
 * position. Fades need five steps here, and a camera move is noticed one frame before the fade
 * starts, which is why full moves take six frames. The handle tests also drive the car's doors,
 * whose state decides whether a handle may go back in.
 */
#include "controls/SingleButton.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/button_fixture.h"
#include "platform/collider.h"

namespace {

using vztest::kStep;

// The first half of an in-out quadratic curve is 2t², so t = 0.2 gives 2 x 0.04 = 0.08.
constexpr float kInOutQuadAtFifth = 0.08f;  // the eased share of a fade one fifth through

class SingleButtonTest : public vztest::ButtonTest {};

TEST_F(SingleButtonTest, SetUpShowsTheIconHidesTheHoverPartsAndGivesTheCanvasTheCamera) {
    const Built b = build("Door", "OutsideBtn");
    viewer.step(kStep);
    EXPECT_FLOAT_EQ(b.icon->color.a, 1);
    EXPECT_FLOAT_EQ(b.label->color.a, 0);
    EXPECT_FLOAT_EQ(b.extra->color.a, 0);
    EXPECT_EQ(b.holder->getComponent<vz::Canvas>()->worldCamera.get(), camera);
    EXPECT_THAT(newErrors(), ::testing::IsEmpty());
}

TEST_F(SingleButtonTest, ShowFadesTheIconInFromZeroAndOffHidesItAtOnce) {
    const Built b = build("Door", "OutsideBtn");
    viewer.step(kStep);
    b.button->show();
    viewer.step(kStep);
    // The fade aims at 0.95, not 1: a fifth through, it stands at 0.95 x 0.08 = 0.076.
    EXPECT_NEAR(b.icon->color.a, 0.95f * kInOutQuadAtFifth, 1e-4);
    steps(4, kStep);
    EXPECT_FLOAT_EQ(b.icon->color.a, 0.95f);
    b.button->Off();
    viewer.step(kStep);
    EXPECT_FLOAT_EQ(b.icon->color.a, 0);
    EXPECT_FALSE(b.button->isFaded());
}

struct ViewCase {
    const char* name;
    bool inCar;
    const char* tag;
    bool returns;  // fades back once the camera rests
};

class SingleButtonViewTest : public vztest::ButtonTest,
                             public ::testing::WithParamInterface<ViewCase> {};

TEST_P(SingleButtonViewTest, FadesOutWhileTheCameraMovesAndBackOnlyInItsOwnView) {
    const ViewCase c = GetParam();
    api.isInCar = c.inCar;
    const Built b = build("Btn", c.tag);
    viewer.step(kStep);
    moveCamera(1);  // seen in that frame; the fade runs from the next
    EXPECT_TRUE(b.button->isFaded());
    // The label and the extra part are switched off as objects in the first frame, while the icon
    // has yet to fade.
    EXPECT_FALSE(b.label->object().activeSelf());
    EXPECT_FALSE(b.extra->object().activeSelf());
    moveCamera(1);
    EXPECT_NEAR(b.icon->color.a, 1 - kInOutQuadAtFifth, 1e-4);
    moveCamera(4);
    EXPECT_FLOAT_EQ(b.icon->color.a, 0);

    steps(1, kStep);  // at rest: the fade back begins
    EXPECT_EQ(b.button->isFaded(), !c.returns);
    EXPECT_EQ(b.label->object().activeSelf(), c.returns);
    steps(5, kStep);
    EXPECT_FLOAT_EQ(b.icon->color.a, c.returns ? 1 : 0);
    EXPECT_FLOAT_EQ(b.label->color.a, 0);  // back on, still transparent
}

// The four pairings of view and tag: the button returns where its tag matches the view.
INSTANTIATE_TEST_SUITE_P(
    Views, SingleButtonViewTest,
    ::testing::Values(ViewCase{"OutsideButtonOutside", false, "OutsideBtn", true},
                      ViewCase{"InsideButtonOutside", false, "InsideBtn", false},
                      ViewCase{"InsideButtonInside", true, "InsideBtn", true},
                      ViewCase{"OutsideButtonInside", true, "OutsideBtn", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SingleButtonTest, OffBeforeAMoveStaysHiddenButOffWhileFadedComesBack) {
    const Built hidden = build("Hidden", "OutsideBtn");
    const Built faded = build("Faded", "OutsideBtn");
    viewer.step(kStep);
    hidden.button->Off();
    viewer.step(kStep);
    moveCamera(6);
    // The movement has already faded this one, so Off does not cancel its return; the other was
    // hidden before the move and has no fade to undo.
    faded.button->Off();
    steps(8, kStep);
    EXPECT_FLOAT_EQ(hidden.icon->color.a, 0);
    EXPECT_FALSE(hidden.button->isFaded());
    EXPECT_FLOAT_EQ(faded.icon->color.a, 1);
}

TEST_F(SingleButtonTest, TheRememberedSpriteComesBackAfterAMove) {
    const Built b = build("Line", "OutsideBtn");
    viewer.step(kStep);
    const auto other = vztest::pixel("LineOn");
    // Changes the remembered sprite alone: the icon keeps its old one through the move and takes
    // this one once it comes back.
    b.button->SetSpritTempi(other.get(), "ignored");
    moveCamera(6);
    EXPECT_EQ(b.icon->sprite.get(), iconSprite.get());
    steps(2, kStep);
    EXPECT_EQ(b.icon->sprite.get(), other.get());
}

TEST_F(SingleButtonTest, HoverSwapsTheSpriteAndFadesTheLabelInAndOut) {
    const Built b = build("Door", "OutsideBtn", {0, 0, 5}, [&](SingleButton& s) {
        s.hover = hoverSprite.get();
        s.normal = normalSprite.get();
    });
    viewer.step(kStep);
    b.button->onPointerEnter();
    EXPECT_EQ(b.icon->sprite.get(), hoverSprite.get());
    steps(5, kStep);
    EXPECT_FLOAT_EQ(b.label->color.a, 1);
    EXPECT_FLOAT_EQ(b.extra->color.a, 1);
    b.button->onPointerExit();
    EXPECT_EQ(b.icon->sprite.get(), iconSprite.get());  // the remembered one, not normal
    steps(5, kStep);
    EXPECT_FLOAT_EQ(b.label->color.a, 0);
}

// The hover sprite decides what exit restores: with one, the remembered sprite, as in the test
// above; without one, enter leaves the icon alone and exit shows normal.
TEST_F(SingleButtonTest, WithoutAHoverSpriteExitShowsNormal) {
    const Built b = build("Door", "OutsideBtn", {0, 0, 5},
                          [&](SingleButton& s) { s.normal = normalSprite.get(); });
    viewer.step(kStep);
    b.button->onPointerEnter();
    EXPECT_EQ(b.icon->sprite.get(), iconSprite.get());
    b.button->onPointerExit();
    EXPECT_EQ(b.icon->sprite.get(), normalSprite.get());
}

TEST_F(SingleButtonTest, ABodyInFrontBlocksTheHoverButNotTheHandles) {
    vz::Object* handle = nullptr;
    const Built b = build("Handle", "OutsideBtn", {0, 0, 5}, [&](SingleButton& s) {
        s.hover = hoverSprite.get();
        handle = &make("HandlePart");
        s.handle = handle;
        s.handlepos = {0, 0.1f, 0};
        ac.Handles = {&s};
    });
    // At depth 2.5 the body stands in front of the button at 5. It holds back the sprite and the
    // label, while the handle still slides to its outer place.
    engine().build([&] {
        vz::Object& body = make("Body");
        body.setLocalPosition({0, 0, 2.5f});
        body.addComponent<vz::BoxCollider>();
    });
    viewer.step(kStep);
    b.button->onPointerEnter();
    steps(5, kStep);
    EXPECT_EQ(b.icon->sprite.get(), iconSprite.get());
    EXPECT_FLOAT_EQ(b.label->color.a, 0);
    EXPECT_EQ(handle->localPosition(), (vz::Vec3{0, 0.1f, 0}));
}

TEST_F(SingleButtonTest, ABodyBehindTheButtonDoesNotBlockIt) {
    const Built b = build("Door", "OutsideBtn", {0, 0, 5},
                          [&](SingleButton& s) { s.hover = hoverSprite.get(); });
    engine().build([&] {
        vz::Object& body = make("Body");
        // In line with the button but beyond its depth of 5, so the search for a blocking body
        // must not reach past the button.
        body.setLocalPosition({0, 0, 7});
        body.addComponent<vz::BoxCollider>();
    });
    viewer.step(kStep);
    b.button->onPointerEnter();
    EXPECT_EQ(b.icon->sprite.get(), hoverSprite.get());
}

struct ScaleCase {
    float distance;
    float scale;
};

class SingleButtonScaleTest : public vztest::ButtonTest,
                              public ::testing::WithParamInterface<ScaleCase> {};

// The size is distance x Scaletemp, held within limit: 3 gives 0.3, raised to 0.5; 12 gives 1.2;
// 30 gives 3, cut to 2.
TEST_P(SingleButtonScaleTest, InsideSizeFollowsTheDistanceWithinTheLimits) {
    const ScaleCase c = GetParam();
    const Built b = build("Seat", "InsideBtn", {0, 0, c.distance}, [](SingleButton& s) {
        s.limit = {0.5f, 2};
        s.Scaletemp = 0.1f;
    });
    EXPECT_FLOAT_EQ(b.button->object().localScale().x, c.scale);  // on enable
    EXPECT_FLOAT_EQ(b.button->object().localScale().z, c.scale);
}

INSTANTIATE_TEST_SUITE_P(Distances, SingleButtonScaleTest,
                         ::testing::Values(ScaleCase{3, 0.5f}, ScaleCase{12, 1.2f},
                                           ScaleCase{30, 2}));

TEST_F(SingleButtonTest, OutsideScaleTakesOnlyOutsideButtons) {
    const Built outside = build("Out", "OutsideBtn");
    const Built inside = build("In", "InsideBtn");
    outside.button->DooutsideScale(1.5f);
    inside.button->DooutsideScale(1.5f);
    EXPECT_EQ(outside.button->object().localScale(), (vz::Vec3{1.5f, 1.5f, 1.5f}));
    EXPECT_EQ(inside.button->object().localScale(), vz::Vec3::one());
    outside.button->DoDynamicScale();  // not an inside button
    EXPECT_EQ(outside.button->object().localScale(), (vz::Vec3{1.5f, 1.5f, 1.5f}));
}

TEST_F(SingleButtonTest, SetNumTakesAllThreeOrNothing) {
    const Built b = build("Seat", "InsideBtn", {0, 0, 12});
    using Texts = std::vector<std::string>;
    // The second list starts with a valid number, so the checks also show that nothing is stored
    // until all three entries have been read.
    for (const Texts& bad :
         {Texts{"0.2", "0.6"}, Texts{"0.2", "x", "3"}, Texts{}, Texts{"", "1", "2"}}) {
        EXPECT_THROW(b.button->SetNum(bad), vz::Abort);
        EXPECT_FLOAT_EQ(b.button->Scaletemp, 0);
        EXPECT_EQ(b.button->limit, (vz::Vec2{1, 1}));
    }
    // In order: Scaletemp, lower limit, upper limit. At distance 12 the next rescale gives 12 x
    // 0.1 = 1.2.
    b.button->SetNum({"0.1", "0.5", "2"});
    EXPECT_FLOAT_EQ(b.button->Scaletemp, 0.1f);
    EXPECT_EQ(b.button->limit, (vz::Vec2{0.5f, 2}));
    EXPECT_EQ(b.button->object().localScale(), vz::Vec3::one());  // not until the next rescale
    b.button->DoDynamicScale();
    EXPECT_FLOAT_EQ(b.button->object().localScale().x, 1.2f);
}

// A handle button with both door-handle moves visible: the handle part rests at the origin and
// slides out to (0, 0.1, 0).
class HandleButtonTest : public vztest::ButtonTest {
  protected:
    HandleButtonTest() {
        b = build("HandleBtn", "OutsideBtn", {0, 0, 5}, [&](SingleButton& s) {
            handle = &make("HandlePart");
            s.handle = handle;
            s.handlepos = kOut;
            ac.Handles = {&s};
        });
        viewer.step(kStep);
    }
    // Part way between the two places neither of these holds, so a test has to let the move end
    // before it asks.
    bool slidOut() const { return handle->localPosition() == kOut; }
    bool retracted() const { return handle->localPosition() == vz::Vec3::zero(); }

    static constexpr vz::Vec3 kOut{0, 0.1f, 0};
    Built b{};
    vz::Object* handle = nullptr;
};

TEST_F(HandleButtonTest, EnterSlidesTheHandleOutAndExitRetractsItWithTheDoorsShut) {
    b.button->onPointerEnter();
    steps(5, kStep);
    EXPECT_TRUE(slidOut());
    b.button->onPointerExit();
    steps(5, kStep);
    EXPECT_TRUE(retracted());
}

TEST_F(HandleButtonTest, ExitWithADoorOpenLeavesTheHandleOut) {
    cpo.OnClickOpenOrCloseCarDoor(1);  // pops the handles itself
    run(4);
    // No pointer entered here: opening the door has put the handle out, and the exit must not pull
    // it in while that door is open.
    b.button->onPointerExit();
    run(5);
    EXPECT_TRUE(slidOut());
}

TEST_F(HandleButtonTest, ExitWhileADoorSwingsShutRetractsHalfASecondAfterTheClosingTime) {
    cpo.OnClickOpenOrCloseCarDoor(1);
    run(4);
    cpo.OnClickOpenOrCloseCarDoor(1);
    run(0.5f);
    // Half a second into closing, the door still counts as open, so the exit has to put the
    // retraction off.
    ASSERT_TRUE(cpo.GetDoorPosition());
    b.button->onPointerExit();
    // The wait is DoorCloseTime + 0.5 s from the exit, so half a second of it is left here; the
    // extra second below covers that and leaves another half for the move.
    run(cpo.DoorCloseTime);
    EXPECT_TRUE(slidOut());
    run(1);  // the delay has passed and the handle had its smoothtime to move
    EXPECT_TRUE(retracted());
}

TEST_F(HandleButtonTest, ADoorOpenedAgainBeforeTheDelayKeepsTheHandleOut) {
    cpo.OnClickOpenOrCloseCarDoor(2);
    run(4);
    cpo.OnClickOpenOrCloseCarDoor(2);
    run(0.5f);
    b.button->onPointerExit();
    run(1);
    // Opens the door a second into the wait. The run after it goes 1.5 s past the end of the wait,
    // and the open door keeps the handle out.
    cpo.OnClickOpenOrCloseCarDoor(2);
    run(cpo.DoorCloseTime + 1);
    EXPECT_TRUE(slidOut());
}

TEST_F(SingleButtonTest, WithoutTheSurfaceTheButtonKeepsLookingForIt) {
    // The button finds the surface by its tag. Without it the move still fades the icon out, but
    // the return cannot be decided.
    surface.setTag("Untagged");
    const Built b = build("Door", "OutsideBtn");
    moveCamera(6);
    steps(3, kStep);
    EXPECT_FLOAT_EQ(b.icon->color.a, 0);  // which view it is in cannot be told
    EXPECT_THAT(newErrors(),
                ::testing::Contains(::testing::StartsWith("SingleButton.afterUpdate")));
    surface.setTag("APIcontrol");
    // As the search has gone on, one step is enough to find the surface and start the fade, and
    // five finish it.
    steps(6, kStep);
    EXPECT_FLOAT_EQ(b.icon->color.a, 1);
}

}  // namespace
