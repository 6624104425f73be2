/*
 * Sends named commands to the receiver's object through a viewer, steps 0.1 s frames and checks
 * the log lines and the tailgate's angle. The fixture puts the receiver beside the mechanics
 * component it drives, and its step() returns just the error lines of that one command. The tests
 * cover the mechanics counter and its wrap, the commands that merely log, and a receiver whose
 * object has no mechanics. The last test uses a viewer of its own and loads a sample scene
 * instead.
 */
#include "host/VZAPP_HostCycleReceiver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "mechanics/VZAPP_CarPhysicsOpeation.h"
#include "platform/engine.h"
#include "platform/scene_manager.h"
#include "support/core_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using Vz::vzapp::VZAPP_CarPhysicsOpeation;
using Vz::vzapp::VZAPP_HostCycleReceiver;

constexpr float kFrame = 0.1f;
constexpr float kLidOpenX = -70;
// 51 frames of 0.1 s make 5.1 s, one frame more than the toggle needs, so the lid is at rest when
// its angle is read.
constexpr int kToggleFrames = 51;  // the tailgate toggle takes 5 s

// The receiver on "Car" next to the mechanics, whose tailgate opens to x -70. Start-up has run.
class HostCycleTest : public vztest::CoreTest {
  protected:
    HostCycleTest() {
        engine().build([&] {
            auto& cpo = car.addComponent<VZAPP_CarPhysicsOpeation>();
            cpo.trunkLid = &lid;
            cpo.trunkLidRoateVector3 = {kLidOpenX, 0, 0};
            car.addComponent<VZAPP_HostCycleReceiver>();
        });
        viewer.step(kFrame);
    }
    // The error lines one step wrote.
    std::vector<std::string> step(const std::string& op, const std::string& text = "",
                                  const std::string& receiver = "Car") {
        // The error list grows over the whole test, so its size beforehand marks where this step's
        // lines begin.
        const size_t before = errors().size();
        viewer.send(receiver, op, text);
        viewer.step(kFrame);
        const std::vector<std::string> all = errors();
        return {all.begin() + long(before), all.end()};
    }
    // The limit lies halfway, at -35: an open lid at -70 is below it, a closed one at 0 is not.
    bool lidOpen() const { return vz::deltaAngle(0, lid.localEulerAngles().x) < kLidOpenX / 2; }

    // Must stay declared before lid, whose initialiser takes this object as its parent.
    vz::Object& car = make("Car");
    vz::Object& lid = make("Tailgate", &car);
};

// Twelve calls cover two full rounds of 0 to 4 and the start of a third. The lid moves on calls 2,
// 7 and 12, where the line ends in 1, so it opens, closes and opens again.
TEST_F(HostCycleTest, MechanicsStepCountsToFourAndTogglesTheTailgateAtOne) {
    const struct {
        const char* line;
        bool open;
    } calls[] = {
        {"AndroidOpenDoor:0", false}, {"AndroidOpenDoor:1", true},  {"AndroidOpenDoor:2", true},
        {"AndroidOpenDoor:3", true},  {"AndroidOpenDoor:4", true},  {"AndroidOpenDoor:0", true},
        {"AndroidOpenDoor:1", false}, {"AndroidOpenDoor:2", false}, {"AndroidOpenDoor:3", false},
        {"AndroidOpenDoor:4", false}, {"AndroidOpenDoor:0", false}, {"AndroidOpenDoor:1", true},
    };
    int call = 0;
    for (const auto& c : calls) {
        SCOPED_TRACE(++call);
        // The text is ignored.
        EXPECT_THAT(step("AndroidChangeCarPhysicsOpeation", call % 2 ? "" : "7"),
                    ElementsAre(c.line));
        // Lets a started toggle finish, since a lid still moving could be on either side of the
        // limit.
        steps(kToggleFrames, kFrame);
        EXPECT_EQ(lidOpen(), c.open);
    }
    EXPECT_THAT(viewer.messages(), IsEmpty());
}

TEST_F(HostCycleTest, OtherStepsOnlyLogAndKeepTheMechanicsCounterApart) {
    const struct {
        const char* op;
        const char* text;
        const char* line;
    } cases[] = {
        {"AndroidChangeWeather", "", "AndroidChangeWeather:"},
        {"AndroidChangeRoad", "x", "AndroidOpenDoor:"},
        {"AndroidChangeCarSkin", "", "AndroidOpenDoor:"},
        {"AndroidOpenDoor", "1/2/3", "AndroidOpenDoor:"},
    };
    for (const auto& c : cases)
        for (int call = 0; call < 8; ++call) {  // past every wrap limit
            SCOPED_TRACE(std::string(c.op) + " " + std::to_string(call));
            EXPECT_THAT(step(c.op, c.text), ElementsAre(c.line));
        }
    // After 32 other commands the first mechanics step still reports 0, so none of them advanced
    // its counter.
    EXPECT_THAT(step("AndroidChangeCarPhysicsOpeation"), ElementsAre("AndroidOpenDoor:0"));
    steps(kToggleFrames, kFrame);
    EXPECT_FALSE(lidOpen());
    EXPECT_THAT(viewer.messages(), IsEmpty());
}

TEST_F(HostCycleTest, WithoutMechanicsOnItsObjectTheToggleAbortsAfterTheCounterAdvanced) {
    // Mechanics elsewhere in the scene are not looked for.
    engine().build([&] { make("Cycle").addComponent<VZAPP_HostCycleReceiver>(); });
    viewer.step(kFrame);
    const std::string receiver = "Cycle";
    // The first call reports 0 and needs no mechanics, so it logs no failure.
    EXPECT_THAT(step("AndroidChangeCarPhysicsOpeation", "", receiver),
                ElementsAre("AndroidOpenDoor:0"));
    EXPECT_THAT(
        step("AndroidChangeCarPhysicsOpeation", "", receiver),
        ElementsAre("AndroidOpenDoor:1",
                    StartsWith("VZAPP_HostCycleReceiver.AndroidChangeCarPhysicsOpeation: ")));
    // Reporting 2 here shows that the counter had moved on before the failed toggle aborted the
    // second call.
    EXPECT_THAT(step("AndroidChangeCarPhysicsOpeation", "", receiver),
                ElementsAre("AndroidOpenDoor:2"));
    steps(kToggleFrames, kFrame);
    EXPECT_FALSE(lidOpen());
}

// The bundled showroom declares the receiver on the object carrying the mechanics. The steps
// arrive in the frame right after loading, before any component's first frame.
TEST(HostCycleSample, TheShowroomTailgateOpensOnTheSecondMechanicsStep) {
    vz::Viewer viewer;
    vz::SceneManager& scenes = viewer.engine().sceneManager();
    ASSERT_TRUE(scenes.loadPackage(std::filesystem::path(VZ_SOURCE_DIR) / "assets" / "samples" /
                                   "vehicle.gltf"));
    auto loading = scenes.loadSceneAsync("Gen2Showroom");
    ASSERT_TRUE(loading);
    while (!loading->isDone()) viewer.step(kFrame);
    // Both commands are queued without a frame between them. They count 0 and 1, and the 1 opens
    // the tailgate.
    for (int call = 0; call < 2; ++call)
        viewer.send("CarPhysics", "AndroidChangeCarPhysicsOpeation");
    for (int frame = 0; frame < kToggleFrames; ++frame) viewer.step(kFrame);
    vz::Object* tailgate = viewer.engine().find("Tailgate");
    ASSERT_NE(tailgate, nullptr);
    // This scene's tailgate turns about z to 80, unlike the fixture's lid, which turns about x.
    EXPECT_NEAR(vz::deltaAngle(0, tailgate->localEulerAngles().z), 80, 0.01f);
}

}  // namespace
