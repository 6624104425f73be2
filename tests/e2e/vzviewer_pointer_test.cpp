// The session runner's touch and mouse lines reach the interface's pointer events, and a dump
// shows what a hover fades: an element's alpha and its object's scale.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "support/session_fixture.h"
#include "vzviewer/session_runner.h"

using ::testing::ElementsAre;
using ::testing::StartsWith;

namespace {

// Fades its image in and grows while hovered, and back when left, over half a second.
class HoverFade : public vz::Component {
    VZ_COMPONENT(HoverFade)
  protected:
    // Entering and leaving start the same pair of tweens with other targets. Leaving goes to alpha
    // 0.2 and scale 1, which are the button's starting values; the label starts at alpha 0.5, so
    // it does not return to where it was.
    void onPointerEnter() override { fade("enter", 1, 1.5f); }
    void onPointerExit() override { fade("exit", 0.2f, 1); }

  private:
    void fade(const char* what, float alpha, float scale) {
        engine().log().info(std::string(what) + " " + object().name());
        // The object must carry a Graphic, since the result is used without a check; both the
        // Image and the Text of the scene are found this way. The linear ease makes the halfway
        // values plain averages: (0.2 + 1) / 2 = 0.6 for alpha, 1.25 for scale.
        object().getComponent<vz::Graphic>()->tweenAlpha(alpha, 0.5f).ease(vz::Ease::Linear);
        engine().tweens().localScale(object(), {scale, scale, scale}, 0.5f).ease(vz::Ease::Linear);
    }
};

VZ_REGISTER(HoverFade, "PointerSessionHoverFade", (void)t)

//   UI         Canvas (1920 × 1080 display)
//     Button   Image, the bottom-left 100 × 50 pixels, alpha 0.2; HoverFade
//     Label    Text, the top-right 100 × 50 pixels, half-transparent red; HoverFade
void buildPointerScene(vz::Scene& scene) {
    vz::Object& ui = scene.createObject("UI");
    ui.addComponent<vz::Canvas>();
    vz::Object& button = scene.createObject("Button", &ui);
    auto& image = button.addComponent<vz::Image>();
    // With both anchors on the bottom-left corner, offsetMax alone gives the size: x 0 to 100, y 0
    // to 50. The tests' point 50,25 is its middle.
    image.anchorMax = {0, 0};
    image.offsetMax = {100, 50};
    image.color.a = 0.2f;
    button.addComponent<HoverFade>();
    vz::Object& label = scene.createObject("Label", &ui);
    auto& text = label.addComponent<vz::Text>();
    // Anchored to the top-right corner, the label covers x 1820 to 1920 and y 1030 to 1080, so the
    // mouse at 1870,1050 is over it.
    text.anchorMin = {1, 1};
    text.offsetMin = {-100, -50};
    text.color = {1, 0, 0, 0.5f};
    label.addComponent<HoverFade>();
}

class PointerSessionTest : public vztest::BuiltinSessionTest {
  protected:
    PointerSessionTest() : BuiltinSessionTest("PointerSession") {}
    static void SetUpTestSuite() {
        // The name must match the one given to the base class above, and the scene is registered
        // once, before the first test's fixture is built.
        vz::Engine::registerBuiltinScene("PointerSession", buildPointerScene);
    }
};

TEST_F(PointerSessionTest, ATouchHoversInItsFirstFrameAndTheDumpShowsTheFade) {
    // At the default 1/60 s, 15 frames are 0.25 s, half of the fade, and the step of 0.25 adds the
    // other 15. The exit starts in frame 31; 2 frames and a step of 30 more lead to frame 62, past
    // the end of the fade back.
    EXPECT_THAT(
        run("dump Button\n"
            "touch 1 began 50 25\n"
            "frames 15\n"
            "dump Button\n"
            "step 0.25\n"
            "dump Button\n"
            "touch 1 ended 50 25\n"
            "frames 2\n"
            "step 0.5\n"
            "dump Button\n"),
        ElementsAre(StartsWith("[0] node UI/Button active=1 pos=0,0,0 rot=0,0,0 scale=1,1,1"),
                    "[0] image color=1,1,1,0.2 sprite=-",  //
                    "[1] log: enter Button",
                    "[15] node UI/Button active=1 pos=0,0,0 rot=0,0,0 scale=1.25,1.25,1.25",
                    "[15] image color=1,1,1,0.6 sprite=-",
                    "[30] node UI/Button active=1 pos=0,0,0 rot=0,0,0 scale=1.5,1.5,1.5",
                    "[30] image color=1,1,1,1 sprite=-",  //
                    "[31] log: exit Button",
                    "[62] node UI/Button active=1 pos=0,0,0 rot=0,0,0 scale=1,1,1",
                    "[62] image color=1,1,1,0.2 sprite=-"));
}

TEST_F(PointerSessionTest, TheMouseHoversFromItsFirstLineAndTextsShowTheirColour) {
    // Moving from one element to the other in frame 2 writes the exit before the enter. The two
    // mouse lines before frame 3 act together, and 900,500 lies over neither element, so that
    // frame has an exit alone.
    EXPECT_THAT(run("dump Label\n"
                    "mouse 1870 1050\n"
                    "frames 1\n"
                    "mouse 50 25 down\n"
                    "frames 1\n"
                    "mouse 50 25 up\n"
                    "mouse 900 500\n"
                    "frames 1\n"),
                ElementsAre(StartsWith("[0] node UI/Label "), "[0] text color=1,0,0,0.5",
                            "[1] log: enter Label", "[2] log: exit Label", "[2] log: enter Button",
                            "[3] log: exit Button"));
}

}  // namespace
