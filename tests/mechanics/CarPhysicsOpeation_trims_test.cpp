#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "mechanics/Gen1CarFixture.h"

namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The fixture shows the Lux trim; Ace and Eco are hidden.
class Gen1TrimsTest : public vztest::Gen1CarTest {};

TEST_F(Gen1TrimsTest, EachTrimShowsItsGroupAndTheScreenOfTheCurrentPaint) {
    struct Case {
        const char* type;
        bool lux, ace, eco;
        bool aceScreens;  // else the Lux screens: the Eco trim has none of its own
    };
    const Case cases[] = {
        {"Ace", false, true, false, true},
        {"Eco", false, false, true, false},
        {"Lux", true, false, false, false},
        {"Ace", false, true, false, true},
    };
    cpo.LastCarPaintColor = 2;
    hmi->setLocalPosition({0, 0.9f, 0});  // the rear screen is out
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        cpo.ChangeCar(c.type);
        EXPECT_THAT(shown(lux), Each(c.lux));
        EXPECT_THAT(shown(ace), Each(c.ace));
        EXPECT_THAT(shown(eco), Each(c.eco));
        EXPECT_EQ(screenTexture(), c.aceScreens ? aceScreens[2] : luxScreens[2]);
    }
}

TEST_F(Gen1TrimsTest, AceLeavesTheRearSpacePartHiddenWhileTheScreenIsStowed) {
    ASSERT_TRUE(cpo.IsHMIinpos());
    cpo.ChangeCar("Ace");
    EXPECT_TRUE(ace[0]->activeSelf());
    EXPECT_FALSE(spaceInteract->activeSelf());
    // Stowed, it is left as it is rather than hidden.
    spaceInteract->setActive(true);
    cpo.ChangeCar("Ace");
    EXPECT_TRUE(spaceInteract->activeSelf());
}

TEST_F(Gen1TrimsTest, AnyOtherTypeChangesNothingAtAll) {
    for (const std::string& type : {std::string("lux"), std::string("ACE"), std::string(" Eco"),
                                    std::string(), std::string("Lux "), std::string("Eco\0", 4)}) {
        cpo.ChangeCar(type);
        EXPECT_THAT(shown(lux), Each(true));
        EXPECT_THAT(shown(ace), Each(false));
        EXPECT_THAT(shown(eco), Each(false));
        EXPECT_TRUE(cpo.RightTex.empty());
        EXPECT_EQ(screenTexture(), nullptr);
    }
}

// The colour is stored before the texture is looked up, so that the next trim shows it.
TEST_F(Gen1TrimsTest, ScreenTextureOutsideTheTrimsTexturesAbortsAfterStoringTheColour) {
    for (int index : {1, -1, 3}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(engine().guard("screen", [&] { cpo.SetScreenTex(index); }));
        EXPECT_EQ(cpo.LastCarPaintColor, index);
        if (index == 1) {
            cpo.ChangeCar("Lux");  // before a trim RightTex is empty
            EXPECT_EQ(screenTexture(), luxScreens[1]);
        } else {
            EXPECT_EQ(screenTexture(), luxScreens[1]);  // unchanged
        }
    }
    EXPECT_FALSE(engine().guard("trim", [&] { cpo.ChangeCar("Ace"); }));
    EXPECT_TRUE(ace[0]->activeSelf());  // the trim switched before the screen failed
    EXPECT_EQ(cpo.RightTex.size(), 3u);
}

TEST_F(Gen1TrimsTest, AnEmptyTextureSlotClearsTheScreen) {
    cpo.RightTex_Lux[0] = nullptr;
    cpo.ChangeCar("Lux");
    cpo.SetScreenTex(1);
    EXPECT_EQ(screenTexture(), luxScreens[1]);
    cpo.SetScreenTex(0);
    EXPECT_EQ(screenTexture(), nullptr);
}

TEST_F(Gen1TrimsTest, PedalsShowAndHideTogether) {
    cpo.SetKTAPedalActive(false);
    EXPECT_THAT(shown(pedals), ElementsAre(false, false));
    cpo.SetKTAPedalActive(true);
    EXPECT_THAT(shown(pedals), ElementsAre(true, true));
}

}  // namespace
