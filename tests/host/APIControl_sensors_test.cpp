// The first-generation surface's dimension-line text size and sensor effect commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/CameraScale.h"
#include "controls/LeidaParticle.h"
#include "controls/LineControl.h"
#include "host/APIControl.h"
#include "platform/particles.h"
#include "support/core_fixture.h"

namespace {

using vz::Vec3;

// A surface with two labels on its line, two radar systems (one with a child) and a sonic one.
class APIControlSensorsTest : public vztest::CoreTest {
  protected:
    // The 0.5 start scale differs from every size the tests send, so a label that a command never
    // reached can be told from one it set.
    APIControlSensorsTest() {
        for (CameraScale* l : {&label1, &label2}) l->object().setLocalScale({0.5f, 0.5f, 0.5f});
        line.S = {&label1, &label2};
        // With playOnAwake off, any emission seen later comes from a command and not from the
        // systems starting by themselves.
        for (vz::ParticleSystem* s : {&front, &frontRing, &rear, &sonic}) s->playOnAwake = false;
        radar.P = {&front, &rear};
        radar.sonic = &sonic;
        api.line = &line;
        api.radar = &radar;
        errorsAtStart = errors().size();  // the start-up meets no camera rig here
    }
    // Sends the command, steps a frame and gives the error lines it wrote.
    std::vector<std::string> command(const std::string& op, const std::string& text) {
        // Errors are counted across the whole run, so the slice from errorsAtStart keeps the lines
        // of this command only. Moving the mark afterwards makes the next call start clean.
        viewer.send("APIcontrol", op, text);
        steps(1, 0.02f);
        const auto all = errors();
        std::vector<std::string> fresh(all.begin() + long(errorsAtStart), all.end());
        errorsAtStart = all.size();
        return fresh;
    }
    // The order is front, frontRing, rear, sonic, and the expected vectors in the tests follow it.
    std::vector<bool> emitting() const {
        return {front.isEmitting(), frontRing.isEmitting(), rear.isEmitting(), sonic.isEmitting()};
    }
    template <typename T>
    T& add(const char* name, vz::Object* parent = nullptr) {
        return make(name, parent).addComponent<T>();
    }

    CameraScale& label1 = add<CameraScale>("Width");
    CameraScale& label2 = add<CameraScale>("Length");
    LineControl& line = add<LineControl>("Lines");
    vz::ParticleSystem& front = add<vz::ParticleSystem>("RadarFront");
    // Members are built in declaration order, so front has to stand above this line to serve as
    // the parent.
    vz::ParticleSystem& frontRing = add<vz::ParticleSystem>("Ring", &front.object());
    vz::ParticleSystem& rear = add<vz::ParticleSystem>("RadarRear");
    vz::ParticleSystem& sonic = add<vz::ParticleSystem>("Sonic");
    LeidaParticle& radar = add<LeidaParticle>("Radar");
    APIControl& api = add<APIControl>("APIcontrol");
    size_t errorsAtStart = 0;
};

// The number replaces the scale on all three axes and is not multiplied in: 0.5 becomes 2 and then
// 0.75, not 1.5. Spaces around the number are accepted.
TEST_F(APIControlSensorsTest, SetTextSizeSizesEveryLabelAndABadNumberChangesNone) {
    EXPECT_TRUE(command("SetTextSize", "2").empty());
    EXPECT_EQ(label1.object().localScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(label2.object().localScale(), (Vec3{2, 2, 2}));
    EXPECT_TRUE(command("SetTextSize", " 0.75 ").empty());
    EXPECT_EQ(label2.object().localScale(), (Vec3{0.75f, 0.75f, 0.75f}));

    // Each text fails as a whole, including "2x", which starts with a valid number, and "1e39",
    // which exceeds the float maximum of about 3.4e38. Both labels keep 0.75, so the number is
    // checked before a label is touched.
    for (const char* bad : {"", "abc", "1,5", "nan", "inf", "1e39", "2x"}) {
        SCOPED_TRACE(bad);
        const auto lines = command("SetTextSize", bad);
        ASSERT_EQ(lines.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(lines[0].rfind("APIControl.SetTextSize: ", 0), 0u) << lines[0];
        EXPECT_EQ(label1.object().localScale(), (Vec3{0.75f, 0.75f, 0.75f}));
        EXPECT_EQ(label2.object().localScale(), (Vec3{0.75f, 0.75f, 0.75f}));
    }
}

// Labels before an empty slot keep their new size; the rest stay.
TEST_F(APIControlSensorsTest, AnEmptyLabelSlotStopsSetTextSizeThere) {
    // The loop goes in list order and stops at the null: label1 already has 3, while label2 behind
    // the gap keeps 0.5.
    line.S = {&label1, nullptr, &label2};
    EXPECT_EQ(command("SetTextSize", "3").size(), 1u);
    EXPECT_EQ(label1.object().localScale(), (Vec3{3, 3, 3}));
    EXPECT_EQ(label2.object().localScale(), (Vec3{0.5f, 0.5f, 0.5f}));
    // Without a line control there is no list to walk, so the command fails before changing
    // anything and label1 keeps 3.
    api.line = nullptr;
    EXPECT_EQ(command("SetTextSize", "1").size(), 1u);
    EXPECT_EQ(label1.object().localScale(), (Vec3{3, 3, 3}));
}

// The text is compared exactly, so " 1" and "1 " stop the effects, whereas SetTextSize accepts
// spaces around its number. No text is an error here.
TEST_F(APIControlSensorsTest, OnlyExactlyOnePlaysTheRadarAndTheUltrasonicEffects) {
    EXPECT_TRUE(command("SetMillimeter", "1").empty());
    // Only front and rear are listed in P; frontRing emits because playing a system also plays its
    // child.
    EXPECT_EQ(emitting(), (std::vector<bool>{true, true, true, false}));
    EXPECT_TRUE(command("SetUltrasonic", "1").empty());
    EXPECT_EQ(emitting(), (std::vector<bool>{true, true, true, true}));

    for (const char* other : {"true", "0", " 1", "1 ", ""}) {
        SCOPED_TRACE(std::string("\"") + other + "\"");
        // Both effects are started again for each text, so the stop seen below is caused by this
        // text and not left over from the round before.
        command("SetMillimeter", "1");
        command("SetUltrasonic", "1");
        EXPECT_TRUE(command("SetMillimeter", other).empty());
        // The radar command leaves the sonic system running; the two effects are switched
        // independently.
        EXPECT_EQ(emitting(), (std::vector<bool>{false, false, false, true}));
        EXPECT_TRUE(command("SetUltrasonic", other).empty());
        EXPECT_EQ(emitting(), (std::vector<bool>{false, false, false, false}));
    }
}

// Stopped effects fade out: what was emitted lives on and leaves by itself.
TEST_F(APIControlSensorsTest, StoppingLetsTheEmittedParticlesFinish) {
    command("SetMillimeter", "1");
    // Ten steps of 0.1 s give the system one second in which to emit.
    steps(10, 0.1f);
    const size_t out = front.particleCount();
    ASSERT_GT(out, 0u);
    command("SetMillimeter", "0");
    // A system counts as playing while particles are alive, even though emission has ended.
    EXPECT_TRUE(front.isPlaying());
    EXPECT_LE(front.particleCount(), out);
    steps(60, 0.1f);  // past the default lifetime of 5 s
    EXPECT_FALSE(front.isPlaying());
}

TEST_F(APIControlSensorsTest, MissingEffectsAbortWithOneLineAndTheSystemsBeforeThemPlay) {
    // front and its child start before the null aborts the command, so rear, listed after it,
    // stays silent.
    radar.P = {&front, nullptr, &rear};
    const auto lines = command("SetMillimeter", "1");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("APIControl.SetMillimeter: ", 0), 0u) << lines[0];
    EXPECT_EQ(emitting(), (std::vector<bool>{true, true, false, false}));

    radar.sonic = nullptr;
    EXPECT_EQ(command("SetUltrasonic", "1").size(), 1u);
    api.radar = nullptr;
    // A stop command needs the radar reference as well. It fails here, and front goes on emitting
    // from the first command.
    EXPECT_EQ(command("SetMillimeter", "0").size(), 1u);
    EXPECT_TRUE(front.isEmitting());
}

}  // namespace
