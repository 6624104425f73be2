// Snapshots from the vzviewer executable: session snapshot lines, their paths and failures, and
// the desktop preview window (run under an X display; see support/renderer_required.h).
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/image_compare.h"
#include "support/own_program.h"
#include "support/renderer_required.h"
#include "support/temp_folder.h"

// POSIX leaves this declaration to the program. The spawned viewer gets this environment, and with
// it the DISPLAY it needs.
extern char** environ;

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

namespace {

namespace fs = std::filesystem;

const std::string kSample = std::string(VZ_SOURCE_DIR) + "/assets/samples/vehicle.gltf";
// The display's resolution until the host sets one, and the preview window's first size.
constexpr int kDisplayWidth = 1920, kDisplayHeight = 1080;
// Snapshots of a window session have this size, those of a session without a window the display's.
constexpr int kWindowWidth = 1280, kWindowHeight = 720;

// A file that cannot be opened gives no lines, so a run that wrote nothing and a missing file look
// the same here.
std::vector<std::string> linesOf(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string textOf(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Outcome {
    // The exit status, or -1 when the process did not exit normally.
    int status;
    std::vector<std::string> out;
    std::string err;
};

// Single quotes keep spaces and other shell characters in the path as they are; the path itself
// must hold no single quote.
std::string quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// Writes the script into folder; gives its path.
fs::path writeScript(const fs::path& folder, const std::string& text) {
    // The name is fixed, so a second script in the same folder replaces the first. Relative
    // snapshot paths start from this folder.
    fs::path path = folder / "session.vzs";
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // viewer is started on it.
    std::ofstream(path) << text;
    return path;
}

// The same, quoted for the shell.
std::string script(const fs::path& folder, const std::string& text) {
    return quoted(writeScript(folder, text));
}

// Runs vzviewer with args (shell words) and no input; prefix goes before the command.
Outcome runViewer(const fs::path& folder, const std::string& args, const std::string& prefix = "") {
    // Each run in a folder overwrites these two files, which is why their contents are read into
    // the Outcome before returning.
    fs::path out = folder / "out.txt", err = folder / "err.txt";
    // With /dev/null as its input the viewer cannot wait for lines typed at a terminal. The prefix
    // comes first so that it can be a command such as env that starts the viewer.
    std::string command = prefix + vztest::programCommand(VZVIEWER_PATH) + " " + args +
                          " </dev/null >" + quoted(out) + " 2>" + quoted(err);
    int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, linesOf(out), textOf(err)};
}

void expectImageOfSize(const fs::path& file, int width, int height) {
    vz::Pixels image = vztest::loadImage(file);
    EXPECT_EQ(image.error, "") << file;
    EXPECT_EQ(image.width, width) << file;
    EXPECT_EQ(image.height, height) << file;
}

TEST(VzviewerSnapshot, WritesTheFrameAtTheDisplaySizeAndReportsFailures) {
    vztest::TempFolder folder("vzviewer_snapshot");
    fs::create_directory(folder.path() / "shots");
    // The numbers in the comments are the script's line numbers, which the error lines quote. The
    // dump at the end shows whether the session survives the failures before it.
    const std::string lines = "load " + kSample + " Gen2Showroom\n" + "frames 1\n" +
                              "snapshot shots/outside.png\n" +  // 3: beside the script
                              "snapshot " + (folder.path() / "absolute.png").string() + "\n" +
                              "snapshot missing/outside.png\n" +  // 5: no such folder
                              "snapshot\n" +                      // 6
                              "snapshot shots\n" +                // 7: a folder
                              "dump SceneLoader\n";
    Outcome r = runViewer(folder.path(), script(folder.path(), lines));
    // Three snapshot lines fail, yet the status is 0: without --strict a failed line does not
    // change it.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    expectImageOfSize(folder.path() / "shots" / "outside.png", kDisplayWidth, kDisplayHeight);
    expectImageOfSize(folder.path() / "absolute.png", kDisplayWidth, kDisplayHeight);
    // A snapshot into a folder that does not exist must fail without creating that folder.
    EXPECT_FALSE(fs::exists(folder.path() / "missing"));
    const std::string missing = (folder.path() / "missing" / "outside.png").string();
    EXPECT_THAT(r.out, Contains(HasSubstr("error: line 5: snapshot: cannot write " + missing +
                                          ": no such folder")));
    EXPECT_THAT(r.out, Contains(HasSubstr("error: line 6: snapshot needs a file name")));
    EXPECT_THAT(r.out, Contains(HasSubstr("error: line 7: snapshot: cannot write ")));
    // The session goes on after them; a file written off the frame thread has its failure
    // reported before the next line's output, in the same place in every run.
    ASSERT_FALSE(r.out.empty());
    EXPECT_THAT(r.out.back(), HasSubstr("node SceneLoader active=1"));
    auto dumped = std::find_if(r.out.begin(), r.out.end(), [](const std::string& line) {
        return line.find("node SceneLoader") != std::string::npos;
    });
    // Guards the step back below: if the dump were the first line, dumped - 1 would point before
    // the start of the vector.
    ASSERT_NE(dumped, r.out.begin());
    EXPECT_THAT(*(dumped - 1), HasSubstr("error: line 7: snapshot: cannot write "));
    // Every line keeps the trace format, whatever the renderer prints.
    for (const std::string& line : r.out) EXPECT_THAT(line, StartsWith("[")) << line;
}

TEST(VzviewerSnapshot, TheSnapshotsOptionMovesRelativePathsOnly) {
    vztest::TempFolder folder("vzviewer_snapshot");
    vztest::TempFolder elsewhere("vzviewer_snapshot_out");
    const fs::path absolute = folder.path() / "kept.png";
    // The script has no frames line, because load itself runs frames until the scene is open and
    // so leaves a picture to write.
    Outcome r =
        runViewer(folder.path(),
                  "--snapshots " + quoted(elsewhere.path()) + " " +
                      script(folder.path(), "load " + kSample +
                                                " Gen2Showroom\nsnapshot moved.png\nsnapshot " +
                                                absolute.string() + "\n"));
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(fs::exists(elsewhere.path() / "moved.png"));
    EXPECT_FALSE(fs::exists(folder.path() / "moved.png"));
    EXPECT_TRUE(fs::exists(absolute));
}

TEST(VzviewerSnapshot, ASceneWithoutMainCameraHasNoFrameToWrite) {
    vztest::TempFolder folder("vzviewer_snapshot");
    // The demo scene has no main camera, so even after a frame there are no pixels. The dump that
    // follows checks that the session goes on.
    Outcome r =
        runViewer(folder.path(),
                  script(folder.path(), "scene Demo\nframes 1\nsnapshot demo.png\ndump Car\n"));
    EXPECT_EQ(r.status, 0);
    EXPECT_THAT(r.out,
                Contains(HasSubstr("error: line 3: snapshot: no pixels: no frame rendered")));
    EXPECT_FALSE(fs::exists(folder.path() / "demo.png"));
    ASSERT_FALSE(r.out.empty());
    EXPECT_THAT(r.out.back(), HasSubstr("node Car active=1"));
}

TEST(VzviewerSnapshot, BadArgumentsAreNamed) {
    vztest::TempFolder folder("vzviewer_snapshot");
    const std::string s = script(folder.path(), "scene Demo\n");
    // An option without its value, an unknown option and a second script. Each must end with
    // status 2 and an empty trace, that is, before the session starts.
    for (const std::string& args : {std::string("--snapshots"), "--nope " + s, s + " " + s}) {
        Outcome r = runViewer(folder.path(), args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_THAT(r.err, HasSubstr("(vzviewer --help lists the options)")) << args;
        EXPECT_THAT(r.out, IsEmpty()) << args;
    }
}

TEST(VzviewerWindow, WithoutADisplayFailsBeforeTheSessionStarts) {
    vztest::TempFolder folder("vzviewer_window");
    // env -u takes DISPLAY out of the child's environment alone, so the other window tests keep
    // theirs. The status is 1, not the 2 of bad arguments, since the arguments themselves are in
    // order.
    Outcome r =
        runViewer(folder.path(), "--window " + script(folder.path(), "snapshot never.png\n"),
                  "env -u DISPLAY ");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "vzviewer: --window: no X display (DISPLAY unset or unreachable)\n");
    EXPECT_THAT(r.out, IsEmpty());
    EXPECT_FALSE(fs::exists(folder.path() / "never.png"));
}

// vzviewer --window with the script, its stdin a pipe the test writes to; ended when the test
// is done with it.
class WindowProcess {
  public:
    WindowProcess(const fs::path& folder, const fs::path& scriptPath)
        : out_(folder / "out.txt"), err_(folder / "err.txt") {
        int fds[2];
        if (::pipe(fds) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child reads the pipe as its stdin and writes its trace and errors to files, which
        // the test can poll while the viewer runs.
        posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
        // Were the write end left open in the child, it would itself keep the pipe alive and never
        // see the end of its input.
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<std::string> words = vztest::programArgv(VZVIEWER_PATH);
        words.insert(words.end(), {"--window", scriptPath.string()});
        std::vector<char*> argv;
        // argv points into the strings of words, so words must be complete before this loop and
        // stay unchanged until the spawn: a growing vector could move them.
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        // posix_spawnp returns the error number instead of setting errno. It is kept until the
        // file actions and the parent's copy of the read end are released.
        int failed = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[0]);
        input_ = fds[1];
        if (failed) throw std::runtime_error("cannot start " + words.front());
    }
    // Signals and waits only while no exit status has been collected, since a collected process id
    // may belong to another process. The wait also ensures that the viewer has stopped writing
    // before the test's folder, declared earlier, goes away.
    ~WindowProcess() {
        closeInput();
        if (!status_) ::kill(pid_, SIGTERM);
        if (!status_) ::waitpid(pid_, nullptr, 0);
    }

    void send(const std::string& lines) {
        EXPECT_EQ(::write(input_, lines.data(), lines.size()), ssize_t(lines.size()));
    }
    void closeInput() {
        if (input_ >= 0) ::close(input_);
        // The -1 makes a second call harmless: the destructor closes the input again after a test
        // that already did.
        input_ = -1;
    }
    // Its exit status once it has ended.
    std::optional<int> ended() {
        int status = 0;
        // WNOHANG makes this a poll, which gives 0 while the viewer runs. A process can be
        // collected once only, so its status is kept in status_ for later calls.
        if (!status_ && ::waitpid(pid_, &status, WNOHANG) == pid_)
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return status_;
    }
    // Waits until it ends or its trace has a line containing text.
    bool waitForTrace(const std::string& text, std::chrono::seconds limit) {
        // False means either that time ran out or that the viewer ended, even if the text was
        // written just before; the callers tell the two apart with ended().
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline && !ended()) {
            if (textOf(out_).find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    std::vector<std::string> trace() const { return linesOf(out_); }
    std::string errors() const { return textOf(err_); }

  private:
    fs::path out_, err_;
    pid_t pid_ = -1;
    int input_ = -1;
    std::optional<int> status_;
};

TEST(VzviewerWindow, DrawsIntoTheWindowAndTakesLinesFromStdinUntilClosed) {
    vztest::TempFolder folder("vzviewer_window");
    WindowProcess viewer(folder.path(), writeScript(folder.path(), "load " + kSample +
                                                                       " Gen2Showroom\nframes 2\n"
                                                                       "snapshot scripted.png\n"));
    // Typed lines run after the script's, numbered on from them.
    viewer.send("snapshot typed.png\nsnapshot\n");
    bool done =
        viewer.waitForTrace("line 5: snapshot needs a file name", std::chrono::seconds(120));
    // While the viewer runs, ended() is empty and unequal to 1, so this branch is for a viewer
    // that gave up for want of a display.
    if (viewer.ended() == 1 && viewer.errors().find("no X display") != std::string::npos)
        VZ_NEEDS_RENDERER(viewer.errors());
    ASSERT_TRUE(done) << viewer.errors();
    expectImageOfSize(folder.path() / "scripted.png", kWindowWidth, kWindowHeight);
    expectImageOfSize(folder.path() / "typed.png", kWindowWidth, kWindowHeight);
    // The end of stdin leaves the window open.
    viewer.closeInput();
    // Gives the viewer time to notice the end of its input; checked at once, a viewer that wrongly
    // quits could still be running.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(viewer.ended());
    for (const std::string& line : viewer.trace()) EXPECT_THAT(line, StartsWith("[")) << line;
}

// The window's own renderer draws the pan from the next frame; a reset gives its picture back.
TEST(VzviewerWindow, PanLinesMoveTheWindowsPictureAndAResetUndoesThem) {
    vztest::TempFolder folder("vzviewer_window");
    WindowProcess viewer(
        folder.path(), writeScript(folder.path(), "load " + kSample +
                                                      " Gen2Showroom\nframes 2\n"
                                                      "snapshot before.png\npan 64 0\nframes 1\n"
                                                      "snapshot panned.png\nview reset\n"
                                                      "frames 1\nsnapshot reset.png\nnote done\n"));
    // The note is the script's last line, so its appearance means that the three snapshot lines
    // have run.
    bool done = viewer.waitForTrace("note: done", std::chrono::seconds(120));
    if (viewer.ended() == 1 && viewer.errors().find("no X display") != std::string::npos)
        VZ_NEEDS_RENDERER(viewer.errors());
    ASSERT_TRUE(done) << viewer.errors();
    const vz::Pixels before = vztest::loadImage(folder.path() / "before.png");
    const vz::Pixels panned = vztest::loadImage(folder.path() / "panned.png");
    // A strip of 1280 - 128 = 1152 columns stays inside the picture at both offsets used below, 64
    // and 128.
    const int dx = 64, w = kWindowWidth - 2 * dx;
    // This strip is compared twice. At the same place in the panned picture it must differ
    // clearly, which shows that something moved; 64 pixels further right it must match, which
    // shows that it moved by the pan's distance.
    const vz::Pixels middle = vztest::cropImage(before, {dx, 0, w, kWindowHeight});
    // A few levels of shading follow the direction of view.
    EXPECT_GT(
        vztest::compareImages(middle, vztest::cropImage(panned, {dx, 0, w, kWindowHeight}), 12)
            .fraction(),
        0.05);
    const vztest::ImageDiff moved =
        vztest::compareImages(middle, vztest::cropImage(panned, {2 * dx, 0, w, kWindowHeight}), 12);
    EXPECT_TRUE(moved.within({12, 0.001})) << moved.describe();
    // Unlike the pan, the reset is held to zero tolerance: the same view must give exactly the
    // same pixels.
    const vztest::ImageDiff back =
        vztest::compareImages(before, vztest::loadImage(folder.path() / "reset.png"), 0);
    EXPECT_TRUE(back.within({0, 0})) << back.describe();
}

}  // namespace
