/*
 * Checks the scenery around the car: weather, sky and road copies made from hidden templates, and
 * a backdrop material that changes between a day and a night picture. The first fixture wires two
 * components to template lists, and its tests call a show method, step a frame so that deferred
 * destroys happen, and then compare the names of the scene's root objects. Weather switches off
 * when its shown number is chosen again, whereas sky and road make a fresh copy. The second
 * fixture drives the day and night flip directly and through host commands.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "appearance/CarDayTime.h"
#include "appearance/CarRoad.h"
#include "appearance/CarWeatherDayNight.h"
#include "platform/engine.h"
#include "platform/mesh_renderer.h"
#include "support/core_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

constexpr float kFrame = 0.1f;

// Templates under the inactive root "Templates": weather "Weather0" to "Weather5" (slot 6
// empty), skies "Sky0" to "Sky3", roads "Road0" to "Road3" (the fourth, "Road3", itself
// inactive). Each template has a child, so that copies of whole subtrees can be counted.
class SurroundingsTest : public vztest::CoreTest {
  protected:
    SurroundingsTest() {
        engine().build([&] {
            templates.setActive(false);
            // The offset separates local from world placement: "Weather3" has local position (3,
            // 0, 0) under a parent at height 5, and its copy must take the local values without
            // the 5.
            templates.setLocalPosition({0, 5, 0});
            auto& weatherC = make("Environment").addComponent<CarWeatherDayNight>();
            auto& roadC = make("Ground").addComponent<CarRoad>();
            weatherC.weather = templateList("Weather", 6);
            weatherC.weather.push_back(nullptr);
            weatherC.dayTimeArray = templateList("Sky", 4);
            roadC.road = templateList("Road", 4);
            roadC.road.back()->setActive(false);
            weather = &weatherC;
            road = &roadC;
        });
        viewer.step(kFrame);
    }

    std::vector<vz::Ref<vz::Object>> templateList(const std::string& stem, int count) {
        std::vector<vz::Ref<vz::Object>> list;
        for (int i = 0; i < count; ++i) {
            vz::Object& t = make(stem + std::to_string(i), &templates);
            t.setLocalPosition({float(i), 0, 0});
            make("Part", &t);
            list.push_back(&t);
        }
        return list;
    }

    // Runs the call, ends the frame (destroys are deferred to it) and names the roots that are
    // copies of templates whose name starts with stem.
    std::vector<std::string> after(const std::function<void()>& call, const std::string& stem) {
        call();
        viewer.step(kFrame);
        return copies(stem);
    }
    // Looks at roots only, because the templates have the same names as their copies but sit one
    // level down under "Templates". A copy parented anywhere else would be missed.
    std::vector<std::string> copies(const std::string& stem) const {
        std::vector<std::string> out;
        for (vz::Object* root : scene.roots())
            if (root->name().rfind(stem, 0) == 0) out.push_back(root->name());
        return out;
    }

    vz::Object& templates = make("Templates");
    CarWeatherDayNight* weather = nullptr;
    CarRoad* road = nullptr;
};

TEST_F(SurroundingsTest, WeatherShowsOneCopyAndTheShownNumberSwitchesItOff) {
    // The rows run in sequence on one component, each starting from the state the previous one
    // left, so they cannot be reordered freely. The number 100 is what shownWeather() returns
    // while nothing is shown.
    const struct {
        int number;
        std::vector<std::string> shown;
        int myNumber;
    } calls[] = {
        {2, {"Weather2"}, 2},                        // shows weather 2
        {2, {}, 100},                                // the shown one again: off
        {2, {"Weather2"}, 2}, {3, {"Weather3"}, 3},  // another replaces it
        {5, {"Weather5"}, 5}, {-1, {}, 100},         // outside the list: none
        {0, {"Weather0"}, 0}, {6, {}, 100},          // an empty slot: none
        {100, {}, 100},                              // "none" itself while none is shown stays none
        {7, {}, 100},         {4, {"Weather4"}, 4},
    };
    int call = 0;
    for (const auto& c : calls) {
        SCOPED_TRACE(++call);
        EXPECT_EQ(after([&] { weather->OnClickWeatherShow(c.number); }, "Weather"), c.shown);
        EXPECT_EQ(weather->shownWeather(), c.myNumber);
    }
    // Numbers outside the list and the empty slot are ordinary input here and must not log an
    // error.
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(SurroundingsTest, ACopyIsSwitchedOnAtTheTemplatesPlacementAndKeepsItsSubtree) {
    weather->OnClickWeatherShow(3);
    viewer.step(kFrame);
    vz::Object* copy = scene.find("Weather3");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), nullptr);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(copy->localPosition(), vz::Vec3(3, 0, 0));
    EXPECT_NE(copy->find("Part"), nullptr);
    EXPECT_FALSE(templates.activeSelf());  // the templates stay hidden
}

TEST_F(SurroundingsTest, SkiesReplaceEachOtherAndTheSameNumberGivesAFreshCopy) {
    weather->OnClickSkybox(1);
    viewer.step(kFrame);
    vz::Object* first = scene.find("Sky1");
    ASSERT_NE(first, nullptr);
    // This reference turns empty once its object is destroyed, which the raw pointer cannot show;
    // first must not be used after the next call.
    vz::Ref<vz::Object> firstRef = first;
    EXPECT_THAT(after([&] { weather->OnClickSkybox(1); }, "Sky"), ElementsAre("Sky1"));
    EXPECT_FALSE(firstRef);  // destroyed; the one shown is new
    EXPECT_TRUE(scene.find("Sky1")->activeInHierarchy());
    EXPECT_THAT(after([&] { weather->OnClickSkybox(2); }, "Sky"), ElementsAre("Sky2"));
    EXPECT_THAT(after([&] { weather->OnClickSkybox(4); }, "Sky"), IsEmpty());
    EXPECT_THAT(after([&] { weather->OnClickSkybox(0); }, "Sky"), ElementsAre("Sky0"));
}

TEST_F(SurroundingsTest, RoadCopiesStandAtTheRoadSpotTurnedAQuarterAndKeepTheirActivity) {
    EXPECT_THAT(after([&] { road->OnClickRoadShow(1); }, "Road"), ElementsAre("Road1"));
    vz::Object& copy = *scene.find("Road1");
    // The spot is fixed by the component, not by the template: "Road1" has local x 1, and none of
    // that reaches the copy.
    EXPECT_EQ(copy.position(), vz::Vec3(0.2572203f, 0.4700012f, -14.6f));
    EXPECT_EQ(copy.rotation(), vz::Quat::euler({0, 90, 0}));
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_THAT(after([&] { road->OnClickRoadShow(1); }, "Road"), ElementsAre("Road1"));
    EXPECT_THAT(after([&] { road->OnClickRoadShow(-1); }, "Road"), IsEmpty());
    // The inactive template gives an inactive copy.
    EXPECT_THAT(after([&] { road->OnClickRoadShow(3); }, "Road"), ElementsAre("Road3"));
    EXPECT_FALSE(scene.roots().back()->activeSelf());
    EXPECT_THAT(after([&] { road->OnClickRoadShow(4); }, "Road"), IsEmpty());
}

TEST_F(SurroundingsTest, AThousandStepsInOneFrameOrManyLeaveOneCopyEach) {
    // Weather numbers run from -1 to 5 and wrap, so two calls in a row never repeat the shown
    // number and switch it off. Frames end only when i is a multiple of 100, so about a hundred
    // replaced copies of each kind can await destruction together, and none may survive the last
    // step.
    for (int i = 0; i < 1000; ++i) {
        weather->OnClickWeatherShow(i % 7 - 1);
        weather->OnClickSkybox(i % 4);
        road->OnClickRoadShow(i % 3);
        if (i % 100 == 0) viewer.step(kFrame);
    }
    viewer.step(kFrame);
    // i = 999: weather 4, sky 3, road 0.
    EXPECT_THAT(copies("Weather"), ElementsAre("Weather4"));
    EXPECT_THAT(copies("Sky"), ElementsAre("Sky3"));
    EXPECT_THAT(copies("Road"), ElementsAre("Road0"));
    // The sum is 1 + 28 + 2 + 6 = 37, the 14 templates being 6 weathers, 4 skies and 4 roads. A
    // leaked child part would raise it even where the root names look right.
    size_t objects = 0;
    for (vz::Object* root : scene.roots())
        root->visitSubtree([&](vz::Object&) { return ++objects, true; });
    // The templates root, its 14 templates and their parts, the two components' objects, and
    // three copies of two objects each.
    EXPECT_EQ(objects, 1 + 14 * 2 + 2 + 3 * 2);
}

// The backdrop "Sky" draws with "SkyMat", whose "_Tex" starts as the day picture.
class CarDayTimeTest : public vztest::CoreTest {
  protected:
    CarDayTimeTest() {
        skyMat->setTexture("_Tex", dayPicture);
        engine().build([&] {
            auto& renderer = make("Sky").addComponent<vz::MeshRenderer>();
            renderer.materials = {skyMat.get()};
            dayTime = &make("DayTime").addComponent<CarDayTime>();
            dayTime->dayTime = &renderer;
            dayTime->day = dayPicture.get();
            dayTime->night = nightPicture.get();
        });
        viewer.step(kFrame);
    }
    // The pixels stay empty because the tests compare which texture object is set, not its
    // content.
    static std::shared_ptr<vz::Texture> picture(const char* name) {
        return vz::Texture::fromPixelSource(name, [] { return std::make_shared<vz::Pixels>(); });
    }

    std::shared_ptr<vz::Material> skyMat = std::make_shared<vz::Material>("SkyMat");
    std::shared_ptr<vz::Texture> dayPicture = picture("Day");
    std::shared_ptr<vz::Texture> nightPicture = picture("Night");
    CarDayTime* dayTime = nullptr;
};

// The log line belongs to the switch to night: the list still holds a single entry after the way
// back to day.
TEST_F(CarDayTimeTest, TheFirstCallSwitchesToNightAndLogsItTheSecondBackToDay) {
    dayTime->ChangeDayTime();
    EXPECT_TRUE(dayTime->IsNight());
    EXPECT_EQ(skyMat->getTexture("_Tex"), nightPicture);
    EXPECT_THAT(errors(), ElementsAre("ChangeDayTime"));
    dayTime->ChangeDayTime();
    EXPECT_FALSE(dayTime->IsNight());
    EXPECT_EQ(skyMat->getTexture("_Tex"), dayPicture);
    EXPECT_THAT(errors(), ElementsAre("ChangeDayTime"));
}

TEST_F(CarDayTimeTest, TheHostCanSwitchItOnTheComponentsObject) {
    // The command names the object and the method. The method takes no argument, so the text sent
    // along must have no effect, and the call happens during the next step.
    viewer.send("DayTime", "ChangeDayTime", "ignored");
    viewer.step(kFrame);
    EXPECT_EQ(skyMat->getTexture("_Tex"), nightPicture);
}

// Uses its own viewer because the fixture would wire the backdrop. The plain line comes from the
// flip to night, which precedes the use of the unset renderer; the second line reports the
// failure, prefixed with component and method.
TEST(CarDayTimeWithoutBackdrop, StopsWithOneErrorLineAfterFlipping) {
    vz::Viewer viewer;
    vz::Scene& scene = viewer.engine().createScene("Test");
    scene.createObject("DayTime").addComponent<CarDayTime>();
    viewer.step(kFrame);
    viewer.send("DayTime", "ChangeDayTime", "");
    viewer.step(kFrame);
    const auto lines = vztest::errorLines(viewer);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "ChangeDayTime");
    EXPECT_THAT(lines[1], ::testing::StartsWith("CarDayTime.ChangeDayTime: "));
}

}  // namespace
