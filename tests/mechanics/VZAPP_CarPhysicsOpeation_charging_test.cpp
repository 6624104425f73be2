/*
 * Runs the charging and discharging commands and checks what they touch together: flap rotation,
 * left sliding door, station and cable visibility, camera pan and material glow. Visibility and
 * colours can be read straight after a call, whereas flap, door and pan need `run` first. Cables
 * are looked up under an object found by its name, and the chosen station and cables stay in `cpo`
 * between calls, so later commands in a test depend on earlier ones.
 */
#include <gtest/gtest.h>

#include "camera/VZAPP_CamRigTransitions.h"
#include "mechanics/CarPhysicsFixture.h"
#include "platform/abort.h"
#include "platform/rig.h"

namespace {

using vztest::expectEuler;

// Four different colours, so that a value written to the wrong material cannot match by chance.
constexpr vz::Color kCableLit{0, 1, 0, 1};
constexpr vz::Color kBarLit{0, 0, 1, 1};
constexpr vz::Color kDisCableLit{1, 0, 0, 1};
constexpr vz::Color kDisBarLit{1, 1, 0, 1};
constexpr float kSidePan = 80;

class ChargingTest : public vztest::CarPhysicsTest {
  protected:
    ChargingTest() {
        cpo.chargeRoateVector3 = {0, 60, 0};  // opens about y: its z stays 0
        cpo.leftchargeRoateVector3 = {0, -60, 0};
        cpo.ChargelineMat = &cable;
        cpo.ChargeBarMat = &bar;
        cpo.DisCharginglineMat = &disCable;
        cpo.DisChargingBarMat = &disBar;
        cpo.ChargelineMatColor = kCableLit;
        cpo.ChargeBarMatColor = kBarLit;
        cpo.DisCharginglineMatColor = kDisCableLit;
        cpo.DisChargingBarMatColor = kDisBarLit;
        cpo.ChargingStation = refs(stations);
        // A zero-based slot, so the charging commands show the second station.
        // `SetChargingStationLevl` counts from one instead and takes 0 for none.
        cpo.ChargingLevel = 1;
        side.pan.value = kSidePan;
        transitions.virtualCameras = {&outside, &side};
        for (vz::Object* s : stations) s->setActive(false);
    }
    // Dereferences the slot on each call, so it must not be used once `rightCharge` is null.
    vz::Object& chargeFlap() const { return *cpo.rightCharge; }
    std::vector<bool> stationsShown() const {
        std::vector<bool> shown;
        for (vz::Object* s : stations) shown.push_back(s->activeSelf());
        return shown;
    }

    vz::Material cable{"Cable"}, bar{"Bar"}, disCable{"DisCable"}, disBar{"DisBar"};
    vz::Object& lines = make("Chargelines");
    // Child order matters: the first line under `Chargelines` becomes the charging cable, the
    // second the discharging one.
    vz::Object& lineA = make("LineA", &lines);
    vz::Object& lineB = make("LineB", &lines);
    std::vector<vz::Object*> stations{&make("Station0", &car), &make("Station1", &car)};
    vz::Object& rig = make("Rig");
    vz::VirtualCamera& outside = make("Outside", &rig).addComponent<vz::VirtualCamera>();
    vz::VirtualCamera& side = make("Side", &rig).addComponent<vz::VirtualCamera>();
    Vz::vzapp::VZAPP_CamRigTransitions& transitions =
        make("Transitions", &rig).addComponent<Vz::vzapp::VZAPP_CamRigTransitions>();
};

TEST_F(ChargingTest, ChargingStatesDriveFlapStationViewAndGlow) {
    struct Case {
        bool b, isOpen;
        float flapY;
        bool stationShown;
        float pan;
        vz::Color cable, bar;
    };
    const vz::Color black = vz::Color::black();
    // Flap, station and pan follow `b`, while the glow also needs `isOpen`: the third row opens
    // and shows everything but stays black.
    for (const Case& c : {Case{true, true, 60, true, kSidePan, kCableLit, kBarLit},
                          Case{false, false, 0, false, 0, black, black},
                          Case{true, false, 60, true, kSidePan, black, black}}) {
        SCOPED_TRACE(testing::Message() << c.b << c.isOpen);
        // Reset for each row, so a pan of 80 has to come from this command and the closing row
        // shows that it leaves the pan alone.
        outside.pan.value = 0;
        cpo.SetChargingline(c.b, c.isOpen);
        run(3.1f);
        EXPECT_NEAR(vztest::signedAngle(chargeFlap().localEulerAngles().y), c.flapY, 0.01f);
        EXPECT_EQ(stationsShown(), (std::vector<bool>{false, c.stationShown}));
        EXPECT_NEAR(outside.pan.value, c.pan, 0.01f);
        EXPECT_EQ(cable.getColor("_Emission"), c.cable);
        // The bar glows through a property spelled `_Emmision1`, unlike the cable's; the name has
        // to match the component's letter for letter.
        EXPECT_EQ(bar.getColor("_Emmision1"), c.bar);
    }
    EXPECT_TRUE(errors().empty());
}

// Closing is started only from a z angle of 0. A flap opened to z 50 fails that test, which is why
// the fixture's flaps open about y.
TEST_F(ChargingTest, AFlapTurnedAboutZIsLeftAlone) {
    cpo.chargeRoateVector3 = {0, 0, 50};
    cpo.SetChargingline(true, true);
    run(3.1f);
    expectEuler(chargeFlap(), {0, 0, 50});
    cpo.SetChargingline(false, false);  // not at z 0: no close
    run(3.1f);
    expectEuler(chargeFlap(), {0, 0, 50});
}

// The fuel flap stands in with its own `leftchargeRoateVector3`, hence -60 and not 60.
TEST_F(ChargingTest, WithoutAChargePortTheFuelFlapMoves) {
    vz::Object& fuel = *cpo.leftCharge;
    cpo.rightCharge = nullptr;
    cpo.SetDisChargingline(true, true);
    run(3.1f);
    expectEuler(fuel, {0, -60, 0});
}

TEST_F(ChargingTest, ConnectingOnSvaBacksTheOpenLeftSlidingDoorOff) {
    cpo.cartype = Vz::vzapp::CARTYPE::SVA;
    cpo.OnClickOpenOrCloseCarDoorTranslation(3, 1);
    run(3.1f);
    cpo.SetChargingline(true, false);
    run(1);
    // The door gives back half its travel along x but keeps its outward offset in z.
    vztest::expectNear(doors[2]->localPosition(), {kMove.x / 2, 0, kMove.z});
}

TEST_F(ChargingTest, DischargingShowsTheCableFoundUnderChargelines) {
    cpo.SetDisChargingline(true, true);
    EXPECT_TRUE(lineB.activeSelf());
    EXPECT_EQ(disCable.getColor("_Emission"), kDisCableLit);
    EXPECT_EQ(disBar.getColor("_Emmision1"), kDisBarLit);
    EXPECT_EQ(stationsShown(), (std::vector<bool>{false, false}));
    cpo.SetDisChargingline(false, true);
    EXPECT_FALSE(lineB.activeSelf());
    EXPECT_TRUE(lineA.activeSelf());  // the charging cable is not shown or hidden
    // The lookup fills both cable references, even when a discharging command triggered it.
    EXPECT_EQ(cpo.Chargeline.get(), &lineA);
}

TEST_F(ChargingTest, MissingChargelinesAbortsBeforeAnythingMoves) {
    // Renaming the parent makes the lookup by name fail. It has to fail before stations or colours
    // change, or a half-applied state would remain.
    lines.setName("Elsewhere");
    EXPECT_THROW(cpo.SetChargingline(true, true), vz::MissingReference);
    EXPECT_EQ(stationsShown(), (std::vector<bool>{false, false}));
    EXPECT_EQ(cable.getColor("_Emission"), vz::Color::clear());
    // Cables given by the scene need no lookup.
    cpo.Chargeline = &lineA;
    cpo.DisChargingline = &lineB;
    cpo.SetChargingline(true, true);
    EXPECT_EQ(cable.getColor("_Emission"), kCableLit);
}

TEST_F(ChargingTest, StationChoiceReplacesTheCableAndZeroHidesAll) {
    cpo.SetChargingStationLevl(1);
    EXPECT_EQ(stationsShown(), (std::vector<bool>{true, false}));
    // The chosen station object takes the charging cable's place.
    EXPECT_EQ(cpo.Chargeline.get(), stations[0]);
    cpo.SetChargingStationLevl(0);
    EXPECT_EQ(stationsShown(), (std::vector<bool>{false, false}));
    cpo.SetChargingline(true, true);  // the earlier choice is kept
    EXPECT_EQ(stationsShown(), (std::vector<bool>{true, false}));
}

TEST_F(ChargingTest, StationBeyondTheArrayKeepsTheSelection) {
    // Level 3 means slot 2, past the two stations. The exception comes before the level is stored,
    // so slot 1 stays selected.
    EXPECT_THROW(cpo.SetChargingStationLevl(3), vz::IndexOutOfRange);
    EXPECT_EQ(cpo.ChargingLevel, 1);
    cpo.SetChargingStation(true);
    EXPECT_EQ(stationsShown(), (std::vector<bool>{false, true}));
}

TEST_F(ChargingTest, SpeedSetsTheCableTimescale) {
    cpo.SetCharginglineSpeed(2.5f);
    EXPECT_FLOAT_EQ(cable.getFloat("_Timescale"), 2.5f);
}

}  // namespace
