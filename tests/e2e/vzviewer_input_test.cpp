// Input through the session runner: touch, mouse, scroll and key lines, and the aim line of a
// virtual camera's dump.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/parse.h"
#include "platform/rig.h"
#include "platform/scene.h"
#include "support/session_fixture.h"
#include "vzviewer/session_runner.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// Logs the input of every frame it sees something in.
class InputProbe : public vz::Component {
    VZ_COMPONENT(InputProbe)
  protected:
    // The order of the checks is the order of the lines within one frame: touches, button down,
    // button up, scroll, key. The tests compare whole traces, so moving a check breaks them.
    void update() override {
        const vz::Input& in = engine().input();
        for (int i = 0; i < in.touchCount(); ++i) {
            const vz::Touch& t = in.getTouch(i);
            log("touch " + std::to_string(t.fingerId) + " " + kPhases[int(t.phase)] + " " +
                point(t.position));
        }
        if (in.getMouseButtonDown(0)) log("down " + point(in.mousePosition()));
        if (in.getMouseButtonUp(0)) log("up " + point(in.mousePosition()));
        // The axis value doubles as the condition: a frame without scrolling reads 0 and writes
        // nothing.
        if (float s = in.getAxis("Mouse ScrollWheel")) log("scroll " + vz::formatFloat(s));
        if (in.getKeyDown("p")) log("key p");
    }

  private:
    // Indexed by the integer value of a touch's phase, so the names must stay in the order of that
    // enum.
    static constexpr const char* kPhases[] = {"began", "moved", "stationary", "ended", "cancelled"};
    static std::string point(vz::Vec2 p) {
        return vz::formatFloat(p.x) + "," + vz::formatFloat(p.y);
    }
    void log(const std::string& text) { engine().log().info(text); }
};

VZ_REGISTER(InputProbe, "InputProbe", (void)t)

//   Probe        InputProbe
//   MainCamera   Camera, CameraBrain (cuts)
//   View1        VirtualCamera, priority 10, pan on "Mouse X", tilt on "Mouse Y" inverted
//   View2        VirtualCamera, priority 5
void buildInputScene(vz::Scene& scene) {
    scene.createObject("Probe").addComponent<InputProbe>();
    vz::Object& main = scene.createObject("MainCamera");
    main.addComponent<vz::Camera>();
    main.addComponent<vz::CameraBrain>().blendTime = 0;
    scene.createObject("View1").addComponent<vz::VirtualCamera>();
    // View1 sets nothing, so its priority 10, like dist=10 and fov=60 in the aim lines, is the
    // component's default. The lower priority here keeps View2 at live=0.
    scene.createObject("View2").addComponent<vz::VirtualCamera>().priority = 5;
}

class InputSessionTest : public vztest::BuiltinSessionTest {
  protected:
    InputSessionTest() : BuiltinSessionTest("InputSession") {}
    static void SetUpTestSuite() {
        vz::Engine::registerBuiltinScene("InputSession", buildInputScene);
    }
};

TEST_F(InputSessionTest, TouchLinesTakeEffectInTheNextFrameOnePhaseAFrame) {
    // All three lines come before the first frame. Frame 1 shows the began phase already at the
    // moved position, 12.5, the ended phase waits for frame 2, and frame 3 writes nothing. The
    // touch also acts as mouse button 0, hence the down and up lines.
    EXPECT_THAT(run("touch 4 began 10 20\n"
                    "touch 4 moved 12.5 20\n"
                    "touch 4 ended 12.5 20\n"
                    "frames 3\n"),
                ElementsAre("[1] log: touch 4 began 12.5,20", "[1] log: down 12.5,20",
                            "[2] log: touch 4 ended 12.5,20", "[2] log: up 12.5,20"));
}

TEST_F(InputSessionTest, MouseScrollAndKeyLines) {
    // The second frame repeats neither the scroll nor the key: both last for the one frame after
    // their line.
    EXPECT_THAT(run("mouse 300 40 down\n"
                    "scroll -0.5\n"
                    "key p\n"
                    "frames 1\n"
                    "mouse 310 40 up\n"
                    "frames 1\n"),
                ElementsAre("[1] log: down 300,40", "[1] log: scroll -0.5", "[1] log: key p",
                            "[2] log: up 310,40"));
}

TEST_F(InputSessionTest, BadInputLinesWriteAnErrorAndFeedNothing) {
    const char* const lines[] = {
        "touch x began 1 2",
        "touch 1 pressed 1 2",
        "touch 1 began 1",
        "touch 1 began 1 2 3",
        "mouse 1",
        "mouse 1 2 left",
        "mouse a 2 down",
        "scroll abc",
        "scroll",
        "key",
    };
    std::string script;
    for (const char* line : lines) script += std::string(line) + "\n";
    auto trace = run(script + "frames 1\n");
    // The frame after the bad lines lets the probe run, so input that got through would add a log
    // line and break this count. It also keeps the loop below within both arrays.
    ASSERT_EQ(trace.size(), std::size(lines));
    for (size_t i = 0; i < trace.size(); ++i)
        EXPECT_THAT(trace[i], StartsWith("[0] error: line " + std::to_string(i + 2) + ": "))
            << lines[i];
}

TEST_F(InputSessionTest, ADragTurnsTheLiveCameraAndTheDumpShowsItsAim) {
    // The first mouse line only sets where the drag starts. The second names no button state, so
    // the button stays held and the 20,10 pixels between the two count as a drag.
    auto trace =
        run("mouse 100 100 down\n"
            "frames 1\n"
            "mouse 120 110\n"
            "frames 1\n"
            "dump View1\n"
            "dump View2\n");
    // 20 pixels × 0.1 × 300 / 60 to the right; 10 up, inverted.
    EXPECT_THAT(trace, ElementsAre("[1] log: down 100,100", StartsWith("[2] node View1 "),
                                   "[2] aim h=10 v=-5 dist=10 fov=60 prio=10 live=1",
                                   StartsWith("[2] node View2 "),
                                   "[2] aim h=0 v=0 dist=10 fov=60 prio=5 live=0"));
}

}  // namespace
