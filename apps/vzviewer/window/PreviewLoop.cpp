/*
 * Paces the preview: each turn of run() drains the window's events, sleeps until the next frame is
 * due or input arrives, and steps the runner once that time has come. Keys the window keeps come
 * back from WindowInput as actions for act() to carry out. Reloads and screenshots are run as
 * session lines and draw on the same nextLine_ counter as stdin, so no two lines share a number.
 */
#include "vzviewer/window/PreviewLoop.h"

#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "platform/camera.h"
#include "platform/scene_manager.h"
#include "render/Renderer.h"
// X11's macros clash with names in the headers above: its headers come last.
#include "vzviewer/window/PreviewWindow.h"
#include "vzviewer/window/WindowInput.h"

namespace vzviewer {

std::unique_ptr<PreviewLoop> PreviewLoop::open(SessionRunner& runner, std::string& why) {
    auto window = PreviewWindow::open(kWidth, kHeight, why);
    if (!window) return nullptr;
    return std::unique_ptr<PreviewLoop>(new PreviewLoop(runner, std::move(window)));
}

PreviewLoop::PreviewLoop(SessionRunner& runner, std::unique_ptr<PreviewWindow> window)
    : runner_(runner),
      window_(std::move(window)),
      input_(std::make_unique<WindowInput>(runner, kWidth, kHeight)) {
    vz::Viewer& viewer = runner_.viewer();
    // Building input_ has already set the display resolution to the same kWidth x kHeight the
    // renderer gets here.
    viewer.setRenderer(
        vz::Renderer::create({window_->nativeWindow(), kWidth, kHeight, &viewer.engine().log()}));
}

// The renderer draws into the window: it goes first.
PreviewLoop::~PreviewLoop() {
    // Members are destroyed only after this body, so window_ still exists while the renderer shuts
    // down.
    runner_.viewer().setRenderer(nullptr);
}

void PreviewLoop::run(int firstLine) {
    nextLine_ = firstLine;
    Clock::time_point due = Clock::now();
    // Events already in Xlib's queue do not make the connection readable, so the queue is drained
    // before each wait.
    while (handleEvents()) {
        wait(due);
        // Input ends the wait early, and the timeout is cut to whole milliseconds: with 0.4 ms
        // left it is 0, and the loop spins until due.
        if (Clock::now() < due) continue;
        // The step is the nominal period, 1/60 s at rate 60, however long the last frame took.
        runner_.stepFrame(std::chrono::duration<float>(period()).count());
        updateTitle();
        updateNote(false);
        // A slow frame starts the next period late rather than rushing to catch up.
        due = std::max(due + period(), Clock::now());
    }
}

void PreviewLoop::wait(Clock::time_point until) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
    pollfd fds[2] = {{window_->connection(), POLLIN, 0}, {stdin_.fd(), POLLIN, 0}};
    // A closed pipe reports POLLHUP at once every time, so after its end stdin leaves the set;
    // otherwise no wait would sleep.
    const nfds_t count = stdinOpen_ ? 2 : 1;
    // An overdue frame gives a negative remainder, which poll() would take as waiting forever.
    if (::poll(fds, count, int(std::max<long long>(left.count(), 0))) <= 0) return;
    if (stdinOpen_ && (fds[1].revents & (POLLIN | POLLHUP))) readStdin();
}

bool PreviewLoop::handleEvents() {
    XEvent event;
    while (window_->nextEvent(event)) {
        // A close request drops the events behind it, while a Quit key only sets quit_ and lets
        // the queue run out.
        if (window_->isCloseRequest(event)) return false;
        if (PreviewWindow::isExpose(event)) exposed();
        act(input_->handle(event));
    }
    return !quit_;
}

void PreviewLoop::act(WindowAction action) {
    switch (action) {
        case WindowAction::Quit:
            quit_ = true;
            return;
        case WindowAction::Help:
            help_.toggle(runner_.viewer().engine());
            if (help_.shown())
                for (const std::string& line : HelpOverlay::lines())
                    std::cerr << "vzviewer: " << line << '\n';
            return;
        case WindowAction::Screenshot:
            return screenshot();
        case WindowAction::Reload:
            // Through a line, so that a recorded session reloads too.
            return runner_.runLine("reload", nextLine_++);
        case WindowAction::ResetView:
            return runner_.resetView();
        case WindowAction::Pass:
            return;
    }
}

// Through a snapshot line, so that a recorded session takes it too and a failure is an error
// line of the trace.
void PreviewLoop::screenshot() {
    char name[32];
    std::snprintf(name, sizeof name, "vzviewer-%03d.png", ++screenshots_);
    const auto before = runner_.stats().snapshots.size();
    runner_.runLine(std::string("snapshot ") + name, nextLine_++);
    runner_.finishSnapshots();
    // Only a snapshot that added an entry has a path to report.
    if (runner_.stats().snapshots.size() > before)
        std::cerr << "vzviewer: screenshot written to "
                  << std::filesystem::absolute(runner_.stats().snapshots.back()).string() << '\n';
}

// Frames are drawn only when something changed; what the window showed may be gone.
void PreviewLoop::exposed() {
    if (vz::Renderer* renderer = runner_.viewer().renderer()) renderer->drawNextFrame();
    updateNote(true);
}

void PreviewLoop::updateNote(bool exposed) {
    const bool camera = vz::Camera::main(runner_.viewer().engine()) != nullptr;
    // The note is drawn once when the camera goes missing and again only after an expose; a
    // camera's return clears noted_, so the next loss is noted too.
    if (camera || (noted_ && !exposed)) {
        noted_ = !camera;
        return;
    }
    noted_ = true;
    window_->showNote("Nothing to draw: the scene \"" + scene_ + "\" has no camera.");
}

void PreviewLoop::updateTitle() {
    const std::string scene = runner_.viewer().engine().sceneManager().activeSceneName();
    // scene_ starts empty, so the title set when the window opened stays until a scene has a name.
    if (scene == scene_) return;
    scene_ = scene;
    window_->setTitle("vzviewer: " + (scene.empty() ? std::string("no scene") : scene) +
                      " (H: help)");
}

void PreviewLoop::readStdin() {
    stdinOpen_ =
        stdin_.readAvailable([this](std::string_view line) { runner_.runLine(line, nextLine_++); });
}

PreviewLoop::Clock::duration PreviewLoop::period() const {
    // Read anew for each frame, so a changed rate takes effect at the next one; 30 gives 33.3 ms,
    // 0 or less falls back to 60.
    int rate = runner_.viewer().engine().display().targetFrameRate;
    if (rate <= 0) rate = kDefaultFrameRate;
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
}

}  // namespace vzviewer
