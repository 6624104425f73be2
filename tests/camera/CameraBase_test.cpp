/*
 * Runs one set of tests against the CameraBase of both generations, so a difference in behaviour
 * between them shows up as a failure of one type. Probe makes the helpers callable from the tests,
 * and the fixture lays out overlapping images on two canvases. The tests then check how angles are
 * wrapped and clamped, and when the pointer counts as being over the interface.
 */
#include "camera/CameraBase.h"

#include <gtest/gtest.h>

#include <string>

#include "camera/vzapp/CameraBase.h"
#include "platform/abort.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "support/core_fixture.h"

namespace {

using vztest::CoreTest;

// Opens the operations the derived camera components use.
template <typename Base>
class Probe : public Base {
  public:
    using Base::CheckGuiRaycastObjects;
    using Base::ClampAngle;
    using Base::ClampAngleX;
};

// A 1000 × 500 display:
//   UI (Canvas)       the camera's canvas
//     Background      Image, full screen
//     Button          Image, the bottom-left 100 × 50 pixels
//   Overlay (Canvas)  another canvas
//     Cover           Image, the right half
template <typename Base>
class CameraBaseTest : public CoreTest {
  protected:
    CameraBaseTest() {
        engine().display().setResolution(1000, 500, true);
        vz::Object& ui = make("UI");
        camera.canvas = &ui.addComponent<vz::Canvas>();
        background = &image("Background", ui);
        vz::Image& button = image("Button", ui);
        // Pulling the upper anchor down to the corner stops the button stretching with the screen,
        // so offsetMax alone gives its size in pixels.
        button.anchorMax = {0, 0};
        button.offsetMax = {100, 50};
        vz::Object& overlay = make("Overlay");
        overlay.addComponent<vz::Canvas>();
        // Moving only the left anchor to the middle makes the cover span x from 500 to 1000.
        image("Cover", overlay).anchorMin = {0.5f, 0};
    }
    vz::Image& image(const std::string& name, vz::Object& parent) {
        return make(name, &parent).template addComponent<vz::Image>();
    }
    bool overInterfaceAt(vz::Vec2 pointer) {
        engine().input().mouseMove(pointer);
        // A frame runs between the pointer move and the query, so the query works from the new
        // position.
        viewer.step(0.1f);
        return camera.CheckGuiRaycastObjects();
    }

    Probe<Base>& camera = make("Camera").template addComponent<Probe<Base>>();
    vz::Image* background = nullptr;
};

using Generations = ::testing::Types<CameraBase, Vz::vzapp::CameraBase>;
TYPED_TEST_SUITE(CameraBaseTest, Generations);

TYPED_TEST(CameraBaseTest, ClampAngleWrapsOnceThenKeepsWithinTheLimits) {
    struct Case {
        float a, clamped, wrapped;
    };
    // One turn at most is added or removed, and only beyond ±360, so -360 and 360 stay as they
    // are. ClampAngle then limits the result to 5..88: -370 becomes -10 and then 5, while 720
    // becomes 360 and then 88. ClampAngleX stops after the wrap, so -800 gives -440.
    const Case cases[] = {
        {-370, 5, -10}, {400, 40, 40},  {100, 88, 100},  {50, 50, 50}, {-360, 5, -360},
        {360, 88, 360}, {720, 88, 360}, {-800, 5, -440}, {0, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        EXPECT_FLOAT_EQ(this->camera.ClampAngle(c.a), c.clamped);
        EXPECT_FLOAT_EQ(this->camera.ClampAngleX(c.a), c.wrapped);
    }
    this->camera.minAngle = 30;  // a scene whose limits cross: the lower one wins
    this->camera.maxAngle = 20;
    // 25 breaks both limits, being below 30 and above 20. Applying the upper limit last would give
    // 20 instead.
    EXPECT_FLOAT_EQ(this->camera.ClampAngle(25), 30);
}

TYPED_TEST(CameraBaseTest, OnlyMoreThanOneElementOfItsCanvasCountsAsThePointerOverTheInterface) {
    struct Case {
        const char* where;
        vz::Vec2 pointer;
        bool backgroundHit;
        bool over;
    };
    // At (50, 25) the button and the background make two hits, which is enough. At (800, 250) the
    // cover is hit too, but it belongs to the other canvas, so only the background counts.
    const Case cases[] = {
        {"button over background", {50, 25}, true, true},
        {"background alone", {300, 250}, true, false},
        {"background under another canvas", {800, 250}, true, false},
        {"button alone", {50, 25}, false, false},
        {"nothing", {300, 250}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // With its raycastTarget off the background is no longer hit, which leaves the button as a
        // single element, and one is not enough.
        this->background->raycastTarget = c.backgroundHit;
        EXPECT_EQ(this->overInterfaceAt(c.pointer), c.over);
    }
}

TYPED_TEST(CameraBaseTest, WithoutACanvasTheTestAborts) {
    this->camera.canvas = nullptr;
    // An unset canvas raises an exception; it is not taken to mean that the pointer is over
    // nothing.
    EXPECT_THROW(this->overInterfaceAt({50, 25}), vz::MissingReference);
}

}  // namespace
