#pragma once
// The host-session runner: reads a script of host directives, drives a viewer with them and
// writes the trace, one line per event as it happens, each starting with "[<frame>] ".
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host_bridge.h"
#include "platform/math.h"
#include "render/Snapshot.h"
#include "viewer/viewer.h"
#include "vzviewer/FrameGrabber.h"

namespace vzviewer {

class SessionRecorder;

// The script language and the trace format, as printed by `vzviewer --help`.
extern const char* const kUsage;

// What a run did, for its summary.
struct SessionStats {
    std::vector<std::string> scenes;     // as the loader reported them opened, in order
    int commands = 0;                    // send and sendpath lines
    std::vector<std::string> snapshots;  // the files written
    int errorLines = 0;
    int failedLines = 0;  // script lines that could not do their job (see kUsage, --strict)
};

class SessionRunner {
  public:
    explicit SessionRunner(std::ostream& out);
    SessionRunner(const SessionRunner&) = delete;
    SessionRunner& operator=(const SessionRunner&) = delete;
    // Detaches from the viewer first: tearing the scene down writes no trace.
    ~SessionRunner();

    // Opens the base scene (scene 0), as the viewer does on a device: its loader announces it.
    void start();
    // Runs every line to the end of the script; a bad line writes an error line and the run
    // goes on. Gives the number of lines read.
    int run(std::istream& script);
    // One script line; lineNumber is quoted in its error line.
    void runLine(std::string_view line, int lineNumber);
    // Relative package paths of load and check lines resolve against this folder (a script's
    // own folder); without one, against the working directory.
    void setScriptFolder(std::filesystem::path folder) { scriptFolder_ = std::move(folder); }
    // Relative snapshot paths resolve against this folder instead of the script's.
    void setSnapshotFolder(std::filesystem::path folder) { snapshotFolder_ = std::move(folder); }

    // Input as the touch, mouse, scroll and key lines feed it; a preview window feeds the same.
    void pointerTo(vz::Vec2 at, std::optional<bool> primaryDown = {});
    void scrollBy(float delta);
    void pressKey(std::string_view name);
    // A press and a release of the primary button at a point, seen in two frames.
    void clickAt(vz::Vec2 at);
    // Characters for the focused text field, exactly as given.
    void typeText(std::string_view text);
    // An interface text field has the focus: keys are for it.
    bool typingIntoField();
    // One frame of dt seconds, as the frame lines step them.
    void stepFrame(float dt);

    // The window's own view, as the pan and view lines set it: an offset of the picture in the
    // display's pixels (x right, y up) that the renderers draw and no scene component sees.
    // Each axis stays within kMaxViewShift.
    static constexpr float kMaxViewShift = 100000;
    void panBy(vz::Vec2 pixels);
    void resetView();
    vz::Vec2 viewShift() const { return viewShift_; }

    // Records every line run from now on, and the input and frames fed from outside lines, into
    // recorder (null stops recording); the recorder outlives the runner's use of it.
    void setRecorder(SessionRecorder* recorder) { recorder_ = recorder; }

    // Waits for the snapshots still being written and reports them (run() does at its end; the
    // next trace line does before it is written).
    void finishSnapshots();

    vz::Viewer& viewer() { return viewer_; }
    const SessionStats& stats() const { return stats_; }

  private:
    void execute(std::string_view directive, std::string_view args);
    void openScene(std::string_view name);
    void loadScene(std::string_view args);
    void reloadScene();
    void checkPackage(std::string_view path);
    void send(std::string_view args);
    void sendPath(std::string_view args);
    void setDelta(std::string_view args);
    void setTimeScale(std::string_view args);
    void advance(std::string_view args);
    void advanceFor(std::string_view args);
    void dump(std::string_view target);
    void listCommands(std::string_view target);
    void touch(std::string_view args);
    void mouse(std::string_view args);
    void click(std::string_view args);
    void snapshot(std::string_view path);
    void pan(std::string_view args);
    void view(std::string_view args);
    void reportSnapshots();
    void stepFrame();
    void stepFrames(long long count);
    void write(std::string_view line);
    void hostLine(std::string_view line);
    void logLine(vz::LogLevel level, std::string_view text);
    // The running script line could not do its job: with its error line, or after the viewer's.
    void failLine(std::string_view what);
    void markFailed();
    std::string origin() const;
    bool recordsInput() const;

    std::ostream& out_;
    vz::PrintingHostBridge bridge_;
    vz::Viewer viewer_;
    FrameGrabber frames_;    // after the viewer: its renderer goes before the engine it drew
    bool detached_ = false;  // set while tearing down: closing the scene writes no trace
    std::string packagePath(std::string_view path) const;

    int line_ = 0;             // the script line running, 0 between lines
    bool ownsErrors_ = false;  // error lines the viewer writes now are the running line's
    int failedLine_ = 0;
    SessionStats stats_;
    SessionRecorder* recorder_ = nullptr;
    float dt_ = 1.0f / 60;
    vz::Vec2 viewShift_{};
    std::filesystem::path scriptFolder_;
    std::filesystem::path snapshotFolder_;
    // Snapshots are encoded and written on the writer's thread, off the frames; each one's
    // outcome is reported before the next trace line, so its place in the trace is fixed.
    struct PendingSnapshot {
        int line;
        std::string file;
    };
    std::vector<PendingSnapshot> pendingSnapshots_;
    vz::PngWriter pngs_;  // last: written out before the rest goes
};

}  // namespace vzviewer
