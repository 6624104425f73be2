// The preview window's parts that run without a window: X events into session input and the
// display resolution, and stdin read into lines without waiting.
#ifdef VZVIEWER_WINDOW
#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/scene.h"
#include "platform/ui.h"
#include "support/renderer_required.h"
#include "vzviewer/demo_scene.h"
#include "vzviewer/session_runner.h"
#include "vzviewer/window/HelpOverlay.h"
#include "vzviewer/window/LineReader.h"
// X11's macros clash with names in the headers above: its headers come last.
#include <X11/keysym.h>

#include "platform/input.h"
#include "vzviewer/window/WindowInput.h"

namespace {

// The height matters to the expected positions, because y counts from the top in X events and from
// the bottom in the session: an event at y 80 is expected at 480 - 80 = 400.
constexpr int kWidth = 640, kHeight = 480;

// Feeds hand-made X events to a WindowInput and reads their effect from the engine's input after a
// frame. The tests need no window; those of keys need a display, which supplies the key codes.
class WindowInputTest : public ::testing::Test {
  protected:
    // XEvent is a union whose members all begin with the type, so setting it through xbutton sets
    // it for the whole event. Fields not set here stay zero.
    XEvent button(int type, unsigned int which, int x, int y) {
        XEvent e{};
        e.xbutton.type = type;
        e.xbutton.button = which;
        e.xbutton.x = x;
        e.xbutton.y = y;
        return e;
    }
    // A key code has meaning only under one display's keyboard mapping, so x must be an open
    // display, and the event carries the same one.
    XEvent keyPress(::Display* x, KeySym sym) {
        XEvent e{};
        e.xkey.type = KeyPress;
        e.xkey.display = x;
        e.xkey.keycode = XKeysymToKeycode(x, sym);
        return e;
    }
    // Events handled since the last call take effect in the frame stepped here. The result refers
    // to the engine's own input, so check it before calling this again: the next frame changes it.
    const vz::Input& frame() {
        runner.stepFrame(1.0f / 60);
        return runner.viewer().engine().input();
    }

    // The order of these members matters: the runner writes to the trace and the input feeds the
    // runner, so each must be built after, and destroyed before, the one it uses.
    std::ostringstream trace;
    vzviewer::SessionRunner runner{trace};
    vzviewer::WindowInput input{runner, kWidth, kHeight};
};

TEST_F(WindowInputTest, TheWindowSizeIsTheDisplayResolution) {
    // The reference is kept across the resize below, so the new size must show in the same display
    // object.
    const vz::Display& display = runner.viewer().engine().display();
    EXPECT_EQ(display.width(), kWidth);
    EXPECT_EQ(display.height(), kHeight);
    EXPECT_FALSE(display.fullScreen());

    XEvent e{};
    e.xconfigure.type = ConfigureNotify;
    e.xconfigure.width = 800;
    e.xconfigure.height = 600;
    input.handle(e);
    EXPECT_EQ(display.width(), 800);
    EXPECT_EQ(display.height(), 600);
    // Positions flip against the new height.
    input.handle(button(ButtonPress, Button1, 10, 100));
    // 600 - 100 = 500; the old height of 480 would give 380.
    EXPECT_EQ(frame().mousePosition(), (vz::Vec2{10, 500}));
}

TEST_F(WindowInputTest, ThePrimaryButtonDragsFromTheBottomLeftCorner) {
    input.handle(button(ButtonPress, Button1, 100, 80));
    const vz::Input& down = frame();
    EXPECT_TRUE(down.getMouseButtonDown(0));
    EXPECT_EQ(down.mousePosition(), (vz::Vec2{100, kHeight - 80}));

    // X's y falls from 80 to 60, so the pointer rises from 400 to 420 in the session's
    // coordinates.
    XEvent move{};
    move.xmotion.type = MotionNotify;
    move.xmotion.x = 150;
    move.xmotion.y = 60;
    input.handle(move);
    const vz::Input& moved = frame();
    EXPECT_TRUE(moved.getMouseButton(0));
    // The axes give the way moved since the previous frame: 150 - 100 = 50 to the right and 420 -
    // 400 = 20 up, both positive.
    EXPECT_FLOAT_EQ(moved.getAxis("Mouse X"), 50 * vz::Input::kPointerAxisScale);
    EXPECT_FLOAT_EQ(moved.getAxis("Mouse Y"), 20 * vz::Input::kPointerAxisScale);

    input.handle(button(ButtonRelease, Button1, 150, 60));
    EXPECT_TRUE(frame().getMouseButtonUp(0));
}

TEST_F(WindowInputTest, WheelNotchesScrollAndOtherButtonsDoNothing) {
    // X reports a wheel notch as a press and release of button 4 (up) or 5 (down). The right
    // button stands for those that must not scroll.
    struct Case {
        unsigned int button;
        float scroll;
    } cases[] = {{Button4, vzviewer::WindowInput::kScrollPerNotch},
                 {Button5, -vzviewer::WindowInput::kScrollPerNotch},
                 {Button3, 0}};
    for (const Case& c : cases) {
        // Press and release both come before the frame, so a notch counted on each of them would
        // show as twice the expected scroll.
        input.handle(button(ButtonPress, c.button, 5, 5));
        input.handle(button(ButtonRelease, c.button, 5, 5));
        // Every case steps a frame of its own, so scroll left over from the notch before would
        // fail the next case, above all the last, which expects 0.
        const vz::Input& in = frame();
        EXPECT_FLOAT_EQ(in.getAxis("Mouse ScrollWheel"), c.scroll) << c.button;
        EXPECT_FALSE(in.getMouseButtonDown(0)) << c.button;
    }
}

// The view is the window's: a pan drag follows the pointer, presses no scene button, and leaves
// the primary button's drag to the scene.
TEST_F(WindowInputTest, RightOrMiddleDragsPanTheViewAlone) {
    auto motion = [](int x, int y) {
        XEvent e{};
        e.xmotion.type = MotionNotify;
        e.xmotion.x = x;
        e.xmotion.y = y;
        return e;
    };
    for (unsigned int which : {Button2, Button3}) {
        SCOPED_TRACE(which);
        // Both rounds share one runner, so the shift of the first must be cleared before the
        // second measures its own.
        runner.resetView();
        input.handle(button(ButtonPress, which, 100, 80));
        input.handle(motion(130, 60));
        // 130 - 100 = 30 to the right and 80 - 60 = 20 up. No frame is stepped before this, so the
        // event itself must move the view.
        EXPECT_EQ(runner.viewShift(), (vz::Vec2{30, 20}));
        // The primary button drags for the scene meanwhile.
        input.handle(button(ButtonPress, Button1, 130, 60));
        const vz::Input& in = frame();
        EXPECT_TRUE(in.getMouseButtonDown(0));
        EXPECT_EQ(in.mousePosition(), (vz::Vec2{130, kHeight - 60}));
        input.handle(button(ButtonRelease, Button1, 130, 60));
        // The other pan button neither takes over nor ends the drag.
        const unsigned int other = which == Button2 ? Button3 : Button2;
        // The press lands at (130, 60), not where the drag began: taking over would restart the
        // measure there and spoil the shift expected below.
        input.handle(button(ButtonPress, other, 130, 60));
        input.handle(button(ButtonRelease, other, 130, 60));
        // The release carries a position too, and the drag ends there: 125 - 100 = 25 and 80 - 70
        // = 10, counted from the press and not from the last motion.
        input.handle(button(ButtonRelease, which, 125, 70));
        EXPECT_EQ(runner.viewShift(), (vz::Vec2{25, 10}));
        // With no pan button held, motion leaves the view alone but still moves the scene's
        // pointer, to 480 - 300 = 180 from the bottom.
        input.handle(motion(300, 300));
        EXPECT_EQ(runner.viewShift(), (vz::Vec2{25, 10}));
        EXPECT_EQ(frame().mousePosition(), (vz::Vec2{300, kHeight - 300}));
    }
}

TEST_F(WindowInputTest, KeysGoInByTheirLowerCaseNames) {
    ::Display* x = XOpenDisplay(nullptr);
    if (!x) VZ_NEEDS_RENDERER("key codes need an X display");
    // The keysyms are capitals where the names are not: a key code names the key itself, and the
    // event has no Shift set.
    for (auto [sym, name] : {std::pair{XK_P, "p"}, {XK_space, "space"}, {XK_Left, "left"}}) {
        EXPECT_EQ(input.handle(keyPress(x, sym)), vzviewer::WindowAction::Pass) << name;
        EXPECT_TRUE(frame().getKeyDown(name)) << name;
    }
    XCloseDisplay(x);
}

// The window keeps its own keys: the session never sees them.
TEST_F(WindowInputTest, TheWindowsOwnKeysAskForItsActions) {
    ::Display* x = XOpenDisplay(nullptr);
    if (!x) VZ_NEEDS_RENDERER("key codes need an X display");
    using vzviewer::WindowAction;
    for (auto [sym, action] : {std::pair{XK_Escape, WindowAction::Quit},
                               {XK_Q, WindowAction::Quit},
                               {XK_H, WindowAction::Help},
                               {XK_F1, WindowAction::Help},
                               {XK_F12, WindowAction::Screenshot},
                               {XK_R, WindowAction::Reload},
                               {XK_Home, WindowAction::ResetView},
                               {XK_0, WindowAction::ResetView}}) {
        SCOPED_TRACE(XKeysymToString(sym));
        EXPECT_EQ(input.handle(keyPress(x, sym)), action);
        const vz::Input& in = frame();
        // Every name is tried after every key, so a key that reached the session under another
        // key's name fails as well.
        for (const char* name : {"escape", "q", "h", "f1", "f12", "r", "home", "0"})
            EXPECT_FALSE(in.getKeyDown(name));
    }
    XCloseDisplay(x);
}

TEST(HelpOverlay, TogglesAPanelOfTheKeysOverTheActiveScene) {
    // Registered before the runner starts, so that the scene is known when start and the later
    // scene command need it.
    vzviewer::registerDemoScene();
    std::ostringstream trace;
    vzviewer::SessionRunner runner{trace};
    vz::Engine& engine = runner.viewer().engine();
    runner.start();
    vzviewer::HelpOverlay help;
    help.toggle(engine);
    ASSERT_TRUE(help.shown());
    vz::Object* panel = engine.activeScene()->find("vzviewer help");
    ASSERT_NE(panel, nullptr);
    EXPECT_GT(panel->getComponent<vz::Canvas>()->sortingOrder, 1000);
    std::vector<std::string> texts;
    // The canvas may hold graphics other than text, so the cast picks out the texts; their order
    // must match that of lines().
    for (vz::Graphic* g : panel->getComponent<vz::Canvas>()->graphics())
        if (auto* text = dynamic_cast<vz::Text*>(g)) texts.push_back(text->text);
    EXPECT_EQ(texts, vzviewer::HelpOverlay::lines());
    help.toggle(engine);
    EXPECT_FALSE(help.shown());
    // The overlay counts as hidden at once, but the panel itself is looked up only after a frame.
    runner.stepFrame(1.0f / 60);
    EXPECT_EQ(engine.activeScene()->find("vzviewer help"), nullptr);
    // Gone with its scene: the next toggle shows it on the scene open then.
    help.toggle(engine);
    // Opening the scene again takes the panel away without a toggle. The overlay has to notice
    // this itself, or the next toggle would hide a panel that is already gone.
    runner.runLine("scene Demo", 1);
    runner.stepFrame(1.0f / 60);
    EXPECT_FALSE(help.shown());
    help.toggle(engine);
    EXPECT_NE(engine.activeScene()->find("vzviewer help"), nullptr);
}

TEST(LineReader, GivesCompleteLinesAsTheyArriveAndTheLastOneAtTheEnd) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // The write end stays open during the first reads, so a reader that waited for more input
    // would hang the test here.
    vzviewer::LineReader reader(fds[0]);
    std::vector<std::string> lines;
    auto collect = [&](std::string_view line) { lines.emplace_back(line); };
    // A failed ASSERT returns only from this lambda, which must therefore return void; the test
    // itself goes on.
    auto feed = [&](const std::string& text) {
        ASSERT_EQ(::write(fds[1], text.data(), text.size()), ssize_t(text.size()));
    };

    // The second line has no newline yet, so it must be held back and joined with the next piece.
    feed("frames 1\nsend A B");
    EXPECT_TRUE(reader.readAvailable(collect));
    EXPECT_EQ(lines, (std::vector<std::string>{"frames 1"}));
    // This completes the held line, adds an empty one, which is reported too, and leaves a new
    // unfinished one.
    feed(" c\n\nkey p");
    EXPECT_TRUE(reader.readAvailable(collect));
    EXPECT_EQ(lines, (std::vector<std::string>{"frames 1", "send A B c", ""}));
    ::close(fds[1]);
    // Closing the write end brings end of file: the unfinished line is given out without its
    // newline, and the result turns false.
    EXPECT_FALSE(reader.readAvailable(collect));
    EXPECT_EQ(lines.back(), "key p");
    // Reading again after the end must not give the last line twice, so the count stays at four.
    EXPECT_FALSE(reader.readAvailable(collect));
    EXPECT_EQ(lines.size(), 4u);
    ::close(fds[0]);
}

}  // namespace
#endif
