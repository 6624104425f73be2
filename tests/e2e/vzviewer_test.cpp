// The host-session runner: script parsing, trace lines, frame numbering, dumps, error lines,
// the demo scene, loading and checking scene packages, and the vzviewer executable.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/VZNativeCaller.h"
#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "platform/time.h"
#include "support/own_program.h"
#include "vzviewer/SessionRecorder.h"
#include "vzviewer/demo_scene.h"
#include "vzviewer/session_runner.h"

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;
using ::testing::Not;
using ::testing::StartsWith;

namespace {

// Reports what the runner hands it: the text of a command (or its absence), log lines and
// activity calls.
class SessionProbe : public vz::Component {
    VZ_COMPONENT(SessionProbe)
  public:
    // Arrives in the trace as a "log:" line, in the place where the command ran.
    void Log(const std::string& text) { engine().log().info(text); }
    void Activity(const std::string& text) {
        // Arrives in the trace as "activity: onProbe(...)" with the text between the parentheses.
        vz::HostBridge::current()->callActivity("onProbe", text);
    }
};

// Written out by hand, where other components use a registration macro, because the Text operation
// is put straight into the type's operation table.
const vz::TypeInfo& SessionProbe::staticType() {
    // The lambda runs at the first call only, so the type is registered once however often this is
    // asked for.
    static const vz::TypeInfo& info = [] {
        vz::TypeInfo& t = vz::Registry::instance().add<SessionProbe>(
            "SessionProbe", [](vz::TypeBuilder<SessionProbe>& b) {
                b.op("Log", &SessionProbe::Log).op("Activity", &SessionProbe::Activity);
            });
        // The registry's text operations cannot tell an absent text from an empty one.
        t.operations["Text"] = [](vz::Component&, const std::optional<std::string>& text) {
            // The brackets make leading and trailing spaces visible, and keep an empty text,
            // "text=[]", apart from no text, "absent".
            VZNativeCaller::CallNative(text ? "text=[" + *text + "]" : "absent");
        };
        // A plain return of t would make the lambda return a copy, and info would refer to that
        // copy instead of the registry's entry. The reference wrapper keeps it the same object.
        return std::cref(t);
    }();
    return info;
}

//   Root       SessionProbe
//     Arm      pos 1,2.5,-3  rot 0,90,0  scale 2
//       Hand   inactive
//   Other
//     Arm      pos 7,0,0
void buildSessionScene(vz::Scene& scene) {
    vz::Object& root = scene.createObject("Root");
    root.addComponent<SessionProbe>();
    vz::Object& arm = scene.createObject("Arm", &root);
    arm.setLocalPosition({1, 2.5f, -3});
    arm.setLocalEulerAngles({0, 90, 0});
    arm.setLocalScale({2, 2, 2});
    // Stays in the scene while inactive, so that the tests can check that dump finds inactive
    // objects.
    scene.createObject("Hand", &arm).setActive(false);
    vz::Object& other = scene.createObject("Other");
    // A second Arm under another root: the bare name must give Root's, while the path Other/Arm
    // reaches this one.
    scene.createObject("Arm", &other).setLocalPosition({7, 0, 0});
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Holds no frame prefix; the tests put "[n] " before it, since the same state is dumped at
// different frames.
const std::string kRootDump = "node Root active=1 pos=0,0,0 rot=0,0,0 scale=1,1,1";

// "Show": a loader and a car with its left-front door; "Other": a loader only.
const char* const kGoodPackage = R"({
  "asset": {"version": "2.0"},
  "scenes": [{"name": "Show", "nodes": [0, 1]}, {"name": "Other", "nodes": [3]}],
  "nodes": [
    {"name": "SceneLoader", "extras": {"vz": {"components": [{"type": "SceneLoader"}]}}},
    {"name": "Car", "children": [2]},
    {"name": "DoorLF", "translation": [-0.85, 0.7, 1.1]},
    {"name": "SceneLoader", "extras": {"vz": {"components": [{"type": "SceneLoader"}]}}}
  ]
})";

// Four problems on the car and its door; the loader is fine.
const char* const kBadPackage = R"({
  "asset": {"version": "2.0"},
  "scenes": [{"name": "Show", "nodes": [0, 1]}],
  "nodes": [
    {"name": "SceneLoader", "extras": {"vz": {"components": [{"type": "SceneLoader"}]}}},
    {"name": "Car", "children": [2], "extras": {"vz": {"components": [
      {"type": "Nope"},
      {"type": "DemoReporter", "fields": {"settleDelay": "slow", "colour": 1}}]}}},
    {"name": "DoorLF", "translation": [-0.85, 0.7, 1.1], "extras": {"vz": {"components": [
      {"type": "DemoDoor", "fields": {"reporter": {"node": "Car/Nobody"}}}]}}}
  ]
})";

const std::string kDoorDump = "node Car/DoorLF active=1 pos=-0.85,0.7,1.1 rot=0,0,0 scale=1,1,1";

// A file of the running test's own: CTest runs tests in parallel processes.
std::string testFile(const std::string& name, const std::string& text = "") {
    // The path is made of suite, test, process id and name, so the same name within one test gives
    // the same file again.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string path = ::testing::TempDir() + "vzviewer_" + test->test_suite_name() + "_" +
                       test->name() + "_" + std::to_string(getpid()) + "_" + name;
    // Without text nothing is written and an existing file is left alone. A test can therefore ask
    // for the path of a file it wrote earlier, or for one that another process will write.
    if (!text.empty()) std::ofstream(path) << text;
    return path;
}

// Every problem line of the bad package, after its prefix.
std::vector<::testing::Matcher<std::string>> badPackageProblems(const std::string& prefix) {
    // The order matters to the callers, which match whole lists: the car's problems come first, in
    // the order of its components and their fields, then those of its child.
    const std::string car = prefix + "scene \"Show\" node \"Car\": ";
    return {
        car + "unknown component type \"Nope\"",
        car + "DemoReporter.settleDelay: expected a number, got text",
        car + "DemoReporter: unknown field \"colour\"",
        prefix + "scene \"Show\" node \"Car/DoorLF\": DemoDoor.reporter: no node \"Car/Nobody\""};
}

// The check's warning about a scene that would open without a camera to draw through.
std::string noCameraWarning(const std::string& prefix, const std::string& scene) {
    // This is a warning and not a problem: a package with nothing else to report still ends with
    // "ok".
    return prefix + "warning: scene \"" + scene +
           "\": no usable camera: it draws nothing (declare a Camera, or give a node a glTF "
           "perspective camera)";
}

class SessionTest : public ::testing::Test {
  protected:
    // Registers both built-in scenes the tests open by name, "Session" and "Demo", once for the
    // suite.
    static void SetUpTestSuite() {
        vz::Engine::registerBuiltinScene("Session", buildSessionScene);
        vzviewer::registerDemoScene();
    }

    // The trace lines the script writes.
    std::vector<std::string> run(const std::string& script) {
        // The runner lives as long as the test, so the open scene, dt and the frame counter carry
        // over from one call to the next, while line numbers start again at 1.
        std::istringstream in(script);
        runner.run(in);
        auto lines = linesOf(out.str());
        // Empties the stream so that the next call returns its own lines and not these again.
        out.str("");
        return lines;
    }
    int frame() { return runner.viewer().engine().time().frameCount; }

    // Declared before the runner, which writes to it: members are built in this order and
    // destroyed in reverse, so the stream outlives the runner.
    std::ostringstream out;
    vzviewer::SessionRunner runner{out};
};

TEST_F(SessionTest, SendTakesTheRestOfTheLineAsText) {
    struct Case {
        std::string line;
        std::string host;
    };
    // Exactly one space separates the operation from its text; what follows belongs to the text,
    // further spaces and a # included. With no space after the operation there is no text at all.
    // Indentation before the directive and a carriage return at the end are dropped.
    const Case cases[] = {
        {"send Root Text hello world", "host: text=[hello world]"},
        {"send Root Text", "host: absent"},
        {"send Root Text ", "host: text=[]"},
        {"send Root Text  two  spaces ", "host: text=[ two  spaces ]"},
        {"send Root Text # not a comment", "host: text=[# not a comment]"},
        {"send Root Text crlf\r", "host: text=[crlf]"},
        {"  send Root Text indented", "host: text=[indented]"},
    };
    run("scene Session\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Read before the run because the command's output carries the counter as it stood before
        // the frame that executes it.
        int before = frame();
        EXPECT_THAT(run(c.line + "\nframes 1\n"),
                    ElementsAre("[" + std::to_string(before) + "] " + c.host));
    }
}

TEST_F(SessionTest, CommentsAndBlankLinesAreSkippedButCounted) {
    EXPECT_THAT(run("# comment\n\n   \n\t# indented comment\nscene Session\nbogus\n"),
                ElementsAre("[0] error: line 6: unknown directive \"bogus\""));
}

TEST_F(SessionTest, TraceLinesAppearInTheOrderTheyHappen) {
    // The five commands wait for the frames line and then run in the order sent, still at counter
    // 0. A refused command does not hold up those behind it, and the dump follows the finished
    // frame at 1.
    auto lines =
        run("scene Session\n"
            "send Root Log hello\n"
            "send Nobody Text x\n"
            "send Root Activity go on\n"
            "send Root Nope\n"
            "send Root Text after\n"
            "frames 1\n"
            "dump Root\n");
    EXPECT_THAT(lines, ElementsAre("[0] log: hello",
                                   AllOf(StartsWith("[0] error: "), HasSubstr("\"Nobody\"")),
                                   "[0] activity: onProbe(go on)",
                                   AllOf(StartsWith("[0] error: "), HasSubstr("\"Nope\"")),
                                   "[0] host: text=[after]", "[1] " + kRootDump));
}

TEST_F(SessionTest, LogLinesGoToTheTraceAndNoneIsKept) {
    std::string script = "scene Session\n";
    // A thousand commands are handed over before a single frame runs, so the test also checks that
    // none is dropped and that they keep their order.
    for (int i = 0; i < 1000; ++i) script += "send Root Log line " + std::to_string(i) + "\n";
    script += "send Nobody Text x\nframes 1\n";
    const auto lines = run(script);
    // 1000 log lines and one error. The exact count must hold before the fixed indexes below are
    // used.
    ASSERT_EQ(lines.size(), 1001u);
    EXPECT_EQ(lines[999], "[0] log: line 999");
    EXPECT_THAT(lines[1000], StartsWith("[0] error: "));
    EXPECT_THAT(runner.viewer().logLines(), IsEmpty()) << "a long session would grow with them";
}

TEST_F(SessionTest, LinesCarryTheFrameCounterWhenWritten) {
    // A command runs at the start of a frame, before the counter moves on.
    EXPECT_THAT(run("scene Session\n"
                    "dump Root\n"
                    "frames 2\n"
                    "send Root Text a\n"
                    "dump Root\n"
                    "frames 1\n"
                    "dump Root\n"),
                ElementsAre("[0] " + kRootDump, "[2] " + kRootDump, "[2] host: text=[a]",
                            "[3] " + kRootDump));
}

TEST_F(SessionTest, DumpFindsByPathOrFirstName) {
    struct Case {
        std::string target;
        std::string node;
    };
    const std::string arm = "node Root/Arm active=1 pos=1,2.5,-3 rot=0,90,0 scale=2,2,2";
    const std::string hand = "node Root/Arm/Hand active=0 pos=0,0,0 rot=0,0,0 scale=1,1,1";
    const Case cases[] = {
        {"Root", kRootDump},
        {"Root/Arm", arm},
        {"Arm", arm},  // depth first, roots in order
        {"Other/Arm", "node Other/Arm active=1 pos=7,0,0 rot=0,0,0 scale=1,1,1"},
        {"Hand", hand},  // inactive objects are found too
        {"Root/Arm/Hand", hand},
    };
    run("scene Session\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // The prefix stays at 0 for each case because a dump reads the scene without running a
        // frame.
        EXPECT_THAT(run("dump " + c.target + "\n"), ElementsAre("[0] " + c.node));
    }
}

TEST_F(SessionTest, MalformedLinesWriteAnErrorAndTheRunGoesOn) {
    struct Case {
        std::string line;
        std::string reason;
    };
    // Some of these fail on their value, not their form: 99999999999 does not fit a 32-bit int,
    // and 1e30 is a valid number of seconds that would take too many frames. A doubled space after
    // send or load makes an empty first argument, which is refused like a missing one.
    const Case cases[] = {
        {"bogus 1", "unknown directive \"bogus\""},
        {"Frames 1", "unknown directive \"Frames\""},
        {"dt abc", "cannot parse \"abc\""},
        {"dt 0", "dt must be greater than 0"},
        {"dt -0.5", "dt must be greater than 0"},
        {"timescale -1", "timescale must not be negative"},
        {"timescale", "cannot parse \"\""},
        {"frames -1", "frames must not be negative"},
        {"frames 1.5", "cannot parse \"1.5\""},
        {"frames 99999999999", "cannot parse"},
        {"frames", "cannot parse \"\""},
        {"step -1", "step must not be negative"},
        {"step 1e30", "step needs more than"},
        {"step soon", "cannot parse \"soon\""},
        {"dump Nope", "no object \"Nope\" to dump"},
        {"dump Root/Nope", "no object \"Root/Nope\" to dump"},
        {"dump", "no object \"\" to dump"},
        {"scene Nope", "no built-in scene \"Nope\""},
        {"send Root", "send needs an object and an operation"},
        {"send", "send needs an object and an operation"},
        {"send  Root Text", "send needs an object and an operation"},
        {"load", "load needs a package path and a scene name"},
        {"load cars.gltf", "load needs a package path and a scene name"},
        {"load  Show", "load needs a package path and a scene name"},
    };
    run("scene Session\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        int before = frame();
        std::string at = "[" + std::to_string(before) + "] ";
        std::string next = "[" + std::to_string(before + 1) + "] ";
        // The comment puts the bad line at 2. The dump must then stand exactly one frame further,
        // which shows that the bad line ran no frames and that the lines after it still took
        // effect.
        EXPECT_THAT(run("# a script\n" + c.line + "\nframes 1\ndump Root\n"),
                    ElementsAre(StartsWith(at + "error: line 2: " + c.reason), next + kRootDump));
    }
}

// A command's error line names the script line that sent it, though it is written when the
// command runs; errors of frames lines are the viewer's and name none.
TEST_F(SessionTest, ErrorLinesNameTheScriptLineThatCausedThem) {
    run("scene Session\n");
    EXPECT_THAT(
        run("send Nobody Log x\n"
            "send Root Nothing\n"
            "send Root Log fine\n"
            "frames 1\n"),
        ElementsAre(HasSubstr("error: line 1: no active object named \"Nobody\""),
                    HasSubstr("error: line 2: no operation \"Nothing\""), HasSubstr("log: fine")));
    // Refused commands still count as sent. They add to errorLines but not to failedLines, which
    // is what --strict looks at.
    EXPECT_EQ(runner.stats().commands, 3);
    EXPECT_EQ(runner.stats().failedLines, 0);  // the viewer answered: the lines did their job
    EXPECT_EQ(runner.stats().errorLines, 2);
}

// A reload opens the scene afresh: what the session moved is back where the scene put it.
TEST_F(SessionTest, ReloadOpensTheActiveSceneAfresh) {
    std::string package = testFile("cars.gltf", kGoodPackage);
    run("load " + package + " Show\n");
    // Moves the door behind the runner's back, to a place the package does not give it, so that
    // the dump can tell a fresh scene from the old one.
    runner.viewer().engine().activeScene()->find("Car/DoorLF")->setLocalPosition({9, 9, 9});
    // The load took the counter to 1 and the reload runs a frame of its own, hence 2 on both
    // lines.
    EXPECT_THAT(run("reload\ndump DoorLF\n"),
                ElementsAre("[2] host: SceneLoader:loaded:Show", "[2] " + kDoorDump));
    EXPECT_EQ(runner.stats().failedLines, 0);
}

TEST_F(SessionTest, NoteAndCommandsLinesPrintWhatTheySay) {
    run("scene Session\n");
    // The operations come out sorted by name and not in the order of registration. Text reads
    // "text or none" because its handler takes an optional text.
    EXPECT_THAT(run("note the next line is wrong on purpose\ncommands Root\n"),
                ElementsAre("[0] note: the next line is wrong on purpose",
                            "[0] commands: SessionProbe.Activity operation text",
                            "[0] commands: SessionProbe.Log operation text",
                            "[0] commands: SessionProbe.Text operation text or none"));
    // The argument may also name a component type, and the open scene need not contain one.
    EXPECT_THAT(run("commands DemoDoor\n"), Contains("[0] commands: DemoDoor.reporter field "
                                                     "component DemoReporter"));
    EXPECT_THAT(run("commands Nope\n"),
                ElementsAre("[0] error: line 1: no object or component type \"Nope\""));
    // Of the three runs only the unknown name counts as a failed line.
    EXPECT_EQ(runner.stats().failedLines, 1);
}

// A window session (drags, wheel, keys and frames of the window's own delta between typed
// lines) recorded and replayed writes the same trace, byte for byte.
TEST(SessionRecording, ReplaysToTheSameTrace) {
    const std::string sample = std::string(VZ_SOURCE_DIR) + "/assets/samples/vehicle.gltf";
    std::ostringstream recorded, original;
    {
        vzviewer::SessionRecorder recorder(recorded);
        vzviewer::SessionRunner runner(original);
        runner.setRecorder(&recorder);
        runner.start();
        runner.runLine("load " + sample + " Gen2Showroom", 1);
        runner.runLine("# comments are not recorded", 2);
        const float windowDt = 1.0f / 30;
        // Twenty moves of 7.3,-1.9 lead from 640,360 to 786,322, the point of release below. The
        // broken coordinates and the 1/30 s frames must pass through the recording's text without
        // losing precision, or the replayed aim would drift from the original.
        runner.pointerTo({640, 360}, true);
        for (int i = 1; i <= 20; ++i) {
            runner.pointerTo({640.0f + 7.3f * i, 360.0f - 1.9f * i});
            runner.stepFrame(windowDt);
        }
        runner.pointerTo({786, 322}, false);
        runner.scrollBy(0.1f);
        runner.stepFrame(windowDt);
        runner.pressKey("p");
        // Changes the session's dt between frames that bring their own: 0.5 s at 0.02 is 25
        // frames, and the window frames after them are 1/30 s again. The recording has to keep the
        // two apart.
        runner.runLine("dt 0.02", 3);
        runner.runLine("step 0.5", 4);
        for (int i = 0; i < 5; ++i) runner.stepFrame(windowDt);
        runner.runLine("dump CameraRig/View1", 5);
    }
    // Makes sure that the input itself was recorded; without it the comparison at the end would
    // say little.
    ASSERT_THAT(recorded.str(), HasSubstr("mouse 640 360 down\n"));
    EXPECT_THAT(recorded.str(), Not(HasSubstr("comments")));
    std::ostringstream replayed;
    vzviewer::SessionRunner replay(replayed);
    // Both runners are started the same way before their first line, since whatever start writes
    // is part of the compared traces.
    replay.start();
    std::istringstream script(recorded.str());
    replay.run(script);
    // Two empty traces would be equal too. This line proves that the final dump was written and
    // that the comparison covers the camera's aim.
    EXPECT_THAT(original.str(), HasSubstr("aim h="));
    EXPECT_EQ(replayed.str(), original.str()) << recorded.str();
}

TEST(SessionStep, CoversTheTimeInFramesOfDt) {
    struct Case {
        std::string dt;
        std::string seconds;
        int frames;
    };
    // The frame count is the time divided by dt, rounded up: 0.3 / 0.25 = 1.2 gives 2 frames. A
    // quotient that misses a whole number by rounding alone must not be rounded up, so 1.4 / 0.7
    // stays at 2, and no time gives no frame.
    const Case cases[] = {
        // The default dt, 1/60.
        {"", "1", 60},
        {"0.1", "0.5", 5},
        // Float rounding of 1.4 and 0.7 adds no frame.
        {"0.7", "1.4", 2},
        {"0.25", "0.3", 2},
        {"0.02", "1", 50},
        {"0.5", "0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt + " " + c.seconds);
        std::ostringstream out;
        // A new runner for each case starts at frame 0 with the default dt, so the counter equals
        // the frames of the step.
        vzviewer::SessionRunner runner(out);
        std::istringstream script((c.dt.empty() ? "" : "dt " + c.dt + "\n") + "step " + c.seconds +
                                  "\n");
        runner.run(script);
        EXPECT_EQ(runner.viewer().engine().time().frameCount, c.frames);
    }
}

TEST_F(SessionTest, StepCountsSessionTimeWhateverTheTimeScale) {
    // One second of session time is 60 frames of 1/60 s, while the scene's own clock, at half
    // speed, reaches 0.5.
    run("timescale 0.5\nstep 1\n");
    const vz::Time& time = runner.viewer().engine().time();
    EXPECT_EQ(time.frameCount, 60);
    EXPECT_NEAR(time.time, 0.5, 1e-4);
}

// ---- the demo scene ----

TEST_F(SessionTest, DemoDoorSwingsOpenAndTheReporterSaysWhenItSettled) {
    // The steps are 30, 36 and 36 frames, which puts the dumps at frame 30, in mid-swing, and at
    // 66, just after the swing of one second has ended.
    auto lines =
        run("scene Demo\n"
            "send DoorLF Open\n"
            "step 0.5\n"
            "dump DoorLF\n"
            "step 0.6\n"
            "dump DoorLF\n"
            "step 0.6\n");
    // The indexes below need three lines, and a fourth would be a report too many or one out of
    // place.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_THAT(lines[0], StartsWith("[30] node Car/DoorLF active=1 pos=-0.85,0.7,1.1 rot=0,"));
    // The line above accepts any yaw after "rot=0,"; this one rules out a door that has not moved
    // yet.
    EXPECT_NE(lines[0], "[30] node Car/DoorLF active=1 pos=-0.85,0.7,1.1 rot=0,0,0 scale=1,1,1");
    EXPECT_EQ(lines[1], "[66] node Car/DoorLF active=1 pos=-0.85,0.7,1.1 rot=0,70,0 scale=1,1,1");
    // The swing ends after one second, the report half a second later.
    EXPECT_THAT(lines[2], MatchesRegex("\\[(8[89]|9[01])\\] host: VR:Demo:DoorSettled:DoorLF"));
}

TEST_F(SessionTest, DemoDoorToggleReversesARunningSwing) {
    // The second toggle comes at frame 30. The closing swing ends near frame 90, so the dump at 96
    // finds the door shut, and the report half a second later falls near 120.
    auto lines =
        run("scene Demo\n"
            "send DoorLF Toggle\n"
            "step 0.5\n"
            "send DoorLF Toggle\n"
            "step 1.1\n"
            "dump DoorLF\n"
            "step 1\n");
    // The closing swing takes the full swing time; the killed opening one reports nothing.
    EXPECT_THAT(lines,
                ElementsAre("[96] node Car/DoorLF active=1 pos=-0.85,0.7,1.1 rot=0,0,0 scale=1,1,1",
                            MatchesRegex("\\[1(19|2[01])\\] host: VR:Demo:DoorSettled:DoorLF")));
}

TEST_F(SessionTest, DemoOperationsWithTextReportOrAbort) {
    // Echo gives its text back unchanged. SwingTime expects a number, so its error names the
    // component, the operation and the text it could not read.
    EXPECT_THAT(run("scene Demo\n"
                    "send Car Echo hello there\n"
                    "send DoorLF SwingTime slow\n"
                    "frames 1\n"),
                ElementsAre("[0] host: VR:Demo:Echo:hello there",
                            AllOf(StartsWith("[0] error: line 3: DemoDoor.SwingTime: "),
                                  HasSubstr("cannot parse \"slow\""))));
}

// ---- scene packages ----

TEST_F(SessionTest, LoadOpensAPackageSceneRunningFramesUntilItHas) {
    std::string package = testFile("cars.gltf", kGoodPackage);
    // Each successful load runs one frame here, giving 1 and then 2. The unknown scene is refused
    // without a frame, so its error still carries 2, and the message lists the names that would
    // have worked.
    EXPECT_THAT(run("load " + package +
                    " Show\n"
                    "dump DoorLF\n"
                    "load " +
                    package +
                    " Other\n"
                    "load " +
                    package + " Nowhere\n"),
                ElementsAre("[1] host: SceneLoader:loaded:Show", "[1] " + kDoorDump,
                            "[2] host: SceneLoader:loaded:Other",
                            "[2] error: line 4: no loaded package holds a scene \"Nowhere\" "
                            "(the loaded packages hold: Show, Other)"));
    // A failed load leaves the scene that was open before it active.
    EXPECT_EQ(runner.viewer().engine().sceneManager().activeSceneName(), "Other");
}

TEST_F(SessionTest, LoadingLogsTheProblemsCheckListsAndOpensWhatItCan) {
    std::string bad = testFile("bad.gltf", kBadPackage);
    // check lists the problems without opening the scene, so its lines stand at frame 0. load
    // reports the same ones under its own line number, but without the camera warning.
    auto checked = badPackageProblems("[0] check: ");
    checked.push_back(noCameraWarning("[0] check: ", "Show"));
    EXPECT_THAT(run("check " + bad + "\n"), ElementsAreArray(checked));
    auto problems = badPackageProblems("[1] error: line 1: ");
    problems.push_back("[1] host: SceneLoader:loaded:Show");
    // The door has a problem of its own, yet it is in the scene at its place: a bad component or
    // field does not remove the node.
    problems.push_back("[1] " + kDoorDump);
    EXPECT_THAT(run("load " + bad + " Show\ndump DoorLF\n"), ElementsAreArray(problems));
    // The counter is still at 1 from the load. Both warnings come before "ok", one for each scene
    // of the package.
    EXPECT_THAT(run("check " + testFile("cars.gltf", kGoodPackage) + "\n"),
                ElementsAre(noCameraWarning("[1] check: ", "Show"),
                            noCameraWarning("[1] check: ", "Other"), "[1] check: ok"));
}

// A scene opens alone, so the check warns about each one that has no camera to draw through.
TEST_F(SessionTest, CheckWarnsAboutEachSceneWithoutAUsableCamera) {
    // Five scenes of one node each. Declared and Gltf have a camera that can draw and must not be
    // named; the others have an inactive node, a field of view of 0, and an orthographic camera.
    const char* const cameras = R"({
  "asset": {"version": "2.0"},
  "scenes": [{"name": "Declared", "nodes": [0]}, {"name": "Gltf", "nodes": [1]},
             {"name": "Hidden", "nodes": [2]}, {"name": "Blind", "nodes": [3]},
             {"name": "Flat", "nodes": [4]}],
  "cameras": [{"type": "perspective", "perspective": {"yfov": 0.8, "znear": 0.1}},
              {"type": "orthographic",
               "orthographic": {"xmag": 1, "ymag": 1, "znear": 0.1, "zfar": 10}}],
  "nodes": [
    {"name": "Rig", "extras": {"vz": {"components": [{"type": "Camera"}]}}},
    {"name": "Lens", "camera": 0},
    {"name": "Off", "camera": 0, "extras": {"vz": {"active": false}}},
    {"name": "Rig", "extras": {"vz": {"components": [
      {"type": "Camera", "fields": {"fieldOfView": 0}}]}}},
    {"name": "Ortho", "camera": 1}
  ]
})";
    // Flat leads to two lines: the package's orthographic camera is reported first as left out,
    // and the scene that relied on it is then warned about like one without a camera.
    EXPECT_THAT(run("check " + testFile("cameras.gltf", cameras) + "\n"),
                ElementsAre("[0] check: cameras[1]: orthographic cameras are not supported; the "
                            "camera is left out",
                            noCameraWarning("[0] check: ", "Hidden"),
                            "[0] check: warning: scene \"Blind\": no usable camera: the first, on "
                            "\"Rig\", has a field of view of 0 degrees, so it draws nothing",
                            noCameraWarning("[0] check: ", "Flat")));
}

// ---- the executable ----

struct Outcome {
    // The exit status, or -1 when the shell that ran the viewer did not exit normally.
    int status;
    std::vector<std::string> out;
    std::string err;
};

// A missing file gives an empty text, the same as an empty one.
std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs vzviewer with args (shell words), feeding it input on stdin.
Outcome runViewer(const std::string& args, const std::string& input = "") {
    // The names depend on the running test alone, so a second run in the same test overwrites
    // these files; their contents are read into the Outcome before returning.
    std::string in = testFile("in.txt"), out = testFile("out.txt"), err = testFile("err.txt");
    // Creates the file even for an empty input. The shell needs it to exist for the redirection,
    // and testFile writes nothing when it is given no text.
    std::ofstream(in) << input;
    std::string command = vztest::programCommand(VZVIEWER_PATH) + " " + args + " <'" + in + "' >'" +
                          out + "' 2>'" + err + "'";
    // The result is a wait status and not an exit code, so it has to be unpacked with the macros.
    int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, linesOf(slurp(out)), slurp(err)};
}

TEST(VzviewerExecutable, DemoScriptRunsToTheEndInTraceFormat) {
    Outcome r = runViewer(std::string("'") + VZ_SOURCE_DIR + "/assets/demo.vzs'");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    ASSERT_FALSE(r.out.empty());
    // Checks the form of each line first: a frame number in brackets and one of the known kinds.
    // Text that a library printed to stdout would fail here.
    for (const std::string& line : r.out)
        EXPECT_THAT(line, MatchesRegex("\\[[0-9]+\\] ((host|activity|log|error|note): |node |aim "
                                       "|image |text |particles |toggle |field ).*"));
    EXPECT_THAT(r.out, Contains(HasSubstr("host: VR:Demo:DoorSettled:DoorLF")));
    // The script contains lines that fail on purpose; the run must report them and still end with
    // status 0.
    EXPECT_THAT(r.out, Contains(HasSubstr("error: line ")));
    // The sample's path is relative to the script's folder, not to the working directory.
    EXPECT_THAT(r.out, Contains(HasSubstr("host: SceneLoader:loaded:Gen2Showroom")));
    // The wrap image next to the script loads and shows the film; an empty path hides it.
    EXPECT_THAT(r.out, Contains(HasSubstr("WrapHood active=1")));
    EXPECT_THAT(r.out, Contains(HasSubstr("WrapHood active=0")));
    // The first-generation part: its showroom loads and the front seats lie down.
    EXPECT_THAT(r.out, Contains(HasSubstr("host: SceneLoader:loaded:Gen1Showroom")));
    EXPECT_THAT(r.out, Contains(HasSubstr("PassengerSeatBack active=1 pos=0.2,0.1,0 rot=0,0,347")));
    // The look-around from the driver's seat, then the web showroom's orbit camera.
    EXPECT_THAT(r.out, Contains(HasSubstr("CameraRig/DriverLookAround active=1 pos=-0.15,1.15,0.42 "
                                          "rot=352,262,0")));
    EXPECT_THAT(r.out, Contains(HasSubstr("host: SceneLoader:loaded:WebShowroom")));
    EXPECT_THAT(r.out, Contains(HasSubstr("CameraRig/WebCamera active=1 pos=-6.407,2.871,4.32 "
                                          "rot=15,124,0")));
    // Its surroundings: a road and a weather copy at the scene root, the second weather step
    // removing the first; a colour of two pieces stops with one error line.
    EXPECT_THAT(r.out, Contains(HasSubstr("node RoadAsphalt/RoadAsphaltSurface active=1")));
    EXPECT_THAT(r.out, Contains(HasSubstr("node WeatherSnow/WeatherSnowVeil active=1")));
    EXPECT_THAT(r.out, Contains(HasSubstr("no object \"WeatherRain/WeatherRainVeil\" to dump")));
    EXPECT_THAT(r.out, Contains(HasSubstr("APIControl.SetAmbientColor: a colour is red")));
    // Its start-up completes; the tapped turntable stops at yaw 90 (89.5 rounds to it); an orbit
    // fades the buttons; the hotspot set's master switch answers.
    EXPECT_THAT(r.out, Contains(HasSubstr("host: VR:ButtonClicked:ViewerStarted")));
    EXPECT_THAT(r.out,
                Contains(HasSubstr("node Turntable active=1 pos=-1.5,0.05,-2.4 rot=0,89.5,0")));
    // The pattern takes an alpha from 0.90 up to just below 0.99, which catches the image while it
    // is fading and not at full strength.
    EXPECT_THAT(r.out,
                Contains(MatchesRegex(".*image color=1,1,1,0\\.9[0-8][0-9]* sprite=Linenormal")));
    EXPECT_THAT(r.out, Contains(HasSubstr("host: VR:BtnControlDone:ALL,0")));
    // The pointer over the handle button slides the door handle out.
    EXPECT_THAT(
        r.out,
        Contains(HasSubstr(
            "node Vehicle/HingeLF/DoorLF/DoorPanelLF/HandleLF active=1 pos=0.8,-0.05,0.065")));
    EXPECT_THAT(r.out, Contains(HasSubstr("node Hotspots/OutsideButtons active=0")));
    // The test panel driven by clicks: the typed texts reach the door and the window, the lamp
    // button is on with its lamps, and the outside view's aim has not moved.
    EXPECT_THAT(r.out, Contains(HasSubstr("host: SceneLoader:loaded:Gen2TestPanel")));
    EXPECT_THAT(r.out, Contains(HasSubstr("field focused=0 text=1")));
    EXPECT_THAT(r.out, Contains(HasSubstr("field focused=0 text=40")));
    EXPECT_THAT(r.out, Contains(HasSubstr("node Vehicle/Lamps/DippedLights_0 active=1")));
    EXPECT_THAT(r.out, Contains(HasSubstr("toggle on=1")));
    EXPECT_THAT(r.out,
                Contains(HasSubstr("node Vehicle/HingeLF/DoorLF active=1 pos=0,0,0 rot=0,0,60")));
    EXPECT_THAT(r.out,
                Contains(HasSubstr(
                    "node Vehicle/HingeLF/DoorLF/DoorPanelLF/WindowLF active=1 pos=0.5,0.11,0")));
    // Searched from the end, because the script dumps aims in earlier scenes as well and the last
    // one is meant here.
    const auto lastAim = std::find_if(r.out.rbegin(), r.out.rend(), [](const std::string& l) {
        return l.find("] aim ") != std::string::npos;
    });
    // Without a match the iterator is rend(), which must not be dereferenced.
    ASSERT_NE(lastAim, r.out.rend());
    EXPECT_THAT(*lastAim, HasSubstr("aim h=20 v=12 dist=8 fov=35 prio=12 live=1"));
}

TEST(VzviewerExecutable, DumpOfAnInterfaceImageAddsItsColourAndSprite) {
    // With no arguments the script comes from stdin. The load runs frame 1, so both image lines
    // carry that number; an image without a sprite shows "-".
    Outcome r = runViewer("", std::string("load ") + VZ_SOURCE_DIR +
                                  "/assets/samples/vehicle.gltf Gen2Showroom\n"
                                  "dump Background\ndump Mask\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_THAT(r.out, Contains("[1] image color=1,1,1,1 sprite=Backdrop"));
    EXPECT_THAT(r.out, Contains("[1] image color=0,0,0,0 sprite=-"));
}

TEST(VzviewerExecutable, ReadsTheScriptFromStdin) {
    // No argument and a single dash both mean stdin and must give the same trace.
    for (const std::string args : {"", "-"}) {
        SCOPED_TRACE(args);
        Outcome r = runViewer(args, "scene Demo\ndump ChargeCable\n");
        EXPECT_EQ(r.status, 0);
        // The first line is the start scene's, written before the script's own scene line takes
        // over.
        EXPECT_THAT(r.out, ElementsAre("[0] host: SceneLoader:loaded:Base",
                                       "[0] node Car/ChargeCable active=0 pos=0,0,0 rot=0,0,0 "
                                       "scale=1,1,1"));
    }
}

TEST(VzviewerExecutable, StartsInTheBaseSceneWhoseLoaderOpensPackages) {
    std::string package = testFile("cars.gltf", kGoodPackage);
    // The loader takes the package and the scene as one text, joined by a bar. Opened by a command
    // and not by the load directive, the scene needs its frames from the script: the command runs
    // in the first and the scene is open by the end of the second.
    Outcome r =
        runViewer("", "send SceneLoader LoadScene " + package + "|Show\nframes 2\ndump DoorLF\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_THAT(r.out,
                ElementsAre("[0] host: SceneLoader:loaded:Base", "[0] log: path: " + package,
                            "[0] log: LOAD SCENE: doLoad 0 ", "[0] log: LOAD SCENE: doLoad 1 ",
                            "[0] log: LOAD SCENE: doLoad 2 ", "[0] log: LOAD SCENE: Progress: 0",
                            "[0] host: SceneLoader:loading:0", "[1] log: LOAD SCENE: Progress: 0",
                            "[1] host: SceneLoader:loading:0", "[1] host: SceneLoader:loaded:Show",
                            "[2] " + kDoorDump));
}

TEST(VzviewerExecutable, CheckListsEveryProblemAndExitsWith1) {
    struct Case {
        std::string args;
        int status;
        std::vector<::testing::Matcher<std::string>> out;
    };
    // On the command line the problems come out bare, without the "[n] check: " that the directive
    // puts before them.
    auto badLines = badPackageProblems("");
    badLines.push_back(noCameraWarning("", "Show"));
    // Warnings alone leave the status at 0 and end with "ok". Problems in the package, or a file
    // that cannot be read, give 1, and both are listed on stdout, so stderr stays empty.
    const Case cases[] = {
        {"--check " + testFile("cars.gltf", kGoodPackage),
         0,
         {noCameraWarning("", "Show"), noCameraWarning("", "Other"), "ok"}},
        {"--check " + testFile("bad.gltf", kBadPackage), 1, badLines},
        {"--check /nonexistent/cars.gltf", 1, {HasSubstr("/nonexistent/cars.gltf")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Outcome r = runViewer(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_THAT(r.out, ElementsAreArray(c.out));
        EXPECT_EQ(r.err, "");
    }
}

TEST(VzviewerExecutable, CheckWithoutAPackageShowsTheUsage) {
    // A missing package is a mistake in the arguments, so the status is 2 and not the 1 of a
    // package with problems.
    Outcome r = runViewer("--check");
    EXPECT_EQ(r.status, 2);
    EXPECT_THAT(r.err, HasSubstr("vzviewer --check <package>"));
}

TEST(VzviewerExecutable, WrongArgumentsAreNamed) {
    struct Case {
        std::string args;
        std::string message;
    };
    // Compared as beginnings, since more may follow the message on its line.
    const Case cases[] = {
        {"--bogus", "vzviewer: unknown option \"--bogus\" (vzviewer --help lists the options)"},
        {"--snapshots", "vzviewer: --snapshots needs a folder"},
        {"a.vzs b.vzs", "vzviewer: one script only: \"a.vzs\" and \"b.vzs\""},
        {"--commands Nope", "vzviewer: no component type \"Nope\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Outcome r = runViewer(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_THAT(r.err, StartsWith(c.message));
        EXPECT_THAT(r.err, Not(HasSubstr("usage:")));  // one line, not the whole usage
    }
}

// --strict fails a run with a failed line; a command the viewer refuses is no failed line.
TEST(VzviewerExecutable, StrictExitsWith1WhenAScriptLineFailed) {
    struct Case {
        std::string script;
        int status;
    };
    // The refused send passes, as it did its job of reaching the viewer. A line that cannot be
    // parsed, a package that cannot be opened and an object that cannot be dumped each count as
    // failed.
    const Case cases[] = {
        {"scene Demo\nframes 1\n", 0}, {"scene Demo\nsend Nobody Nothing\nframes 1\n", 0},
        {"scene Demo\nframes x\n", 1}, {"load /nonexistent/cars.gltf Show\n", 1},
        {"dump Nobody\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(runViewer("--strict", c.script).status, c.status);
        // The same scripts without the option: the errors are in the trace, but the status stays
        // 0.
        EXPECT_EQ(runViewer("", c.script).status, 0);
    }
}

TEST(VzviewerExecutable, SummarySaysWhatTheRunDid) {
    std::string package = testFile("cars.gltf", kGoodPackage);
    // The two refused commands and the unreadable frames line make three error lines, of which the
    // last alone is a failed script line. Base is listed because the viewer opens it before the
    // script.
    Outcome r = runViewer("--summary", "load " + package +
                                           " Show\nsend Car Nothing\nsend Car Nothing\n"
                                           "frames 1\nframes x\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_THAT(r.out,
                testing::IsSupersetOf({"summary: scenes opened: Base, Show",
                                       "summary: commands sent: 2", "summary: snapshots written: 0",
                                       "summary: error lines: 3; script lines that "
                                       "failed: 1"}));
}

TEST(VzviewerExecutable, CommandsListsEveryTypeOrOne) {
    // The whole list covers types that no scene has to be opened for; the run ends after printing
    // it.
    Outcome all = runViewer("--commands");
    EXPECT_EQ(all.status, 0);
    EXPECT_THAT(all.out, Contains("APIControl.DoorControl operation text"));
    EXPECT_THAT(all.out, Contains("VZAPP_APIControl.getSystemInfo operation none"));
    Outcome one = runViewer("--commands DemoDoor");
    EXPECT_EQ(one.status, 0);
    EXPECT_THAT(one.out, Contains("DemoDoor.reporter field component DemoReporter"));
    // Naming a type must leave out the others, and each line begins with that type's name.
    EXPECT_THAT(one.out, Each(StartsWith("DemoDoor.")));
}

// Authoring mistakes point at the fix: the file type, the JSON place, the name meant.
TEST(VzviewerExecutable, CheckPointsAtTheFix) {
    struct Case {
        std::string name;
        std::string content;
        std::string problem;
    };
    const Case cases[] = {
        {"image.gltf", "\x89PNG\r\n\x1a\n....", "not a glTF or GLB file"},
        {"broken.gltf", "{\n  \"asset\": {\"version\": \"2.0\"},\n  \"nodes\": [,]\n}",
         "(near line 4, column 1)"},
        {"typo.gltf", R"({"asset": {"version": "2.0"}, "scenes": [{"name": "S", "nodes": [0]}],
           "nodes": [{"name": "Car", "children": [1], "extras": {"vz": {"components": [
             {"type": "DemoReportr"},
             {"type": "DemoDoor", "fields": {"reporter": {"node": "Car/DoorFL"}, "swingTme": 1}}
           ]}}}, {"name": "DoorLF"}]})",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome r = runViewer("--check " + testFile(c.name, c.content));
        EXPECT_EQ(r.status, 1);
        // The typo package has no single expected text here, so the loop checks its exit status
        // only; its three suggestions are checked together below.
        if (!c.problem.empty()) {
            EXPECT_THAT(r.out, Contains(HasSubstr(c.problem)));
        }
    }
    // Called without content, testFile gives back the path of the package the loop wrote and
    // leaves the file as it is.
    Outcome typo = runViewer("--check " + testFile("typo.gltf"));
    EXPECT_THAT(typo.out,
                testing::IsSupersetOf(
                    {HasSubstr("unknown component type \"DemoReportr\" (did you mean "
                               "\"DemoReporter\"?)"),
                     HasSubstr("no node \"Car/DoorFL\" (did you mean \"Car/DoorLF\"?)"),
                     HasSubstr("unknown field \"swingTme\" (did you mean \"swingTime\"?)")}));
}

// A missing .bin: its one line, and the hundreds that only repeat it counted instead of listed.
TEST(VzviewerExecutable, CheckCountsWhatFollowsFromMissingBufferData) {
    const std::string sample = slurp(std::string(VZ_SOURCE_DIR) + "/assets/samples/vehicle.gltf");
    // Copies the .gltf alone into the test folder. Its buffer address is relative, so vehicle.bin
    // is looked for beside the copy and not found.
    Outcome r = runViewer("--check " + testFile("vehicle.gltf", sample));
    EXPECT_EQ(r.status, 1);
    ASSERT_FALSE(r.out.empty());
    EXPECT_EQ(r.out[0], "buffers[0].uri: \"vehicle.bin\": No such file or directory");
    EXPECT_THAT(r.out, Contains(MatchesRegex("[0-9]+ more problems follow from the missing "
                                             "buffer data")));
    // Keeps the output short whatever the sample grows to: repeated consequences must go into the
    // count and not into lines of their own.
    EXPECT_LE(r.out.size(), 5u);
}

TEST(VzviewerExecutable, AMissingScriptExitsWith2) {
    // The script cannot be opened, so nothing of a session starts: the reason goes to stderr and
    // the trace stays empty.
    Outcome r = runViewer("/nonexistent/script.vzs");
    EXPECT_EQ(r.status, 2);
    EXPECT_THAT(r.err, HasSubstr("cannot open /nonexistent/script.vzs"));
    EXPECT_TRUE(r.out.empty());
}

}  // namespace
