// The viewer as a host's view: touch in the host's terms, the frame clock, misuse, the renderer's
// thread, and (with a real renderer) surfaces coming and going under a scene that stays.
#include "viewer/embedded_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/input.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "platform/time.h"
#include "render/NullRenderer.h"
#include "support/image_compare.h"
#include "support/renderer_required.h"

#ifdef VZVIEWER_WINDOW
#include "vzviewer/window/PreviewWindow.h"
#endif

namespace {

using Action = vz::EmbeddedView::TouchAction;
constexpr int kWidth = 320, kHeight = 180;
// renderFrame takes its times in nanoseconds.
constexpr int64_t kSecond = 1'000'000'000;

// A view whose viewer draws with the null renderer, attached to a headless 320 x 180 image.
class EmbeddedViewTest : public ::testing::Test {
  protected:
    // The renderer is set before any attach, so the view uses this one and the tests need no
    // graphics device.
    void SetUp() override { viewer.setRenderer(std::make_unique<vz::NullRenderer>(target)); }
    void attach() { view.attach(nullptr, kWidth, kHeight); }
    const vz::Time& time() { return viewer.engine().time(); }

    vz::RenderTarget target{nullptr, kWidth, kHeight};
    vz::Viewer viewer;
    // Declared after the viewer it refers to, so that it is destroyed first.
    vz::EmbeddedView view{viewer};
};

TEST_F(EmbeddedViewTest, TouchActionsArriveAsPhasesInScreenPixelsYUp) {
    attach();
    struct Case {
        Action action;
        vz::TouchPhase phase;
    };
    // Each gesture begins before it moves or ends, so every action arrives in a state where it
    // makes sense. A second finger's actions give the same phases as the first one's.
    const Case cases[] = {
        {Action::Down, vz::TouchPhase::Began},      {Action::Move, vz::TouchPhase::Moved},
        {Action::Up, vz::TouchPhase::Ended},        {Action::PointerDown, vz::TouchPhase::Began},
        {Action::PointerUp, vz::TouchPhase::Ended}, {Action::Down, vz::TouchPhase::Began},
        {Action::Cancel, vz::TouchPhase::Cancelled}};
    float x = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.action));
        view.touch(3, c.action, x, 30);
        // A touch reaches the input with the next step, so each case takes a step of its own.
        view.step(0.1f);
        const vz::Input& input = viewer.engine().input();
        // A touch that ended or was cancelled still counts in the frame that reports it.
        ASSERT_EQ(input.touchCount(), 1);
        EXPECT_EQ(input.getTouch(0).fingerId, 3);
        EXPECT_EQ(input.getTouch(0).phase, c.phase);
        EXPECT_EQ(input.getTouch(0).position.x, x);
        // The host counts y from the top, the input from the bottom: 180 - 30 = 150.
        EXPECT_EQ(input.getTouch(0).position.y, kHeight - 30);
        // A new x for each case shows that the position is that of this event and not one left
        // from the last.
        x += 10;
    }
}

TEST_F(EmbeddedViewTest, TheYFlipFollowsTheSurfaceHeight) {
    attach();
    view.resize(kWidth, 400);
    // The top edge, y = 0, becomes 400 with the new height; the height given at attach would make
    // it 180.
    view.touch(0, Action::Down, 5, 0);
    view.step(0.1f);
    EXPECT_EQ(viewer.engine().input().getTouch(0).position.y, 400);
    EXPECT_EQ(viewer.engine().display().height(), 400);
}

TEST_F(EmbeddedViewTest, MisuseThrowsAndChangesNothing) {
    struct Case {
        const char* what;
        std::function<void(vz::EmbeddedView&)> call;
        bool badArgument;  // else a call the state does not allow
    };
    // The last two fail for their size although attaching is allowed in this state, and they must
    // leave the view unattached.
    const Case beforeAttach[] = {
        {"resize", [](auto& v) { v.resize(10, 10); }, false},
        {"touch", [](auto& v) { v.touch(0, Action::Down, 1, 1); }, false},
        {"readPixels", [](auto& v) { v.readPixels(); }, false},
        {"zero width", [](auto& v) { v.attach(nullptr, 0, 10); }, true},
        {"negative height", [](auto& v) { v.attach(nullptr, 10, -1); }, true},
    };
    const Case whileAttached[] = {
        {"second attach", [](auto& v) { v.attach(nullptr, 10, 10); }, false},
        {"negative resize", [](auto& v) { v.resize(-5, 10); }, true},
        {"pointer id -1", [](auto& v) { v.touch(-1, Action::Down, 1, 1); }, true},
        {"pointer id 32", [](auto& v) { v.touch(32, Action::Down, 1, 1); }, true},
        {"action 4", [](auto& v) { v.touch(0, Action(4), 1, 1); }, true},
        {"action -1", [](auto& v) { v.touch(0, Action(-1), 1, 1); }, true},
        {"NaN x", [](auto& v) { v.touch(0, Action::Down, std::nanf(""), 1); }, true},
        {"infinite y", [](auto& v) { v.touch(0, Action::Down, 1, INFINITY); }, true},
    };
    auto sweep = [&](const auto& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // std::invalid_argument is itself a std::logic_error, so a bad argument needs the
            // narrower check to be told from a call at the wrong time.
            if (c.badArgument)
                EXPECT_THROW(c.call(view), std::invalid_argument);
            else
                EXPECT_THROW(c.call(view), std::logic_error);
        }
    };
    sweep(beforeAttach);
    EXPECT_FALSE(view.attached());
    view.detach();  // nothing to let go of
    attach();
    sweep(whileAttached);
    // A touch queued by one of the refused calls would be delivered by this step, so a count of
    // zero shows that none was queued. The size, too, is still that of the one good attach.
    view.step(0.1f);
    EXPECT_EQ(viewer.engine().input().touchCount(), 0);
    EXPECT_EQ(viewer.engine().display().width(), kWidth);
    EXPECT_TRUE(view.attached());
}

TEST_F(EmbeddedViewTest, TheFrameClockStepsByTheTimeBetweenFrames) {
    struct Frame {
        int64_t at;
        float dt;  // expected; negative: no frame at all
    };
    // The times are absolute and each row builds on those before it: 5 s, 5.02 s (a gap of 0.02),
    // 5.02 s again, back to 4 s, then 9 s. The last gap is several seconds from either earlier
    // time and is cut to kMaxFrameSeconds.
    const Frame frames[] = {
        {5 * kSecond, 1.0f / 60},             // the first: the display's frame interval
        {5 * kSecond + kSecond / 50, 0.02f},  // the gap since the last
        {5 * kSecond + kSecond / 50, 0.0f},   // a clock that stands still
        {4 * kSecond, 0.0f},                  // or goes back
        {9 * kSecond, vz::EmbeddedView::kMaxFrameSeconds},  // a stall
    };
    int count = 0;
    for (const Frame& f : frames) {
        // No surface is attached in this test: frames are counted and timed without one.
        view.renderFrame(f.at);
        EXPECT_EQ(time().frameCount, ++count);
        EXPECT_FLOAT_EQ(time().unscaledDeltaTime, f.dt) << f.at;
    }
    // A rate other than the first frame's 60 shows that the frame after the pause takes its
    // interval from the display as it is now.
    viewer.engine().display().targetFrameRate = 30;
    view.pause();
    view.renderFrame(10 * kSecond);
    EXPECT_EQ(time().frameCount, count) << "paused: no frame";
    view.resume();
    // The last frame ran at 9 s, so a clock that went on through the pause would see 11 s here and
    // report the longest step allowed, not 1/30.
    view.renderFrame(20 * kSecond);
    EXPECT_EQ(time().frameCount, count + 1);
    EXPECT_FLOAT_EQ(time().unscaledDeltaTime, 1.0f / 30) << "the pause does not count";
}

TEST_F(EmbeddedViewTest, TheFirstFrameOpensTheBaseScene) {
    // Nothing was loaded or attached before, so the scene can only come from this frame; zero is a
    // valid time for it.
    view.renderFrame(0);
    ASSERT_NE(viewer.engine().activeScene(), nullptr);
    EXPECT_EQ(viewer.engine().activeScene()->name(), vz::Engine::builtinScenes()[0].name);
}

TEST_F(EmbeddedViewTest, RendererCallsBelongToTheThreadOfTheFirstAttach) {
    attach();
    std::string refused;
    std::thread other([&] {
        // Caught inside the thread, because an exception that leaves a thread's function ends the
        // process.
        try {
            view.renderFrame(0);
        } catch (const std::logic_error& e) {
            refused = e.what();
        }
        // Touches are any thread's.
        view.touch(0, Action::Down, 1, 1);
    });
    other.join();
    EXPECT_EQ(refused, "the renderer belongs to the thread that attached the first surface");
    // The call was refused before it ran any part of a frame.
    EXPECT_EQ(time().frameCount, 0);
    // The touch sent from the other thread waits for this step on the attaching thread, which
    // delivers it.
    view.step(0.1f);
    EXPECT_EQ(viewer.engine().input().touchCount(), 1);
}

// A renderer that notes the thread that destroys it.
class NotingRenderer : public vz::NullRenderer {
  public:
    // The id goes into a variable of the test, since the renderer is gone when the test reads it;
    // that variable must outlive the renderer.
    explicit NotingRenderer(std::thread::id& destroyedOn)
        : NullRenderer({nullptr, 32, 18}), destroyedOn_(destroyedOn) {}
    ~NotingRenderer() override { destroyedOn_ = std::this_thread::get_id(); }

  private:
    std::thread::id& destroyedOn_;
};

TEST(EmbeddedViewThreads, ARendererIsDestroyedOnItsOwnThread) {
    // A default thread id equals no running thread's, so destroyedOn means "not destroyed yet"
    // until the renderer writes it.
    std::thread::id destroyedOn, owner;
    auto viewer = std::make_unique<vz::Viewer>();
    viewer->setRenderer(std::make_unique<NotingRenderer>(destroyedOn));
    auto view = std::make_unique<vz::EmbeddedView>(*viewer);
    std::promise<void> attached, closed;
    // The thread attaches, which makes it the renderer's owner, and then waits, so that it is
    // still alive while the view and the viewer are closed from the test's thread.
    std::thread renderThread([&, done = closed.get_future()] {
        owner = std::this_thread::get_id();
        view->attach(nullptr, 32, 18);
        attached.set_value();
        done.wait();
    });
    // Without this wait the view could be closed before or during the attach.
    attached.get_future().wait();
    view.reset();
    viewer.reset();
    // Reading here is no race: the render thread is blocked until closed is set, and only after
    // that can it destroy the renderer.
    EXPECT_EQ(destroyedOn, std::thread::id()) << "not on the closing thread";
    closed.set_value();
    // After the join both ids are final and can be compared.
    renderThread.join();
    EXPECT_EQ(destroyedOn, owner);
}

TEST(EmbeddedViewThreads, ARendererWhoseThreadEndedIsKeptWithAnErrorLine) {
    std::thread::id destroyedOn;
    vz::Viewer viewer;
    viewer.setRenderer(std::make_unique<NotingRenderer>(destroyedOn));
    auto view = std::make_unique<vz::EmbeddedView>(viewer);
    // The owner has ended before the view goes, so no thread is left on which the renderer may be
    // destroyed.
    std::thread([&] { view->attach(nullptr, 32, 18); }).join();
    view.reset();
    // The viewer has let go of the renderer, yet its destructor has not run: destroyedOn keeps its
    // default value.
    EXPECT_EQ(viewer.renderer(), nullptr);
    EXPECT_EQ(destroyedOn, std::thread::id());
    ASSERT_FALSE(viewer.logLines().empty());
    EXPECT_EQ(viewer.logLines().back().text,
              "renderer: its thread has ended, so it cannot be shut down; it is kept until the "
              "process ends");
}

// The sample showroom through a real renderer: surfaces go and come back, the picture and the
// scene's state with them.
class EmbeddedViewRenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // No renderer is set by hand here, so the device is looked at only after the attach. One
        // named "Headless" draws nothing and could prove no picture.
        view.attach(nullptr, kWidth, kHeight);
        if (viewer.renderer()->device().name == "Headless")
            VZ_NEEDS_RENDERER("the renderer fell back to drawing nothing");
        vz::SceneManager& scenes = viewer.engine().sceneManager();
        ASSERT_TRUE(scenes.loadPackage(VZ_SOURCE_DIR "/assets/samples/vehicle.gltf"));
        auto loading = scenes.loadSceneAsync("Gen2Showroom");
        ASSERT_TRUE(loading);
        while (!loading->isDone()) view.step(kDt);
        // Three seconds of scene time, 90 steps of 1/30, let the scene settle, since the tests
        // compare pictures taken at different moments.
        frames(90);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) view.step(kDt);
    }

    static constexpr float kDt = 1.0f / 30;
    static constexpr vztest::ImageTolerance kSame{8, 0.002};
    vz::Viewer viewer;
    vz::EmbeddedView view{viewer};
};

TEST_F(EmbeddedViewRenderTest, DetachAndAttachAgainKeepThePicture) {
    const vz::Pixels before = view.readPixels();
    view.detach();
    EXPECT_THROW(view.readPixels(), std::logic_error);
    frames(3);  // frames go on without a surface
    view.attach(nullptr, kWidth, kHeight);
    // The new surface needs a frame drawn to it before its pixels can be compared.
    frames(1);
    EXPECT_TRUE(vztest::compareImages(before, view.readPixels(), kSame.channel).within(kSame));
}

TEST_F(EmbeddedViewRenderTest, ResizeChangesTheImageAndTheDisplay) {
    view.resize(480, 270);
    frames(1);
    const vz::Pixels wide = view.readPixels();
    EXPECT_EQ(wide.width, 480);
    EXPECT_EQ(wide.height, 270);
    EXPECT_EQ(viewer.engine().display().width(), 480);
    view.detach();
    // The size given at attach replaces the one from the earlier resize.
    view.attach(nullptr, kWidth, kHeight);
    frames(1);
    EXPECT_EQ(view.readPixels().width, kWidth);
}

#ifdef VZVIEWER_WINDOW
// A host's own window, then back to an image: the swap chain changes kind, the picture stays.
TEST_F(EmbeddedViewRenderTest, MovesBetweenAWindowAndAnImage) {
    const vz::Pixels offscreen = view.readPixels();
    std::string why;
    auto window = vzviewer::PreviewWindow::open(kWidth, kHeight, why);
    if (!window) VZ_NEEDS_RENDERER("no window: " + why);
    // A second attach while one is in force throws, so each change of surface starts with a
    // detach.
    view.detach();
    view.attach(window->nativeWindow(), kWidth, kHeight);
    frames(1);
    const vz::Pixels windowed = view.readPixels();
    EXPECT_TRUE(vztest::compareImages(offscreen, windowed, kSame.channel).within(kSame));
    view.detach();
    // The window may close only now that the view no longer draws to it.
    window.reset();
    view.attach(nullptr, kWidth, kHeight);
    frames(1);
    EXPECT_TRUE(vztest::compareImages(offscreen, view.readPixels(), kSame.channel).within(kSame));
}
#endif

TEST_F(EmbeddedViewRenderTest, TheDisplayReportsTheRenderersDevice) {
    EXPECT_EQ(viewer.engine().display().device.name, viewer.renderer()->device().name);
    EXPECT_NE(viewer.engine().display().device.name, "Headless");
}

}  // namespace
