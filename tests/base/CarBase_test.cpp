/*
 * Sends Report commands through the viewer to a registered component whose LogError comes from
 * CarBase, then steps time and looks at the outcome. The text should land in the Text that the
 * error field refers to, its object should become active, and the log should gain the same text. A
 * later step hides the object again but leaves its text in place.
 */
#include "base/CarBase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/engine.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "support/core_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Faulty : public CarBase {
    VZ_COMPONENT(Faulty)
  public:
    void Report(const std::string& text) { LogError(text); }
};

VZ_REGISTER(Faulty, "CoreTestFaulty", CarBase::describe(t); VZ_OPS(t, Report))

class LogErrorTest : public vztest::CoreTest {
  protected:
    // This body runs after the members below are built in declaration order, so canvas exists
    // before label is parented to it. The label starts inactive, so shown() turns true only if
    // something activates it.
    LogErrorTest() {
        label.setActive(false);
        set(car, "error", vztest::nodeRef("Canvas/Error"));
    }
    void report(const std::string& text) {
        viewer.send("Car", "Report", text);
        // This step counts towards the display time: 0.5 s have passed when report() returns.
        viewer.step(0.5f);
    }
    bool shown() const { return label.activeSelf(); }

    vz::Object& canvas = make("Canvas");
    vz::Object& label = make("Error", &canvas);
    vz::Text& text = label.addComponent<vz::Text>();
    Faulty& car = make("Car").addComponent<Faulty>();
};

TEST_F(LogErrorTest, ShowsTheTextForFourSeconds) {
    report("door is unset");
    EXPECT_TRUE(shown());
    EXPECT_EQ(text.text, "door is unset");
    EXPECT_THAT(errors(), ElementsAre("door is unset"));
    steps(6, 0.5f);  // 3.5 s
    EXPECT_TRUE(shown());
    // This step reaches 4 s, where the label is hidden.
    viewer.step(0.5f);
    EXPECT_FALSE(shown());
    EXPECT_EQ(text.text, "door is unset");
}

TEST_F(LogErrorTest, TheFirstSequenceToEndHidesALaterMessage) {
    report("first");
    steps(5, 0.5f);
    report("second");  // 3 s after the first
    EXPECT_TRUE(shown());
    EXPECT_EQ(text.text, "second");
    // 3.5 s had passed since the first message, so this step reaches its 4 s while the second is
    // only 1 s old.
    viewer.step(0.5f);
    EXPECT_FALSE(shown());
    label.setActive(true);  // the second sequence still ends on its own
    // Six steps bring the second message from 1 s to its own 4 s.
    steps(6, 0.5f);
    EXPECT_FALSE(shown());
    EXPECT_THAT(errors(), ElementsAre("first", "second"));
}

TEST_F(LogErrorTest, CountsScaledTime) {
    engine().time().timeScale = 0;
    report("paused");
    // Ten seconds of steps would be ample at normal speed, but a zero scale holds the hide back.
    steps(20, 0.5f);
    EXPECT_TRUE(shown());
}

TEST_F(LogErrorTest, WithoutATextOnlyLogs) {
    set(car, "error", nullptr);
    report("plain");
    EXPECT_FALSE(shown());
    EXPECT_TRUE(text.text.empty());
    EXPECT_THAT(errors(), ElementsAre("plain"));
    EXPECT_TRUE(viewer.logLines().size() == 1);
}

TEST_F(LogErrorTest, DestroyedTextIsTreatedAsUnset) {
    // The label is a child of the canvas and goes with it, so only the log is examined afterwards.
    engine().destroy(canvas);
    viewer.step(0.5f);
    report("after");
    EXPECT_THAT(errors(), ElementsAre("after"));
}

}  // namespace
