/*
 * Drives the surface's two ambient commands as text through the viewer and reads the outcome from
 * the materials' properties. The fixture runs start-up once; after that a command is sent, given
 * one frame, and judged by the error lines it added and by the values on the three materials. Good
 * texts must write both materials of the light and leave the third alone; bad ones must add one
 * error line and change nothing. The last test builds its own viewer with a surface that has no
 * light.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "appearance/Ambientlight.h"
#include "host/APIControl.h"
#include "platform/engine.h"
#include "support/core_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// The surface and its ambient light on "APIControl", the light reaching "BodyA" and "BodyB"
// but not "Other". The surface's start-up stops at the hotspot set, after it took the light.
class AmbientTest : public vztest::CoreTest {
  protected:
    AmbientTest() {
        engine().build([&] {
            vz::Object& o = make("APIControl");
            o.addComponent<APIControl>();
            light = &o.addComponent<Ambientlight>();
            // Other is built by the fixture but left out here, so a command that writes too widely
            // shows on it.
            light->mats = {bodyA.get(), bodyB.get()};
        });
        viewer.step(0.1f);
    }
    // The error lines the command wrote.
    std::vector<std::string> command(const std::string& op, const std::string& text) {
        // Start-up and earlier commands may have left lines in the log, so only those past this
        // count belong to the command.
        const size_t before = errors().size();
        viewer.send("APIControl", op, text);
        viewer.step(0.1f);
        // Held in one copy so that both iterators below come from the same vector.
        const auto all = errors();
        return {all.begin() + long(before), all.end()};
    }
    std::vector<vz::Material::Properties> properties() const {
        return {bodyA->properties(), bodyB->properties(), other->properties()};
    }

    std::shared_ptr<vz::Material> bodyA = std::make_shared<vz::Material>("BodyA");
    std::shared_ptr<vz::Material> bodyB = std::make_shared<vz::Material>("BodyB");
    std::shared_ptr<vz::Material> other = std::make_shared<vz::Material>("Other");
    Ambientlight* light = nullptr;
};

TEST_F(AmbientTest, StrengthReachesEveryMaterialOfTheLightAndNoOther) {
    EXPECT_THAT(command("SetAmbientPow", "0.5"), IsEmpty());
    EXPECT_EQ(bodyA->getFloat("_Ambientpow"), 0.5f);
    EXPECT_EQ(bodyB->getFloat("_Ambientpow"), 0.5f);
    EXPECT_FALSE(other->hasProperty("_Ambientpow"));
    // Blanks around the number, a sign and an exponent are accepted, and nothing is clamped at
    // zero: -2e1 is -2 * 10 = -20.
    EXPECT_THAT(command("SetAmbientPow", " -2e1 "), IsEmpty());
    EXPECT_EQ(bodyB->getFloat("_Ambientpow"), -20.0f);
}

TEST_F(AmbientTest, ColourChannelsAreFourTimesTheIntegerOver255Unclamped) {
    const struct {
        const char* text;
        vz::Color colour;
    } cases[] = {
        {"255,128,0", {4.0f, 4 * 128 / 255.0f, 0, 1}},
        {"0,0,0", {0, 0, 0, 1}},
        {"-255,510,64", {-4.0f, 8.0f, 4 * 64 / 255.0f, 1}},
        {" 1, 2 ,3", {4 / 255.0f, 8 / 255.0f, 12 / 255.0f, 1}},
        {"10,20,30,junk", {40 / 255.0f, 80 / 255.0f, 120 / 255.0f, 1}},  // the first three count
    };
    // For 255,128,0 the channels are 4 * 255 / 255 = 4, 4 * 128 / 255 = 2.008 and 0; -255 gives -4
    // and 510 gives 8, and alpha stays 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_THAT(command("SetAmbientColor", c.text), IsEmpty());
        for (const auto& mat : {bodyA, bodyB}) {
            const vz::Color got = mat->getColor("_Ambientlaightcolor");
            EXPECT_NEAR(got.r, c.colour.r, 1e-5);
            EXPECT_NEAR(got.g, c.colour.g, 1e-5);
            EXPECT_NEAR(got.b, c.colour.b, 1e-5);
            EXPECT_EQ(got.a, 1);
        }
        EXPECT_FALSE(other->hasProperty("_Ambientlaightcolor"));
    }
    EXPECT_NEAR(bodyA->getColor("_Ambientlaightcolor").r, 40 / 255.0f, 1e-6);
}

TEST_F(AmbientTest, BadTextsWriteOneErrorLineAndChangeNoMaterial) {
    // Both properties get values first, so a bad text that reset or removed them would differ from
    // the snapshot.
    command("SetAmbientPow", "0.25");
    command("SetAmbientColor", "1,2,3");
    const auto before = properties();
    const struct {
        const char* op;
        const char* text;
    } cases[] = {
        {"SetAmbientPow", ""},
        {"SetAmbientPow", "abc"},
        {"SetAmbientPow", "0.5x"},
        {"SetAmbientPow", "nan"},
        {"SetAmbientPow", "1e99"},
        {"SetAmbientPow", "0,5"},
        {"SetAmbientColor", ""},
        {"SetAmbientColor", "255,128"},
        {"SetAmbientColor", "255"},
        {"SetAmbientColor", "1,2,x"},
        {"SetAmbientColor", "1.5,2,3"},
        {"SetAmbientColor", "1_2_3"},
        {"SetAmbientColor", "1,,3"},
        {"SetAmbientColor", "99999999999,0,0"},
        {"SetAmbientColor", "\x01\xff,2,3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + c.text);
        const auto lines = command(c.op, c.text);
        // Stops the test here if no line came, because lines[0] is read next.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_THAT(lines[0], StartsWith(std::string("APIControl.") + c.op + ": "));
        EXPECT_EQ(properties(), before);
    }
    EXPECT_THAT(command("SetAmbientColor", "255,128"),
                ElementsAre("APIControl.SetAmbientColor: a colour is red, green and blue; got 2 "
                            "pieces"));
}

TEST(AmbientWithoutLight, ASurfaceWithoutTheLightStopsWithOneErrorLine) {
    vz::Viewer viewer;
    vz::Scene& scene = viewer.engine().createScene("Test");
    scene.createObject("APIControl").addComponent<APIControl>();
    viewer.step(0.1f);
    const size_t before = vztest::errorLines(viewer).size();
    // Two commands in a row show that the first failure does not keep the surface from answering
    // the next. Both texts are valid, so only the absent light can stop them.
    for (const char* op : {"SetAmbientPow", "SetAmbientColor"}) {
        viewer.send("APIControl", op, op == std::string("SetAmbientPow") ? "1" : "1,2,3");
        viewer.step(0.1f);
    }
    const auto lines = vztest::errorLines(viewer);
    ASSERT_EQ(lines.size(), before + 2);
    EXPECT_THAT(lines[before], StartsWith("APIControl.SetAmbientPow: "));
    EXPECT_THAT(lines[before + 1], StartsWith("APIControl.SetAmbientColor: "));
}

}  // namespace
