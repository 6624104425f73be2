/*
 * Checks that a canvas's object is shown and hidden as a toggle changes, and what happens when
 * references or the switcher itself are missing. The switcher starts listening in the first frame,
 * so a test runs a frame before it expects a change to act. After that the effect is immediate,
 * with no frame between setting the toggle and checking the canvas.
 */
#include "host/ShowHideCanvas.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/core_fixture.h"
#include "support/state_snapshot.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A settings toggle that shows and hides a canvas, wired as a scene would wire them.
class ShowHideCanvasTest : public vztest::CoreTest {
  protected:
    ShowHideCanvasTest() {
        engine().build([&] {
            switcher = &make("Switcher").addComponent<ShowHideCanvas>();
            set(*switcher, "toggle", vztest::nodeRef("UI/Toggle"));
            set(*switcher, "canvas", vztest::nodeRef("Settings"));
        });
    }

    // These members are made before the constructor body runs, so the paths "UI/Toggle" and
    // "Settings" already exist when the switcher is wired to them.
    vz::Object& ui = make("UI");
    vz::Toggle& toggle = make("Toggle", &ui).addComponent<vz::Toggle>();
    vz::Object& settings = make("Settings");
    vz::Canvas& canvas = settings.addComponent<vz::Canvas>();
    ShowHideCanvas* switcher = nullptr;
};

TEST_F(ShowHideCanvasTest, EachChangeOfTheToggleShowsOrHidesTheCanvas) {
    viewer.step(0.1f);
    toggle.setIsOn(false);
    EXPECT_FALSE(settings.activeSelf());
    toggle.setIsOn(true);
    EXPECT_TRUE(settings.activeSelf());
}

TEST_F(ShowHideCanvasTest, ItListensFromTheFirstFrameOn) {
    toggle.setIsOn(false);  // before the first frame: not yet listening
    EXPECT_TRUE(settings.activeSelf());
    viewer.step(0.1f);
    // The toggle is already off, so it goes on first to make the next call a real change.
    toggle.setIsOn(true);
    toggle.setIsOn(false);
    EXPECT_FALSE(settings.activeSelf());
}

TEST_F(ShowHideCanvasTest, MissingReferencesAreLoggedAndNothingElseBreaks) {
    switcher->canvas = nullptr;
    viewer.step(0.1f);
    const vztest::StateSnapshot state(viewer);
    toggle.setIsOn(false);
    EXPECT_THAT(errors(), ElementsAre(testing::StartsWith("Toggle.onValueChanged: ")));
    EXPECT_TRUE(state.unchanged());

    make("Unwired").addComponent<ShowHideCanvas>();
    // Taken after the unwired object is added, so that the object itself does not count as a
    // change.
    const vztest::StateSnapshot withUnwired(viewer);
    viewer.step(0.1f);
    EXPECT_THAT(errors().back(), testing::StartsWith("ShowHideCanvas.start: "));
    EXPECT_TRUE(withUnwired.unchanged());
}

TEST_F(ShowHideCanvasTest, AGoneSwitcherNoLongerActs) {
    viewer.step(0.1f);
    engine().destroy(switcher->object());
    // Lets the destruction take effect before the toggle changes.
    viewer.step(0.1f);
    toggle.setIsOn(false);
    EXPECT_TRUE(settings.activeSelf());
    EXPECT_THAT(errors(), IsEmpty());
}

}  // namespace
