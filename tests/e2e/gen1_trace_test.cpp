// Session traces of the first-generation showroom: the commands of its command surface over many
// frames, with the messages and error lines each stage writes. Expected values come from the
// sample's fields and the motions' eases.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/session_trace.h"

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;
using vztest::outQuad;
using vztest::Probe;
using vztest::Trace;

// The sample: outside aim h 20 v 12; tailgate opens to z 80 in 5 s, struts to scale y 1.6 and
// z -55; the rear screen deploys to y -0.16 and z 90 in 2 s, linear; the front seat base stands
// at x -0.1, the third-row back folds to z 80, the second row slides from x 0.75 to 0.9.
constexpr double kAimH = 20, kAimV = 12;
constexpr double kDoorTime = 3;
constexpr double kTailgate = 80;
constexpr double kSeatX = -0.1, kSeatTravel = 0.27;
constexpr double kRow2Home = 0.75, kRow2Out = 0.9;

// V1Goto: both aim axes in 1 s, default ease.
double aimTo(double from, double to, double t) {
    return from + (to - from) * outQuad(t);
}

// Local Euler z, as the trace prints it: within [0, 360).
Probe rot(const char* target, double z) {
    return {target, "rot", {0, 0, z < 0 ? z + 360 : z}};
}

Probe seatBase(double x) {
    return {"PassengerSeat", "pos", {x, 0.45, -0.42}};
}

Probe active(const char* target, bool on) {
    return {target, "active", {on ? 1.0 : 0.0}};
}

// Components start in the frame after the scene opens, after the host commands of that frame:
// each trace gives them that frame first.
Trace settled(std::string name, std::vector<vztest::Stage> stages) {
    stages.insert(stages.begin(), {{}, 0.1, {}});
    return {std::move(name), std::move(stages)};
}

// The surface's start-up runs to its end: "ViewerStarted", then the intro lowers "View0" and
// blends to "View1"; the hotspot buttons hide while the camera moves and come back at rest.
TEST(Gen1Session, StartUpAnnouncesTheViewerAndRunsTheIntro) {
    const std::vector<std::string> lines = vztest::runSession(
        std::string("load ") + VZ_SOURCE_DIR +
        "/assets/samples/vehicle.gltf Gen1Showroom\nstep 1\ndump View0\ndump "
        "HandleLFButtonIcon\nstep 2\ndump HandleLFButtonIcon\ndump InsideButtons\n");
    EXPECT_THAT(lines, Contains("[1] host: VR:ButtonClicked:ViewerStarted"));
    EXPECT_THAT(lines, Contains("[1] host: SceneLoader:loaded:Gen1Showroom"));
    EXPECT_THAT(lines, Not(Contains(HasSubstr("error"))));
    EXPECT_THAT(lines, Contains(HasSubstr("aim h=-30 v=15 dist=10 fov=40 prio=8 live=1")));
    EXPECT_THAT(lines, Contains("[61] image color=1,1,1,0 sprite=Linenormal"));   // blending
    EXPECT_THAT(lines, Contains("[181] image color=1,1,1,1 sprite=Linenormal"));  // at rest
    EXPECT_THAT(lines, Contains(HasSubstr("node Hotspots/InsideButtons active=0")));
}

class Gen1Trace : public ::testing::TestWithParam<Trace> {};

TEST_P(Gen1Trace, FollowsTheCommandsOverTime) {
    vztest::expectTrace(GetParam(), "Gen1Showroom", true);
}

const Trace kTraces[] = {
    // "1" turns the view to the driver's door first; the door swings open in 3 s and the
    // driver seat slides back; the foot step follows the doors. The handle button slides the
    // left-front handle out over its half-second move. Covers of an open door hide at once.
    settled("DoorControlTurnsTheViewOpensTheDoorAndTheFootStepFollows",
            {
                {{"DoorControl 1"},
                 0.5,
                 {{"View1", "h", {aimTo(kAimH, 130, 0.5)}},
                  {"View1", "v", {aimTo(kAimV, 8, 0.5)}},
                  rot("DoorLF", 60 * vztest::outExpo(0.5 / kDoorTime)),
                  {"DriverSeat", "pos", {0.25 * outQuad(0.5), 0, 0}},
                  {"FootStep", "pos", {0.65, 0.26, 0.99}},
                  {"HandleLF", "pos", {0.8, -0.05, 0.065}},
                  active("DoorCover0", false),
                  active("DoorCover1", true),
                  active("DoorCover2", false)}},
                {{},
                 3.5,
                 {{"View1", "h", {130}},
                  {"View1", "v", {8}},
                  rot("DoorLF", 60),
                  {"FootStep", "pos", {0.65, 0.24, 1.08}},
                  active("DoorCover0", false)}},
                // Closing along the door curve; the seat goes home, the foot step back in 1 s.
                {{"DoorControl 1"},
                 1.5,
                 {rot("DoorLF", 60 * (1 - vztest::doorCloseAtHalf())),
                  {"DriverSeat", "pos", {0, 0, 0}},
                  {"FootStep", "pos", {0.65, 0.28, 0.9}},
                  {"View1", "h", {130}}}},
                {{}, 1.6, {rot("DoorLF", 0)}},
            }),
    // The seat view closes the doors and the tailgate and sets the in-car flag; the switch from
    // the outside view fades (1.25 s) while the rig blends (2 s), the hotspot set shows the
    // in-car group with the seat buttons other than the driver's, and the done reports follow
    // the blend. Back outside, the outside group and its collider return.
    settled("GoinToDrvClosesDoorsAndTailgateThenSwitchesTheHotspots",
            {
                {{"TrunkControl", "DoorControl 3"},
                 2.0,
                 {rot("Tailgate", outQuad(0.4) * kTailgate),
                  {"StrutL", "scale", {1, 1 + 0.6 * outQuad(0.4), 1}},
                  {"View1", "h", {90}},
                  {"View1", "v", {8}},
                  active("DoorCover2", false)}},
                // The closing tween takes its start in its first frame, after the opening one
                // has moved on in that frame.
                {{"GoinToDrv", "GetCamState"},
                 2.5,
                 {rot("Tailgate", outQuad(0.42) * (1 - outQuad(0.5)) * kTailgate),
                  {"View2incar", "live", {1}},
                  {"View1", "live", {0}},
                  {"Mask", "color", {0, 0, 0, 0}},
                  active("InsideButtons", true),
                  active("OutsideButtons", false),
                  active("HotspotCollider", false),
                  active("SeatButtonDrv", false),
                  active("SeatButtonRow2L", true)},
                 {"host: VR:ButtonClicked:Inside", "host: VR:CamState:Inside",
                  "host: VR:ButtonClicked:DrvCamDone", "host: VR:CamDone:DrvCamDone"}},
                {{}, 2.6, {rot("Tailgate", 0), {"StrutL", "scale", {1, 1, 1}}, rot("DoorLR", 0)}},
                {{"GoinToOut", "GetCamState"},
                 2.5,
                 {{"View1", "live", {1}},
                  active("OutsideButtons", true),
                  active("HotspotCollider", true),
                  active("InsideButtons", false)},
                 {"host: VR:ButtonClicked:Outside", "host: VR:CamState:Outside",
                  "host: VR:ButtonClicked:OutsideCamDone", "host: VR:CamDone:OutsideCamDone"}},
            }),
    // The line shows and its icon changes, its hotspot button remembers the icon, the label
    // changes, the report goes out, the tailgate opens with the line (5 s) and the view turns to
    // it (1 s); the next toggle undoes it.
    settled("LineToggleShowsTheLineReportsAndOpensTheTailgate",
            {
                {{"SetLineState top"},
                 1.0,
                 {active("TopLine", true),
                  {"LineIcon", "sprite", {}, "Lineon"},
                  {"LineLabel", "sprite", {}, "LineoffText"},
                  rot("Tailgate", outQuad(0.2) * kTailgate),
                  {"View1", "h", {-135}},
                  {"View1", "v", {15}}},
                 {"host: VR:ButtonClicked:top_ex_top_Line_open"}},
                {{"SetLineState top"},
                 0.1,
                 {active("TopLine", false),
                  {"LineIcon", "sprite", {}, "Linenormal"},
                  {"LineLabel", "sprite", {}, "LineOnText"}},
                 {"host: VR:ButtonClicked:top_ex_top_Line_close"}},
            }),
    // Each trim shows its own objects; the Ace panel of the rear space only while the rear
    // screen is away from its stowed place; an unknown trim changes nothing.
    settled("TrimsAndTheirRearSpacePanel",
            {
                {{"ChangeCarType Lux"},
                 0.1,
                 {active("TrimLux", true), active("TrimAce", false), active("TrimEco", false),
                  active("ktb_in_rear_spaceinteract", false)}},
                {{"ChangeCarType Eco"},
                 0.1,
                 {active("TrimEco", true), active("TrimLux", false), active("TrimAce", false)}},
                {{"ChangeCarType Ace", "ChangeCarType lux"},
                 0.1,
                 {active("TrimAce", true), active("TrimLux", false),
                  active("ktb_in_rear_spaceinteract", false)}},
                {{"Rear_HMI"},
                 0.5,
                 {{"RearScreen", "pos", {0, -0.16 * 0.25, 0}},
                  rot("RearScreen", 90 * 0.25),
                  {"RearScreenPivot", "pos", {0, -0.04 * 0.25, 0}}}},
                // The screen of the new trim shows paint colour 3; 2 s after Rear_HMI the
                // deployed screen's special button is shown.
                {{"ChangeCarType Ace", "ConfigureSwitch ex_color_3_Aster"},
                 2.0,
                 {active("ktb_in_rear_spaceinteract", true),
                  {"RearScreen", "pos", {0, -0.16, 0}},
                  active("SpecialButton", true)},
                 {"host: VR:ButtonClicked:ConfigureSwitchDone",
                  "host: VR:ConfigureSwitchDone:ex_color_3_Aster"}},
            }),
    // Laying down: the base back 0.27 (0-4 s), the backrest to -13 (4-8 s), the leg rest up
    // 90 (8-12 s) with its foot rests to 50 (8-14 s), the second-row backs to 20 (0-3 s).
    // Restoring: leg rest (0-4 s) and foot rests (0-2 s), base (4-8 s), backrest (8-12 s),
    // second-row backs (0-3 s).
    settled("FrontSeatsLayDownAndComeBack",
            {
                {{"DoFrontSeats"},
                 2.0,
                 {seatBase(kSeatX + kSeatTravel * outQuad(0.5)), rot("PassengerSeatBack", 0),
                  rot("Row2SeatLBack", 20 * outQuad(2.0 / 3)),
                  rot("Row2SeatRBack", 20 * outQuad(2.0 / 3))}},
                {{},
                 4.0,
                 {seatBase(kSeatX + kSeatTravel), rot("PassengerSeatBack", -13 * outQuad(0.5)),
                  rot("LegRest", 0)}},
                {{},
                 4.0,
                 {rot("PassengerSeatBack", -13), rot("LegRest", 90 * outQuad(0.5)),
                  rot("FootRestInner", 50 * outQuad(2.0 / 6)),
                  rot("FootRestOuter", 50 * outQuad(2.0 / 6))}},
                {{}, 4.1, {rot("LegRest", 90), rot("FootRestInner", 50), rot("Row2SeatLBack", 20)}},
                // The base goes back by 0.27 from where it stands when the command runs.
                {{"DoFrontSeats"},
                 1.0,
                 {rot("LegRest", 90 * (1 - outQuad(0.25))),
                  rot("FootRestOuter", 50 * (1 - outQuad(0.5))),
                  rot("Row2SeatRBack", 20 * (1 - outQuad(1.0 / 3)))}},
                {{},
                 5.0,
                 {seatBase(kSeatX + kSeatTravel * (1 - outQuad(0.5))),
                  rot("PassengerSeatBack", -13), rot("LegRest", 0), rot("FootRestInner", 0)}},
                {{}, 6.1, {seatBase(kSeatX), rot("PassengerSeatBack", 0), rot("Row2SeatLBack", 0)}},
            }),
    // With the third row folded, laying the front seats down raises its back by 20 (3 s); the
    // third-row toggle then brings it up from there (4 s).
    settled("ThirdRowFoldsAndGivesWayToTheFrontSeats",
            {
                {{"DoRearSeat"}, 2.0, {rot("RearBenchBack", 80 * outQuad(0.5))}},
                {{}, 2.1, {rot("RearBenchBack", 80)}},
                {{"DoFrontSeats"}, 1.5, {rot("RearBenchBack", 80 - 20 * outQuad(0.5))}},
                {{}, 1.6, {rot("RearBenchBack", 60)}},
                {{"DoRearSeat"}, 2.0, {rot("RearBenchBack", 60 * (1 - outQuad(0.5)))}},
            }),
    // State machines: the leg holder turns out in 3 s and the second row slides with it in
    // 3.5 s (a toggle within 3.5 s is dropped); the table slides out in 1.5 s; the roof window
    // opens in 2 s with its overlay hidden, and the view turns up to it.
    settled(
        "AnimatorPartsFollowTheirStateMachines",
        {
            {{"LegHolder"},
             1.5,
             {{"Row2", "pos", {kRow2Home + (kRow2Out - kRow2Home) * outQuad(1.5 / 3.5), 0.45, 0}},
              rot("LegHolder", 40)}},
            {{"LegHolder"}, 2.1, {{"Row2", "pos", {kRow2Out, 0.45, 0}}, rot("LegHolder", 80)}},
            {{"LegHolder", "SmallDesk", "RVBTopWindow"},
             0.5,
             {{"SmallTable", "pos", {0.45, 0.72, -0.8 + 0.25 / 3}},
              {"RoofWindow", "pos", {-0.25 + 0.45 * 0.25, 0.035 + 0.025 * 0.25, 0}},
              active("RoofCoverOverlay", false),
              {"View1", "h", {aimTo(kAimH, 90, 0.5)}},
              {"View1", "v", {aimTo(kAimV, 38, 0.5)}}}},
            // Only the exact text "true" opens the table: this closes it.
            {{"Setdeskstate True"},
             3.1,
             {{"Row2", "pos", {kRow2Home, 0.45, 0}},
              rot("LegHolder", 0),
              {"SmallTable", "pos", {0.45, 0.72, -0.8}},
              {"RoofWindow", "pos", {0.2, 0.06, 0}}}},
        }),
};

INSTANTIATE_TEST_SUITE_P(Sample, Gen1Trace, ::testing::ValuesIn(kTraces),
                         [](const auto& info) { return info.param.name; });

}  // namespace
