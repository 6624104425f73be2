/*
 * Checks how the paint, hub, mirror, wheel and interior choices of a car change its scene. The
 * fixture builds the scene and steps one frame, so its tests begin after start-up. They then call
 * the component directly, or send a command and step so that it runs. Results are read back from
 * material pointers, active flags and log lines. Pointers matter here: painted body parts own
 * copies of the paint's properties, while the mirrors take the paint itself.
 */
#include "appearance/CarConfiguration.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/mesh_renderer.h"
#include "support/core_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

constexpr float kFrame = 0.1f;

// "Config" with eight materials "Skin0" to "Skin7" (each its own base colour and a "_Rank"
// float), nine body parts drawn with the shared "Base" (chebody holds them all, so the
// eighth and ninth must stay as they are), two hubs, two mirrors, two wheel variants and
// three interiors. Start-up has run.
class CarConfigurationTest : public vztest::CoreTest {
  protected:
    CarConfigurationTest() {
        // Base has a _Glossiness that no skin has, and the skins have a _Rank that Base lacks. A
        // test can thus tell a full replacement of properties from a merge, and read from a part
        // which paint reached it.
        base->setColor("_BaseColor", {0.5f, 0.5f, 0.5f, 1});
        base->setFloat("_Glossiness", 0.25f);
        for (int i = 0; i < 8; ++i) {
            auto skin = std::make_shared<vz::Material>("Skin" + std::to_string(i));
            skin->setColor("_BaseColor", {float(i) / 10, 0, 0, 1});
            skin->setFloat("_Rank", float(i));
            skins.push_back(skin);
        }
        engine().build([&] {
            config = &make("Config").addComponent<CarConfiguration>();
            // The owners stay in skins; the component's list is filled with pointers taken from
            // them.
            for (auto& skin : skins) config->skinMaterials.push_back(skin.get());
            config->chebody = drawn("Body", 9);
            config->chelunzhou = drawn("Hub", 2);
            config->rearviewMirror = drawn("Mirror", 2);
            config->wheelHub = objects("Wheel", 2);
            config->Neishi = objects("Interior", 3);
        });
        // The first step runs start-up, which leaves skin 1 as the current paint.
        viewer.step(kFrame);
    }

    // Names are the stem plus the index, so a count of 2 for "Wheel" makes "Wheel0" and "Wheel1".
    // The reading helpers below look objects up by the same pattern.
    CarConfiguration::Objects objects(const std::string& stem, int count) {
        CarConfiguration::Objects list;
        for (int i = 0; i < count; ++i) list.push_back(&make(stem + std::to_string(i)));
        return list;
    }
    CarConfiguration::Objects drawn(const std::string& stem, int count) {
        CarConfiguration::Objects list = objects(stem, count);
        // Each part has its own renderer but points at the one Base, so a paint written into the
        // shared material would show on the unpainted parts too.
        for (auto& o : list) o->addComponent<vz::MeshRenderer>().materials = {base.get()};
        return list;
    }
    vz::Material* firstMaterial(const std::string& name) const {
        // For names made by drawn(); objects() alone adds no renderer, so wheels and interiors
        // cannot be asked for here.
        return scene.find(name)->getComponent<vz::MeshRenderer>()->material();
    }
    // Which skin each named object's first material is, by identity: "Skin<n>", or its name.
    std::vector<std::string> materialNames(const std::string& stem, int count) const {
        // A painted body part keeps the name "Base" on its own copy, so names tell hub and mirror
        // materials apart but do not show whether a body part was painted.
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i)
            out.push_back(firstMaterial(stem + std::to_string(i))->name);
        return out;
    }
    // One digit per object in index order: "01" means that just the second of two is active by its
    // own flag.
    std::string shown(const std::string& stem, int count) const {
        std::string out;
        for (int i = 0; i < count; ++i)
            out += scene.find(stem + std::to_string(i))->activeSelf() ? '1' : '0';
        return out;
    }
    // Keeps Info lines alone, so error lines do not shift the positions tests use to cut out the
    // lines of one click.
    std::vector<std::string> infoLines() const {
        std::vector<std::string> out;
        for (const vz::LogLine& l : viewer.logLines())
            if (l.level == vz::LogLevel::Info) out.push_back(l.text);
        return out;
    }

    std::shared_ptr<vz::Material> base = std::make_shared<vz::Material>("Base");
    std::vector<std::shared_ptr<vz::Material>> skins;
    CarConfiguration* config = nullptr;
};

TEST_F(CarConfigurationTest, StartUpTakesPaintOneAndRepaintsNothing) {
    // The choice is recorded, yet each part still holds the very pointer to Base: start-up selects
    // a paint without applying it.
    EXPECT_EQ(config->currentPaint(), skins[1].get());
    for (int i = 0; i < 9; ++i) EXPECT_EQ(firstMaterial("Body" + std::to_string(i)), base.get());
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(CarConfigurationTest, APaintReachesOwnCopiesOfTheFirstSevenBodyPartsOnly) {
    // Earlier lines stay in the log, so the count taken here marks where this click's lines begin.
    const size_t linesBefore = infoLines().size();
    config->OnClickCarColorChange(3);
    const auto lines = infoLines();
    // One "asd" for the click itself, then one "asdRenderer" for each of the seven painted parts.
    EXPECT_THAT(std::vector<std::string>(lines.begin() + long(linesBefore), lines.end()),
                ElementsAre("asd", "asdRenderer", "asdRenderer", "asdRenderer", "asdRenderer",
                            "asdRenderer", "asdRenderer", "asdRenderer"));
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        vz::Material* own = firstMaterial("Body" + std::to_string(i));
        // The part must hold a third material, neither the shared Base nor the skin, or later
        // changes to it would spread to whatever else uses them.
        EXPECT_NE(own, base.get());
        EXPECT_NE(own, skins[3].get());
        // Every property of the paint, and only those: the body's own gloss is gone.
        EXPECT_EQ(own->properties(), skins[3]->properties());
        // Painting replaces the properties of the copy and leaves its name alone.
        EXPECT_EQ(own->name, "Base");
    }
    EXPECT_NE(firstMaterial("Body0"), firstMaterial("Body1"));  // per-part copies
    // Indexes 7 and 8 are the eighth and ninth parts, past the seven that a paint reaches.
    EXPECT_EQ(firstMaterial("Body7"), base.get());
    EXPECT_EQ(firstMaterial("Body8"), base.get());
    // The shared materials are untouched.
    EXPECT_EQ(base->getFloat("_Glossiness"), 0.25f);
    EXPECT_EQ(skins[3]->getFloat("_Rank"), 3);
    EXPECT_EQ(config->currentPaint(), skins[3].get());
}

TEST_F(CarConfigurationTest, RepaintingReusesEachPartsCopy) {
    config->OnClickCarColorChange(2);
    vz::Material* own = firstMaterial("Body4");
    // Counted after the first paint, when the copies already exist; from here on the number must
    // not grow.
    const size_t assets = engine().assets().size();
    // The last click is i = 99, and 99 % 5 = 4, which is why the rank ends at 4.
    for (int i = 0; i < 100; ++i) config->OnClickCarColorChange(i % 5);
    EXPECT_EQ(firstMaterial("Body4"), own);
    EXPECT_EQ(own->getFloat("_Rank"), 4);
    EXPECT_EQ(engine().assets().size(), assets);
}

TEST_F(CarConfigurationTest, APaintOutsideTheListOnlyLogs) {
    // Paint 2 differs from the start-up choice of 1, so a paint that was kept can be told from one
    // that was reset.
    config->OnClickCarColorChange(2);
    // Valid indexes are 0 to 7: -1 lies just below them, 8 just past the last and 1000 far
    // outside.
    for (int color : {-1, 8, 1000}) {
        SCOPED_TRACE(color);
        const size_t linesBefore = infoLines().size();
        config->OnClickCarColorChange(color);
        const auto lines = infoLines();
        EXPECT_THAT(std::vector<std::string>(lines.begin() + long(linesBefore), lines.end()),
                    ElementsAre("asd"));
        EXPECT_EQ(config->currentPaint(), skins[2].get());
        EXPECT_EQ(firstMaterial("Body0")->getFloat("_Rank"), 2);
    }
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(CarConfigurationTest, MissingAndShortBodyListsRepaintWhatIsThere) {
    // The empty slot comes first to show that it is skipped and does not end the loop. Body0 is no
    // longer in the list, so it must keep Base.
    config->chebody = {nullptr, scene.find("Body1")};
    config->OnClickCarColorChange(4);
    EXPECT_EQ(firstMaterial("Body1")->getFloat("_Rank"), 4);
    EXPECT_EQ(firstMaterial("Body0"), base.get());
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(CarConfigurationTest, HubsAlternateBetweenMaterialsFiveAndSix) {
    // The first click gives skin 5 and the third returns to it, so the choice has two states.
    const char* expected[] = {"Skin5", "Skin6", "Skin5"};
    for (const char* skin : expected) {
        // A sent command runs at the start of the next step, so the materials can be checked only
        // after stepping.
        viewer.send("Config", "OnClickChangeFourWheelHub", "");
        viewer.step(kFrame);
        EXPECT_THAT(materialNames("Hub", 2), ElementsAre(skin, skin));
    }
    EXPECT_EQ(materialNames("Body", 1)[0], "Base");
}

TEST_F(CarConfigurationTest, MirrorsTakeTheContrastThenTheCurrentPaint) {
    config->OnClickCarColorChange(2);
    // The first click puts on skin 7, the contrast; the second goes back to the current paint,
    // here skin 2.
    config->OnClickRearviewMirror();
    EXPECT_THAT(materialNames("Mirror", 2), ElementsAre("Skin7", "Skin7"));
    config->OnClickRearviewMirror();
    EXPECT_THAT(materialNames("Mirror", 2), ElementsAre("Skin2", "Skin2"));
    EXPECT_EQ(firstMaterial("Mirror0"), skins[2].get());  // the paint itself, not a copy
}

TEST_F(CarConfigurationTest, OneWheelAndOneInteriorVariantShow) {
    // Each index goes to two lists of different length: 2 is past the two wheels but is the third
    // interior, hence "00" and "001". The cases run on one scene, so each also has to switch off
    // what the one before it left on.
    const struct {
        int index;
        const char* wheels;
        const char* interiors;
    } cases[] = {
        {1, "01", "010"}, {0, "10", "100"}, {-1, "00", "000"}, {2, "00", "001"}, {3, "00", "000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        config->OnClickWheelActive(c.index);
        config->OnClickSkinActive(c.index);
        EXPECT_EQ(shown("Wheel", 2), c.wheels);
        EXPECT_EQ(shown("Interior", 3), c.interiors);
    }
}

TEST_F(CarConfigurationTest, HostTextsOfTheColourHooks) {
    // Of the texts for onCarColorChanged, "0" and "1" get as far as the unset theMat; "2", " 1"
    // with its leading space and the empty text pass without an error line. OnClickSkinColor
    // reports an error for both texts tried.
    const struct {
        const char* op;
        const char* text;
        const char* error;  // the start of the one error line, or null for none
    } cases[] = {
        {"onCarColorChanged", "0", "CarConfiguration.onCarColorChanged: theMat is unset"},
        {"onCarColorChanged", "1", "CarConfiguration.onCarColorChanged: theMat is unset"},
        {"onCarColorChanged", "2", nullptr},
        {"onCarColorChanged", " 1", nullptr},
        {"onCarColorChanged", "", nullptr},
        {"OnClickSkinColor", "3", "CarConfiguration.OnClickSkinColor: not defined"},
        {"OnClickSkinColor", "", "CarConfiguration.OnClickSkinColor: not defined"},
    };
    const auto baseBefore = base->properties();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " \"" + c.text + "\"");
        // Error lines add up over the cases, so each case looks just at those written after this
        // count.
        const size_t before = errors().size();
        viewer.send("Config", c.op, c.text);
        viewer.step(kFrame);
        const auto all = errors();
        const std::vector<std::string> lines(all.begin() + long(before), all.end());
        if (c.error) {
            // An assertion rather than an expectation: it ends the test before lines[0] could be
            // read from an empty list.
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_THAT(lines[0], StartsWith(c.error));
        } else {
            EXPECT_THAT(lines, IsEmpty());
        }
        EXPECT_EQ(base->properties(), baseBefore);
        EXPECT_EQ(config->currentPaint(), skins[1].get());
    }
}

// Uses a bare viewer because the fixture's eight materials would satisfy start-up. The list here
// is empty, and start-up asks for index 1, so at least two materials are needed.
TEST(CarConfigurationStartUp, FewerThanTwoMaterialsStopsWithAnErrorLine) {
    vz::Viewer viewer;
    vz::Scene& scene = viewer.engine().createScene("Test");
    scene.createObject("Config").addComponent<CarConfiguration>();
    viewer.step(kFrame);
    EXPECT_THAT(vztest::errorLines(viewer),
                ElementsAre(StartsWith("CarConfiguration.onCreate: index 1 out of range")));
}

}  // namespace
