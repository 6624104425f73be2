/*
 * Checks which interface elements lie under a point, colour tweens on an image, and how a toggle
 * tells its listeners about changes. The first fixture builds a small canvas tree and compares
 * hits by object name, asking the canvas directly or the EventSystem, which merges the hits of
 * several canvases. Pointer and tween tests step the viewer before they look at the result. The
 * second fixture has two listeners write different marks into one shared list, so its contents
 * show who heard what and in which order.
 */
#include "platform/ui.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input.h"
#include "support/core_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using vztest::CoreTest;

// A 1000 × 500 display:
//   UI (Canvas)
//     Background   Image, full screen
//     Panel        Image, left half
//       Label      Text, the bottom-left 100 × 50 pixels
//     Mask         Image, full screen, not a ray-test target
class UiTest : public CoreTest {
  protected:
    UiTest() {
        engine().display().setResolution(1000, 500, true);
        canvas = &ui.addComponent<vz::Canvas>();
        events = &make("EventSystem").addComponent<vz::EventSystem>();
        image("Background", &ui);
        // Spans x 0..500 of the 1000 pixels, so a point such as {800, 400} has only Background
        // under it.
        image("Panel", &ui).anchorMax = {0.5f, 1};
        auto& label = make("Label", scene.find("UI/Panel")).addComponent<vz::Text>();
        // The panel's bottom-left corner is also the screen's, so this offset covers x 0..100 and
        // y 0..50 of the display.
        label.anchorMax = {0, 0};
        label.offsetMax = {100, 50};
        // Made last and covering the full screen, it would head every hit list if it were a
        // target.
        image("Mask", &ui).raycastTarget = false;
    }
    vz::Image& image(const std::string& name, vz::Object* parent) {
        return make(name, parent).addComponent<vz::Image>();
    }
    // Keeps the order of the hits, since the tests compare topmost first.
    static std::vector<std::string> names(const std::vector<vz::Graphic*>& hits) {
        std::vector<std::string> out;
        for (vz::Graphic* g : hits) out.push_back(g->object().name());
        return out;
    }

    vz::Object& ui = make("UI");
    vz::Canvas* canvas;
    vz::EventSystem* events;
};

TEST_F(UiTest, RayTestFindsTheTargetsUnderAPointTopmostFirst) {
    struct Case {
        vz::Vec2 at;
        std::vector<std::string> hits;
    };
    const Case cases[] = {
        {{50, 25}, {"Label", "Panel", "Background"}},
        {{100, 50}, {"Label", "Panel", "Background"}},  // edges count
        {{300, 400}, {"Panel", "Background"}},
        {{800, 400}, {"Background"}},
        {{1001, 400}, {}},
        {{-1, 10}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        EXPECT_EQ(names(canvas->raycast(c.at)), c.hits);
        // With a single canvas in the scene, the EventSystem must give the same list as the canvas
        // itself.
        EXPECT_EQ(names(events->raycastAll(c.at)), c.hits);
    }
}

TEST_F(UiTest, HiddenDisabledAndCanvaslessElementsAreNotHit) {
    // Hiding the panel hides its child Label too, so two of the three elements at {50, 25} go with
    // this one line.
    scene.find("UI/Panel")->setActive(false);
    scene.find("UI/Background")->getComponent<vz::Image>()->setEnabled(false);
    make("Loose").addComponent<vz::Image>();  // on no canvas
    EXPECT_THAT(names(events->raycastAll({50, 25})), IsEmpty());
    // Background can be hit again from here, so the empty result that follows is due to the
    // disabled canvas alone.
    scene.find("UI/Background")->getComponent<vz::Image>()->setEnabled(true);
    canvas->setEnabled(false);
    EXPECT_THAT(names(events->raycastAll({50, 25})), IsEmpty());
}

TEST_F(UiTest, CanvasesOfHigherOrderComeFirst) {
    vz::Object& top = make("Top");
    // Order 1 puts Popup ahead of Hud, although Later is made afterwards. UI and Later share the
    // default order, and there the canvas made later comes first.
    top.addComponent<vz::Canvas>().sortingOrder = 1;
    make("Popup", &top).addComponent<vz::Image>();
    vz::Object& later = make("Later");
    later.addComponent<vz::Canvas>();
    make("Hud", &later).addComponent<vz::Image>();
    EXPECT_THAT(names(events->raycastAll({800, 400})), ElementsAre("Popup", "Hud", "Background"));
}

TEST_F(UiTest, ThePointerIsOverATargetWhenOneLiesUnderIt) {
    engine().input().mouseMove({800, 400});
    viewer.step(0.1f);
    EXPECT_TRUE(events->pointerOverTarget());
    engine().input().mouseMove({1200, 400});
    viewer.step(0.1f);
    EXPECT_FALSE(events->pointerOverTarget());
}

TEST_F(UiTest, ColourAndAlphaTweensDriveTheImage) {
    auto& mask = *scene.find("UI/Mask")->getComponent<vz::Image>();
    mask.color = vz::Color::clear();
    mask.tweenColor(vz::Color::black(), 1).ease(vz::Ease::Linear);
    // Two steps of half a second cover the tween's full second, so the end colour must be reached
    // exactly.
    steps(2, 0.5f);
    EXPECT_EQ(mask.color, vz::Color::black());
    mask.tweenAlpha(0, 1).ease(vz::Ease::Linear);
    viewer.step(0.5f);
    viewer.step(0.5f);
    // Fading black to alpha 0 leaves all four channels at zero, which equals clear.
    EXPECT_EQ(mask.color, vz::Color::clear());
    // A tween whose image went away ends quietly with its object.
    mask.tweenAlpha(1, 1);
    // The tween has just started, so the steps that follow run while its target is gone. The mask
    // reference must not be used after this.
    engine().destroy(mask.object());
    steps(2, 0.5f);
    EXPECT_THAT(errors(), IsEmpty());
}

// A toggle with two listeners that record what they hear; the second belongs to Owner.
class ToggleTest : public CoreTest {
  protected:
    ToggleTest() {
        // The first listener is owned by the toggle itself, so it stays when Owner is destroyed.
        // Digits and letters tell the two apart in the shared list.
        toggle.addValueChangedListener(toggle,
                                       [this](bool on) { heard.push_back(on ? "1" : "0"); });
        toggle.addValueChangedListener(owner, [this](bool on) { heard.push_back(on ? "a" : "b"); });
    }

    vz::Toggle& toggle = make("Toggle").addComponent<vz::Toggle>();
    vz::Object& owner = make("Owner");
    std::vector<std::string> heard;
};

TEST_F(ToggleTest, ListenersHearEachChangeInTheOrderAdded) {
    toggle.setIsOn(true);  // already on: nothing to hear
    // The first real change, heard as "0" then "b". The repeated call after it changes nothing and
    // adds no marks.
    toggle.setIsOn(false);
    toggle.setIsOn(false);
    toggle.setIsOn(true);
    EXPECT_THAT(heard, ElementsAre("0", "b", "1", "a"));
    EXPECT_TRUE(toggle.isOn());
}

TEST_F(ToggleTest, TheSceneValueStartsTheToggleWithoutRaising) {
    set(toggle, "isOn", false);
    // Toggles start on, so the scene value did change the state, yet neither listener was called.
    EXPECT_FALSE(toggle.isOn());
    EXPECT_THAT(heard, IsEmpty());
}

TEST_F(ToggleTest, AFailingListenerIsLoggedAndTheOthersStillHear) {
    vz::Toggle& failing = make("Failing").addComponent<vz::Toggle>();
    // Added first, so "after" can be heard only if the exception does not stop the round. It ends
    // as a log line and does not reach the caller of setIsOn.
    failing.addValueChangedListener(owner, [](bool) { throw vz::MissingReference("no canvas"); });
    failing.addValueChangedListener(owner, [this](bool) { heard.push_back("after"); });
    failing.setIsOn(false);
    EXPECT_THAT(heard, ElementsAre("after"));
    EXPECT_THAT(errors(), ElementsAre("Toggle.onValueChanged: no canvas"));
}

TEST_F(ToggleTest, ListenersGoWithTheirOwner) {
    engine().destroy(owner);
    viewer.step(0.1f);
    toggle.setIsOn(false);
    // A surviving listener of Owner would have added "b".
    EXPECT_THAT(heard, ElementsAre("0"));
}

TEST_F(ToggleTest, ACopyStartsWithoutTheOriginalsListeners) {
    vz::Object& copy = engine().instantiate(toggle.object());
    // The copy is on like its original, so this is a real change, and a copied listener would
    // write to heard.
    copy.getComponent<vz::Toggle>()->setIsOn(false);
    EXPECT_THAT(heard, IsEmpty());
}

}  // namespace
