// Interface controls: clicks through the press pass for the mouse and for touches, toggles,
// typing into the focused field, and calls wired to scene operations, bad wiring included.
#include "platform/ui_controls.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui_clicks.h"
#include "support/core_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using vz::Value;

// What a panel button is bound to: it writes "<op>(<text>)" for each call.
class CallProbe : public vz::Component {
    VZ_COMPONENT(CallProbe)
  public:
    std::vector<std::string> calls;
    void Hit() { calls.push_back("Hit"); }
    void Say(const std::string& msg) { calls.push_back("Say(" + msg + ")"); }
    // Ends a call with an exception, so a test can see that the panel logs it as
    // "CallProbeTest.Fail: boom" and goes on with the next call in the list.
    void Fail(const std::string&) { throw std::runtime_error("boom"); }
};

// The quoted name, not the class name, is what the expected error lines show, so renaming it means
// changing those texts too.
VZ_REGISTER(CallProbe, "CallProbeTest", VZ_OPS(t, Hit, Say, Fail))

Value call(const char* op, std::optional<Value> argument = std::nullopt,
           const char* argumentFrom = nullptr) {
    // Builds one entry of a call list, aimed at the Probe object. The two argument keys are
    // written only when given, and both may be given together, which the bad-wiring test uses to
    // provoke a refusal.
    Value::Members m{{"node", "Probe"}, {"operation", op}};
    if (argument) m.emplace_back("argument", *argument);
    if (argumentFrom) m.emplace_back("argumentFrom", vztest::nodeRef(argumentFrom));
    return m;
}

// A 1000 × 500 display with a screen canvas "UI" over a full-screen backdrop image:
//   Go     Button + Image, x 0..100        Lamp   Toggle + Image, x 200..300, Lamp/Mark image
//   Field  InputField + Image, x 400..600, Field/Label text     Send   Button, x 700..800
// every control in the bottom 50 pixels; the backdrop is no control.
class UiControlsTest : public vztest::CoreTest {
  protected:
    // The first four are the centres of their controls, for example Lamp over x 200..300 and y
    // 0..50 gives {250, 25}. kBackdrop lies above the row of controls, and kOff is past the right
    // edge of the 1000-pixel display, so nothing is under it.
    static constexpr vz::Vec2 kGo{50, 25}, kLamp{250, 25}, kField{500, 25}, kSend{750, 25},
        kBackdrop{500, 300}, kOff{1200, 300};

    UiControlsTest() {
        engine().display().setResolution(1000, 500, true);
        ui.addComponent<vz::Canvas>();
        // Made before the controls, so it lies beneath them and takes only the presses that miss
        // them all.
        make("Backdrop", &ui).addComponent<vz::Image>();
        // Nodes are named by path in the values set here, so each one is made before the value
        // that names it: Mark before the toggle's graphic, Label before textComponent, and Field
        // before the call of Send that reads from it.
        engine().build([&] {
            go = &control<vz::Button>("Go", 0);
            set(*go, "onClick", Value::Array{call("Hit")});
            lamp = &control<vz::Toggle>("Lamp", 200);
            mark = &make("Mark", &lamp->object()).addComponent<vz::Image>();
            mark->anchorMax = {0, 0};
            mark->offsetMin = {205, 5};
            mark->offsetMax = {215, 45};
            set(*lamp, "graphic", vztest::nodeRef("UI/Lamp/Mark"));
            set(*lamp, "isOn", false);
            field = &control<vz::InputField>("Field", 400);
            label = &make("Label", &field->object()).addComponent<vz::Text>();
            // The label lies over the field's own image. As a ray-test target it would be the
            // topmost hit at kField, in place of that image.
            label->raycastTarget = false;
            set(*field, "textComponent", vztest::nodeRef("UI/Field/Label"));
            set(*field, "onSubmit", Value::Array{call("Say")});
            send = &control<vz::Button>("Send", 700);
            set(*send, "onClick", Value::Array{call("Say", std::nullopt, "UI/Field")});
        });
        // Tests start after one frame; the toggle test reads the mark's starting state without
        // running another.
        viewer.step(0.1f);
    }

    // Makes a 100 × 50 control at the bottom of the canvas, with its left edge at the given pixel.
    // The image gives it an area to hit and is also its targetGraphic, the one whose colour the
    // hover test reads.
    template <typename T>
    T& control(const char* name, float left) {
        vz::Object& o = make(name, &ui);
        auto& image = o.addComponent<vz::Image>();
        // With the anchors together in the bottom-left corner, the offsets are plain pixels: left
        // 400 gives x 400..500.
        image.anchorMax = {0, 0};
        image.offsetMin = {left, 0};
        image.offsetMax = {left + 100, 50};
        T& c = o.addComponent<T>();
        c.targetGraphic = &image;
        return c;
    }
    void frame() { viewer.step(0.1f); }
    void mouseDown(vz::Vec2 at) {
        // The move goes in before the button, so the press lands at this point and not where the
        // pointer was last.
        engine().input().mouseMove(at);
        engine().input().mouseButton(0, true);
        frame();
    }
    void mouseUp(vz::Vec2 at) {
        // Moving first makes this the place of release, which may differ from the place of the
        // press.
        engine().input().mouseMove(at);
        engine().input().mouseButton(0, false);
        frame();
    }
    void click(vz::Vec2 at) {
        mouseDown(at);
        mouseUp(at);
    }
    // The frame between Began and Ended lets the press be handled before the release, as with the
    // mouse.
    void tap(vz::Vec2 at, int finger = 0) {
        engine().input().touch(finger, vz::TouchPhase::Began, at);
        frame();
        engine().input().touch(finger, vz::TouchPhase::Ended, at);
        frame();
    }
    void type(const std::string& text) {
        engine().input().typeText(text);
        frame();
    }
    void key(const char* name) {
        engine().input().pressKey(name);
        frame();
    }

    // Members are initialised in this order before the constructor body runs, so UI and Probe
    // already exist when the wiring names them.
    vz::Object& ui = make("UI");
    CallProbe& probe = make("Probe").addComponent<CallProbe>();
    // These point to components owned by their scene objects. Once a test destroys such an object,
    // as one does with Field, the pointer must not be used again.
    vz::Button* go = nullptr;
    vz::Button* send = nullptr;
    vz::Toggle* lamp = nullptr;
    vz::Image* mark = nullptr;
    vz::InputField* field = nullptr;
    vz::Text* label = nullptr;
};

TEST_F(UiControlsTest, AClickOrATapOnAButtonCallsItsOperationOnce) {
    click(kGo);
    EXPECT_THAT(probe.calls, ElementsAre("Hit"));
    tap(kGo);
    EXPECT_THAT(probe.calls, ElementsAre("Hit", "Hit"));
    // Two fingers, one after the other, each a tap of its own.
    tap(kGo, 3);
    EXPECT_EQ(probe.calls.size(), 3u);
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(UiControlsTest, APressThatEndsElsewhereClicksNothing) {
    struct Case {
        vz::Vec2 down, up;
    };
    // Pressed on a button and released on the backdrop, off the display or on another control, or
    // pressed on the backdrop and released on a button: a click needs both ends on the same
    // control.
    const Case cases[] = {{kGo, kBackdrop}, {kGo, kOff}, {kBackdrop, kGo}, {kGo, kLamp}};
    for (const Case& c : cases) {
        mouseDown(c.down);
        mouseUp(c.up);
    }
    // This touch ends on the button where it began, so only the Cancelled phase keeps it from
    // being a click.
    engine().input().touch(1, vz::TouchPhase::Began, kGo);
    frame();
    engine().input().touch(1, vz::TouchPhase::Cancelled, kGo);
    frame();
    EXPECT_THAT(probe.calls, IsEmpty());
    EXPECT_FALSE(lamp->isOn());
}

TEST_F(UiControlsTest, TheGraphicShowsHoverAndPress) {
    auto& image = *go->targetGraphic;
    engine().input().mouseMove(kGo);
    frame();
    EXPECT_EQ(image.color, go->highlightedColor);
    mouseDown(kGo);
    EXPECT_EQ(image.color, go->pressedColor);
    // The pointer is still over the button after the release, so the colour goes back to
    // highlighted; it takes a move away to reach normal.
    mouseUp(kGo);
    EXPECT_EQ(image.color, go->highlightedColor);
    engine().input().mouseMove(kOff);
    frame();
    EXPECT_EQ(image.color, go->normalColor);
}

TEST_F(UiControlsTest, AToggleFlipsOncePerClickAndTellsItsListeners) {
    std::vector<bool> heard;
    lamp->addValueChangedListener(probe, [&](bool on) { heard.push_back(on); });
    EXPECT_FALSE(mark->enabled()) << "the mark follows the starting value";
    // The toggle starts off, so click, tap and click give on, off and on, one listener call each.
    click(kLamp);
    EXPECT_TRUE(mark->enabled());
    tap(kLamp);
    click(kLamp);
    EXPECT_THAT(heard, ElementsAre(true, false, true));
    EXPECT_TRUE(lamp->isOn());
}

TEST_F(UiControlsTest, AControlThatIsNotInteractableOrInactiveIgnoresClicks) {
    go->interactable = false;
    click(kGo);
    // Switched back on so that the second click can be refused only because the object is
    // inactive.
    go->interactable = true;
    go->object().setActive(false);
    click(kGo);
    EXPECT_THAT(probe.calls, IsEmpty());
}

TEST_F(UiControlsTest, TypedTextReachesTheOperationUnchanged) {
    // A text that looks like a number, one with outer and doubled spaces, an empty one, and one
    // with multi-byte characters: none may be trimmed, converted or dropped.
    const char* texts[] = {"40", " a  b ", "", "车窗 50%"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // Typing adds to what the field holds. Without this the second round would send "40 a  b "
        // instead of " a  b ".
        field->text.clear();
        probe.calls.clear();
        click(kField);
        type(text);
        // This click also takes the focus from the field. Exactly one call is expected, so leaving
        // the field must not raise onSubmit as well.
        click(kSend);
        EXPECT_THAT(probe.calls, ElementsAre("Say(" + std::string(text) + ")"));
    }
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(UiControlsTest, OnlyTheFocusedFieldTakesTextAndKeys) {
    type("lost");
    EXPECT_EQ(field->text, "");
    click(kField);
    EXPECT_TRUE(field->isFocused());
    type("门a车");
    // The caret is only in the label; field->text stays without it.
    EXPECT_EQ(label->text, "门a车|") << "the caret shows the focus";
    // Removes 车, which is three bytes in UTF-8; cutting a single byte would leave a broken
    // character.
    key("backspace");
    EXPECT_EQ(field->text, "门a") << "a whole character goes";
    // The onSubmit call was wired without an argument, yet Say receives the field's text.
    key("return");
    EXPECT_THAT(probe.calls, ElementsAre("Say(门a)"));
    click(kBackdrop);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(label->text, "门a");
    type("x");
    key("backspace");
    EXPECT_EQ(field->text, "门a");
}

TEST_F(UiControlsTest, AFieldKeepsWithinItsLimitInWholeCharacters) {
    field->characterLimit = 3;
    click(kField);
    // Two of three characters are used, so 车 still fits and 门 is dropped. Counted in bytes, 车
    // alone would already pass the limit.
    type("ab");
    type("车门");
    EXPECT_EQ(field->text, "ab车");
}

TEST_F(UiControlsTest, ACallToAGoneTargetIsOneErrorLineAndTheRestRun) {
    vz::Object& other = make("Other");
    other.addComponent<CallProbe>();
    set(*go, "onClick",
        Value::Array{Value::Members{{"node", "Other"}, {"operation", "Hit"}}, call("Fail", "x"),
                     call("Hit")});
    // Destroyed only after the list was set, since wiring to a missing node would be refused at
    // once. The target is lost between wiring and click.
    engine().destroy(other);
    frame();
    click(kGo);
    // The lost target is reported with the field and the call's index, the exception with the
    // component and operation. The third call still runs, hence the single "Hit" below.
    EXPECT_THAT(errors(), ElementsAre("Button.onClick: [0] Hit: its target is missing or destroyed",
                                      "CallProbeTest.Fail: boom"));
    EXPECT_THAT(probe.calls, ElementsAre("Hit"));
    // The field a call reads from may go too.
    engine().destroy(field->object());
    frame();
    click(kSend);
    // The two earlier lines are still in the log, so only the last one is checked.
    EXPECT_THAT(errors().back(), HasSubstr("Button.onClick: [0] Say: its text field"));
    click(kLamp);
    EXPECT_TRUE(lamp->isOn()) << "the panel keeps working";
}

TEST_F(UiControlsTest, BadWiringIsRefusedWithTheReason) {
    struct Case {
        Value value;
        const char* error;
    };
    const Case cases[] = {
        {call("Hitt"),
         "no component of \"Probe\" has an operation \"Hitt\" (did you mean \"Hit\"?)"},
        {call("Hit", Value("1")), "CallProbeTest.Hit takes no argument"},
        {call("Hit", std::nullopt, "UI/Field"), "CallProbeTest.Hit takes no argument"},
        {call("Say", Value(40)), "argument: expected a text, got number"},
        {call("Say", Value("1"), "UI/Field"), "a call takes argument or argumentFrom, not both"},
        {call("Say", std::nullopt, "UI/Go"),
         "argumentFrom: node \"UI/Go\" has no component of the field's type"},
        {Value::Members{{"node", "Probe"}, {"component", "Image"}, {"operation", "Hit"}},
         "node \"Probe\" has no Image"},
        {Value::Members{{"node", "Probe"}, {"operation", "Hit"}, {"args", "1"}},
         "unknown call key \"args\""},
        {Value::Members{{"node", "Probe"}}, "a call needs an operation text"},
        {Value("Hit"), "expected a call object, got text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        try {
            set(*go, "onClick", Value::Array{c.value});
            ADD_FAILURE() << "accepted";
        } catch (const vz::FieldError& e) {
            // Each list holds just the bad call, so the reason is always prefixed with index 0.
            EXPECT_EQ(std::string(e.what()), std::string("[0]: ") + c.error);
        }
    }
    // The list from the constructor, a single Hit, is still in place after every refusal.
    click(kGo);
    EXPECT_THAT(probe.calls, ElementsAre("Hit")) << "a refused list keeps the one set before";
}

TEST_F(UiControlsTest, ACopiedPanelCallsIntoTheCopy) {
    vz::Object& copy = engine().instantiate(ui);
    auto* copied = copy.find("Send")->getComponent<vz::Button>();
    ASSERT_NE(copied, nullptr);
    // Field lies inside the copied panel, so the reference must move to the copy's own field;
    // otherwise the copied Send would read the original's text.
    EXPECT_EQ(copied->onClick[0].argumentFrom.get(),
              copy.find("Field")->getComponent<vz::InputField>());
    EXPECT_EQ(copied->onClick[0].target.get(), &probe) << "a target outside the copy stays";
}

}  // namespace
