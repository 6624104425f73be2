/*
 * Drives the receiver on "Car" by host operation name and checks that repeated calls walk through
 * weathers, roads, paints and mechanics actions, or switch lamps on and off. A test first calls
 * build(), which makes the scene and runs one frame, because the other helpers look up objects
 * made there. step() then sends one operation, runs a frame and returns the error lines that were
 * added. The effect is read back from the scene through shown(), paint() and lit(), or from the
 * tailgate flag through cpo.
 */
#include "host/HostCycleReceiver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "appearance/CarConfiguration.h"
#include "appearance/CarRoad.h"
#include "appearance/CarWeatherDayNight.h"
#include "lighting/CarLight.h"
#include "mechanics/CarPhysicsOpeation.h"
#include "platform/engine.h"
#include "platform/mesh_renderer.h"
#include "support/core_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

constexpr float kFrame = 0.1f;

// The receiver on "Car" with the five owners: weather "Weather0" to "Weather5" and roads
// "Road0" to "Road3" from templates under the inactive "Templates"; paints "Skin0" to "Skin7"
// for the body part "Body"; the hazard lamp "Hazard" with the side width lamps, the main beams
// "FarL", "FarR"; and the mechanics' tailgate "Lid". Start-up has run.
class HostCycleReceiverTest : public vztest::CoreTest {
  protected:
    // With withOwners false, "Body", the lamps and the tailgate do not exist and cpo stays null,
    // so paint(), lit() and cpo must not be used after such a build.
    void build(bool withOwners = true) {
        engine().build([&] {
            vz::Object& templates = make("Templates");
            templates.setActive(false);
            vz::Object& car = make("Car");
            if (withOwners) addOwners(car, templates);
            car.addComponent<HostCycleReceiver>();
        });
        viewer.step(kFrame);
    }
    void addOwners(vz::Object& car, vz::Object& templates) {
        auto list = [&](const std::string& stem, int count) {
            std::vector<vz::Ref<vz::Object>> out;
            for (int i = 0; i < count; ++i)
                out.push_back(&make(stem + std::to_string(i), &templates));
            return out;
        };
        car.addComponent<CarWeatherDayNight>().weather = list("Weather", 6);
        car.addComponent<CarRoad>().road = list("Road", 4);
        auto& config = car.addComponent<CarConfiguration>();
        for (int i = 0; i < 8; ++i) {
            auto skin = std::make_shared<vz::Material>("Skin" + std::to_string(i));
            // The rank equals the index in the list, so paint() can tell which material the body
            // wears: 3 means "Skin3".
            skin->setFloat("_Rank", float(i));
            // The configuration is handed the bare pointer from get(); this vector holds the
            // shared ownership that keeps the material alive after the loop.
            skins.push_back(skin);
            config.skinMaterials.push_back(skin.get());
        }
        vz::Object& body = make("Body");
        body.addComponent<vz::MeshRenderer>();
        config.chebody = {&body};
        auto& light = car.addComponent<CarLight>();
        light.doubleFlash = &lamp("Hazard");
        light.widthLamp_L = &lamp("WidthL");
        light.widthLamp_R = &lamp("WidthR");
        light.lightFrontL_Far = &lamp("FarL");
        light.lightFrontR_Far = &lamp("FarR");
        cpo = &car.addComponent<CarPhysicsOpeation>();
        cpo->trunkLid = &make("Lid");
    }
    vz::Object& lamp(const std::string& name) {
        vz::Object& o = make(name);
        o.setActive(false);
        return o;
    }
    // The error lines one step wrote.
    std::vector<std::string> step(const std::string& op, const std::string& text = "") {
        // errors() keeps growing over the whole test, so the count taken before sending marks
        // where this step's own lines begin.
        const size_t before = errors().size();
        viewer.send("Car", op, text);
        viewer.step(kFrame);
        const std::vector<std::string> all = errors();
        return {all.begin() + long(before), all.end()};
    }
    // The roots copied from templates of that stem: "" for none, else the copy's name.
    std::string shown(const std::string& stem) const {
        std::string out;
        // Templates are children of "Templates" and so are not roots; a match here is a copy. If
        // an old copy stayed beside the new one, the names would join, as in "Weather0Weather1",
        // and the comparison would fail.
        for (vz::Object* root : scene.roots())
            if (root->name().rfind(stem, 0) == 0) out += root->name();
        return out;
    }
    float paint() const {
        return scene.find("Body")->getComponent<vz::MeshRenderer>()->material()->getFloat("_Rank");
    }
    bool lit(const std::string& lamp) const { return scene.find(lamp)->activeSelf(); }

    std::vector<std::shared_ptr<vz::Material>> skins;
    CarPhysicsOpeation* cpo = nullptr;
};

TEST_F(HostCycleReceiverTest, WeatherStepsShowZeroToFiveThenNoneThenZero) {
    build();
    // The cycle has seven positions, six templates and one blank: call 7 clears the weather and
    // call 8 shows "Weather0" again.
    const char* expected[] = {"Weather0", "Weather1", "Weather2", "Weather3", "Weather4",
                              "Weather5", "",         "Weather0", "Weather1"};
    int call = 0;
    for (const char* weather : expected) {
        SCOPED_TRACE(++call);
        // The text sent along does not show up after the colon, and the exact match also rules out
        // a second error line.
        EXPECT_THAT(step("AndroidChangeWeather", "ignored"), ElementsAre("AndroidChangeWeather:"));
        EXPECT_EQ(shown("Weather"), weather);
    }
}

TEST_F(HostCycleReceiverTest, RoadStepsShowZeroToThreeThenNoneThenZero) {
    build();
    const char* expected[] = {"Road0", "Road1", "Road2", "Road3", "", "Road0"};
    int call = 0;
    for (const char* road : expected) {
        SCOPED_TRACE(++call);
        // The logged name is "AndroidOpenDoor" here, not the operation that was sent, so the line
        // alone does not tell the operations apart; the root's name does.
        EXPECT_THAT(step("AndroidChangeRoad"), ElementsAre("AndroidOpenDoor:"));
        EXPECT_EQ(shown("Road"), road);
    }
}

TEST_F(HostCycleReceiverTest, SkinStepsPaintZeroToFourThenKeepThePaintThenZero) {
    build();
    // The cycle has six positions: calls 1 to 5 paint ranks 0 to 4, call 6 leaves rank 4 in place
    // and call 7 returns to 0. Eight materials are supplied, so the cycle does not follow the
    // length of the list.
    const float expected[] = {0, 1, 2, 3, 4, 4, 0, 1};
    int call = 0;
    for (float rank : expected) {
        SCOPED_TRACE(++call);
        EXPECT_THAT(step("AndroidChangeCarSkin"), ElementsAre("AndroidOpenDoor:"));
        EXPECT_EQ(paint(), rank);
    }
}

TEST_F(HostCycleReceiverTest, MechanicsStepsTogglesTheTailgateOnTheSecondAndSeventhCalls) {
    build();
    std::string lines, flags;
    for (int call = 0; call < 12; ++call) {
        for (const std::string& line : step("AndroidChangeCarPhysicsOpeation", "x"))
            lines += line + " ";
        flags += cpo->onTrunkLid ? '1' : '0';
    }
    EXPECT_EQ(lines,
              "AndroidOpenDoor:0 AndroidOpenDoor:1 AndroidOpenDoor:2 AndroidOpenDoor:3 "
              "AndroidOpenDoor:4 AndroidOpenDoor:0 AndroidOpenDoor:1 AndroidOpenDoor:2 "
              "AndroidOpenDoor:3 AndroidOpenDoor:4 AndroidOpenDoor:0 AndroidOpenDoor:1 ");
    // One digit per call, taken after it. The logged counter runs 0 to 4 and wraps, and the flag
    // flips when it is 1: on at call 2, off at call 7, on again at call 12.
    EXPECT_EQ(flags, "011111000001");
}

TEST_F(HostCycleReceiverTest, LampStepsToggleTheHazardLampsAndTheMainBeam) {
    build();
    EXPECT_THAT(step("AndroidChangeDoubleLight"), ElementsAre("AndroidOpenDoor:"));
    EXPECT_TRUE(lit("Hazard"));
    EXPECT_THAT(step("AndroidChangeFarLight"), ElementsAre("AndroidOpenDoor:"));
    EXPECT_TRUE(lit("FarL"));
    EXPECT_TRUE(lit("FarR"));
    step("AndroidChangeDoubleLight");
    step("AndroidChangeFarLight");
    EXPECT_FALSE(lit("Hazard"));
    EXPECT_FALSE(lit("FarL"));
}

TEST_F(HostCycleReceiverTest, OpenDoorOnlyLogs) {
    build();
    // Neither slashes, empty text nor a byte that is not valid UTF-8 changes the logged line.
    for (const char* text : {"1/2/3", "", "//", "\xff"})
        EXPECT_THAT(step("AndroidOpenDoor", text), ElementsAre("AndroidOpenDoor:"));
    EXPECT_EQ(shown("Weather") + shown("Road"), "");
    EXPECT_TRUE(scene.find("Body")->getComponent<vz::MeshRenderer>()->materials.empty());
    EXPECT_FALSE(cpo->onTrunkLid);
    EXPECT_THAT(viewer.messages(), IsEmpty());
}

TEST_F(HostCycleReceiverTest, WithoutOwnersEachStepStopsAfterItsCounterAdvanced) {
    build(false);
    const char* ops[] = {"AndroidChangeWeather", "AndroidChangeRoad", "AndroidChangeCarSkin",
                         "AndroidChangeDoubleLight", "AndroidChangeFarLight"};
    for (const char* op : ops) {
        SCOPED_TRACE(op);
        const auto lines = step(op);
        // The first line is the operation's usual log entry and the second the failure; the
        // assertion also guards the access to lines[1].
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_THAT(lines[1], StartsWith(std::string("HostCycleReceiver.") + op + ": "));
    }
    // The mechanics counter still runs: only its value 1 reaches for the tailgate.
    EXPECT_THAT(step("AndroidChangeCarPhysicsOpeation"), ElementsAre("AndroidOpenDoor:0"));
    // This call fails at the missing tailgate, yet the next one logs 2, so the counter has moved
    // on before the failure.
    EXPECT_THAT(step("AndroidChangeCarPhysicsOpeation"),
                ElementsAre("AndroidOpenDoor:1",
                            StartsWith("HostCycleReceiver.AndroidChangeCarPhysicsOpeation: ")));
    EXPECT_THAT(step("AndroidChangeCarPhysicsOpeation"), ElementsAre("AndroidOpenDoor:2"));
}

}  // namespace
