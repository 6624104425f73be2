#pragma once
// The preview window's main loop: frames at the display's target frame rate, each drawn into the
// window, while session lines from stdin and the window's events run between them. Ends when the
// window closes; the end of stdin leaves it open.
#include <chrono>
#include <memory>
#include <string>

#include "vzviewer/session_runner.h"
#include "vzviewer/window/HelpOverlay.h"
#include "vzviewer/window/LineReader.h"
#include "vzviewer/window/WindowAction.h"

namespace vzviewer {

class PreviewWindow;
class WindowInput;

class PreviewLoop {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;
    static constexpr int kDefaultFrameRate = 60;

    // Null, with why, when the window cannot open. The runner then draws into the window.
    static std::unique_ptr<PreviewLoop> open(SessionRunner& runner, std::string& why);
    ~PreviewLoop();

    // Runs until the window closes; stdin lines number on from firstLine.
    void run(int firstLine);

  private:
    PreviewLoop(SessionRunner& runner, std::unique_ptr<PreviewWindow> window);
    // Waits for stdin or the window until the next frame is due.
    void wait(Clock::time_point until);
    // False once the window has been asked to close.
    bool handleEvents();
    void readStdin();
    void act(WindowAction action);
    void screenshot();
    // The window's picture was uncovered or resized.
    void exposed();
    // The title names the active scene.
    void updateTitle();
    // Without a camera nothing is drawn: the window says so rather than keep the last frame.
    void updateNote(bool exposed);
    Clock::duration period() const;

    SessionRunner& runner_;
    std::unique_ptr<PreviewWindow> window_;
    std::unique_ptr<WindowInput> input_;
    LineReader stdin_{0};
    bool stdinOpen_ = true;
    int nextLine_ = 1;
    int screenshots_ = 0;
    bool quit_ = false;
    std::string scene_;
    bool noted_ = false;  // the no-camera note is up
    HelpOverlay help_;
};

}  // namespace vzviewer
