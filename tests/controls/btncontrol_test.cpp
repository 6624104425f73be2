/*
 * Checks a hotspot set by sending text commands through the command surface and reading back which
 * groups, holders and seat buttons are shown, how buttons are scaled and what is answered. Each
 * test starts from the settled outside view that the fixture's constructor reaches, so a view
 * command in a test is a change away from that state. Error lines are compared only from that
 * point on. The seat views run as one parameterised test, while the special button and seat index
 * tests call the set directly.
 */
#include "controls/btncontrol.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/hotspot_set_fixture.h"
#include "support/state_snapshot.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class BtncontrolTest : public vztest::HotspotSetTest {
  protected:
    BtncontrolTest() {
        // Called here, not in a base constructor, because a virtual call reaches HotspotSetTest's
        // addToScene only once that class is constructed.
        create();
        settleOutside();
        // Taken last, so lines written while the scene starts and settles are not charged to a
        // test.
        startErrors = errors().size();
    }
    // Returns the tail of the error list: with 2 lines at start and 5 now, the last 3. The local
    // copy makes both iterators belong to the same vector.
    std::vector<std::string> newErrors() const {
        const auto all = errors();
        return {all.begin() + long(startErrors), all.end()};
    }
    size_t startErrors = 0;
};

TEST_F(BtncontrolTest, StartUpTakesTheSetShowsTheOutsideGroupAndAnnouncesTheViewer) {
    EXPECT_THAT(viewer.messages(), ::testing::Contains("VR:ButtonClicked:ViewerStarted"));
    EXPECT_THAT(errors(), IsEmpty());
    EXPECT_EQ(api->hotspotSet().get(), set);
    EXPECT_TRUE(outsideShown());
    EXPECT_FALSE(inside->activeSelf());
    // The special button starts invisible, its object still on.
    EXPECT_TRUE(set->SPbtn->activeSelf());
    // Invisible here means a transparent icon, so activeSelf alone can't tell whether the special
    // button is seen.
    EXPECT_FLOAT_EQ(buttonOf(*set->SPbtn).iconAlpha(), 0);
}

TEST_F(BtncontrolTest, TheMasterSwitchHidesBothGroupsAcrossViewChanges) {
    EXPECT_THAT(command("BtnControl", "ALL,0"),
                ElementsAre("VR:ButtonClicked:BtnControlDone", "VR:BtnControlDone:ALL,0"));
    EXPECT_FALSE(outside->activeSelf());
    EXPECT_FALSE(set->collider->activeSelf());
    // The view changes while everything is off: neither group may appear, yet the set must
    // remember the new view.
    command("GoinToDrv");
    EXPECT_FALSE(inside->activeSelf());
    EXPECT_FALSE(outside->activeSelf());
    // Switching on again shows just the group of the current view, so the inside group appears
    // although the outside one was hidden by the switch.
    command("BtnControl", "ALL,1");
    EXPECT_TRUE(inside->activeSelf());
    EXPECT_FALSE(outside->activeSelf());
    EXPECT_FALSE(set->collider->activeSelf());
    command("GoinToOut");
    EXPECT_TRUE(outsideShown());
    EXPECT_FALSE(inside->activeSelf());
}

TEST_F(BtncontrolTest, ANameSwitchesEveryHolderOfThatNameAndTheMasterSwitchLeavesThemOff) {
    EXPECT_THAT(command("BtnControl", "DoorLF,0"),
                ElementsAre("VR:ButtonClicked:BtnControlDone", "VR:BtnControlDone:DoorLF,0"));
    EXPECT_FALSE(holders[0]->activeSelf());
    EXPECT_FALSE(holders[1]->activeSelf());
    EXPECT_TRUE(holders[2]->activeSelf());
    // The master switch works on the groups, so a holder's own flag has to survive going off and
    // on again.
    command("BtnControl", "ALL,0");
    command("BtnControl", "ALL,1");
    EXPECT_FALSE(holders[0]->activeSelf());
    command("BtnControl", "DoorLF,1");
    EXPECT_TRUE(holders[1]->activeSelf());
}

// Only an exact "1" switches on; extra pieces are ignored.
TEST_F(BtncontrolTest, AnyStateButOneSwitchesOff) {
    // "Trunk, 1" switches off because its state is " 1" with a space; "Trunk,1,0" splits into
    // Trunk, 1 and 0, and the 0 is dropped.
    for (const char* text : {"Trunk,0", "Trunk,true", "Trunk,", "Trunk, 1", "Trunk,1,0"}) {
        SCOPED_TRACE(text);
        // Switched on before each text, so an off state afterwards can only come from the command.
        holders[2]->setActive(true);
        command("BtnControl", text);
        EXPECT_EQ(holders[2]->activeSelf(), std::string(text) == "Trunk,1,0");
    }
}

TEST_F(BtncontrolTest, ACommandWithoutAStateChangesNothingAndSendsNothing) {
    for (const char* text : {"ALL", "", "DoorLF", "Nobody"}) {
        SCOPED_TRACE(text);
        const vztest::StateSnapshot state = vztest::StateSnapshot(viewer);
        EXPECT_THAT(command("BtnControl", text), IsEmpty());
        EXPECT_TRUE(state.unchanged());
    }
    EXPECT_THAT(newErrors(), ::testing::Each(::testing::StartsWith("APIControl.BtnControl: ")));
    // Each() also passes on an empty list, so the count is what proves one error line per text.
    EXPECT_EQ(newErrors().size(), 4u);
}

TEST_F(BtncontrolTest, InsideScaleWaitsForTheNextEnableAndBadListsChangeNothing) {
    SingleButton& seat = buttonOf(*holders[3]);
    for (const char* bad : {"0.1,0.5", "0.1,x,2", "", "0.1;0.5;2", "a,b,c"}) {
        SCOPED_TRACE(bad);
        // The two fields are watched so that a half-read list, such as the 0.1 in "0.1,x,2", is
        // caught if it gets stored.
        const vztest::StateSnapshot state = vztest::StateSnapshot(viewer)
                                                .watch("factor", seat.Scaletemp)
                                                .watch("limit", seat.limit);
        command("SetInsideBtnScale", bad);
        EXPECT_TRUE(state.unchanged());
    }
    command("SetInsideBtnScale", "0.1,0.5,2");
    // The factor is stored in outside buttons too, not only in those of the in-car group.
    for (vz::Object* h : holders) EXPECT_FLOAT_EQ(buttonOf(*h).Scaletemp, 0.1f);
    EXPECT_EQ(seat.object().localScale(), vz::Vec3::one());  // not at once
    command("GoinToDrv");  // the in-car group is enabled: 5 units from the camera's rest
    const float distance = (seat.object().position() - mainCamera.position()).magnitude();
    // The scale is distance times factor, held between the limits: 5 units give 0.5, exactly the
    // lower limit, 12 would give 1.2, and 20 or more stays at 2.
    EXPECT_FLOAT_EQ(seat.object().localScale().x, std::clamp(distance * 0.1f, 0.5f, 2.0f));
}

TEST_F(BtncontrolTest, OutsideScaleTakesOutsideButtonsAtOnce) {
    command("SetOutSideBtnScale", "1.2");
    for (int i : {0, 1, 2}) {
        EXPECT_EQ(buttonOf(*holders[size_t(i)]).object().localScale(),
                  (vz::Vec3{1.2f, 1.2f, 1.2f}));
    }
    // The seat button carries the InsideBtn tag and must keep its scale.
    EXPECT_EQ(buttonOf(*holders[3]).object().localScale(), vz::Vec3::one());
    for (const char* bad : {"x", "", "1,2"}) {
        SCOPED_TRACE(bad);
        const vztest::StateSnapshot state = vztest::StateSnapshot(viewer);
        command("SetOutSideBtnScale", bad);
        EXPECT_TRUE(state.unchanged());
    }
}

TEST_F(BtncontrolTest, AHolderWithoutAButtonStopsTheScaleCommandsThere) {
    vz::Object& bare = make("Bare", outside);
    make("NoButton", &bare);
    // The bare holder goes between the two DoorLF holders in BTNS only, so holders[1] now comes
    // after it. It has a child, so what is lacking is the button itself.
    set->BTNS.insert(set->BTNS.begin() + 1, &bare);
    command("SetOutSideBtnScale", "2");
    EXPECT_EQ(buttonOf(*holders[0]).object().localScale(), (vz::Vec3{2, 2, 2}));
    EXPECT_EQ(buttonOf(*holders[1]).object().localScale(), vz::Vec3::one());
    EXPECT_THAT(newErrors(), ElementsAre("APIControl.SetOutSideBtnScale: holder Bare has no "
                                         "SingleButton"));
}

// A view command and the index of the one seat button it must leave hidden, the seat the viewer
// then sits in.
struct SeatCase {
    const char* command;
    int absent;
};

class SeatButtonTest : public BtncontrolTest, public ::testing::WithParamInterface<SeatCase> {};

TEST_P(SeatButtonTest, EachSeatViewOffersTheOtherSeats) {
    const SeatCase c = GetParam();
    command(c.command);
    std::vector<bool> expected(4, true);
    // For GoinToRow2Car the index is 2, which gives true, true, false, true.
    expected[size_t(c.absent)] = false;
    EXPECT_EQ(seatsShown(), expected);
    for (vz::Text* label : labels) EXPECT_EQ(label->color, (vz::Color{1, 1, 1, 0}));
}

INSTANTIATE_TEST_SUITE_P(Views, SeatButtonTest,
                         ::testing::Values(SeatCase{"GoinToDrv", 0}, SeatCase{"GoinToRow2CarL", 1},
                                           SeatCase{"GoinToRow2Car", 2},
                                           SeatCase{"GoinToRow3Car", 3}));

TEST_F(BtncontrolTest, ASeatIndexPastTheEndShowsEverySeatButton) {
    // All off first, so that every button found on later was switched on by the call that throws.
    for (vz::Object* s : seatButtons) s->setActive(false);
    // Valid indices are 0 to 3. The buttons are shown before the index is used, so the exception
    // leaves all four on, and the next valid call hides its own as usual.
    EXPECT_THROW(set->SetSpecialBTN(4), vz::IndexOutOfRange);
    EXPECT_EQ(seatsShown(), std::vector<bool>(4, true));
    set->OnRow2R();
    EXPECT_EQ(seatsShown(), (std::vector<bool>{true, true, false, true}));
}

TEST_F(BtncontrolTest, TheSpecialButtonFadesInWhenShownAndGoesWhenHidden) {
    vz::Object& holder = *set->SPbtn;
    SingleButton& special = buttonOf(holder);
    set->SetSIbtn(true);
    // The division is cut to a whole number, and the extra frame makes sure the fade ends: 0.5 s
    // in steps of 0.02 s would give 26 frames.
    frames(int(special.smoothtime / kDt) + 1, kDt);
    EXPECT_TRUE(holder.activeSelf());
    EXPECT_FLOAT_EQ(special.iconAlpha(), 0.95f);
    set->SetSIbtn(false);
    EXPECT_FALSE(holder.activeSelf());
    set->SetSIbtn(true);
    frames(1, kDt);
    EXPECT_LT(special.iconAlpha(), 0.95f);  // from 0 again
}

}  // namespace
