// Session traces of the sample showroom's mechanics over many frames: the rear sliding door with
// its camera turn, the front door with its seat and covers, a window and a sunshade. Expected
// values come from the sample's fields and the motions' eases, not from earlier runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "e2e/session_trace.h"

namespace {

using vztest::doorCloseAtHalf;
using vztest::inExpo;
using vztest::outExpo;
using vztest::outQuad;
using vztest::Probe;
using vztest::Trace;

// The sample: door time 3 s, sliding travel (0.75, 0, 0.12); outside aim h 20 v 12, camera 2
// aim h -110 v 8; windows travel from y 0.27 to -0.13, open scale y 0.7; shades from y -0.16
// to 0.27 at 50 units of opening per second.
constexpr double kDoorTime = 3;
constexpr double kSlideX = 0.75, kSlideZ = 0.12;
constexpr double kWindowTop = 0.27, kWindowBottom = -0.13;
constexpr double kShadeLow = -0.16, kShadeHigh = 0.27;

class MechanicsTrace : public ::testing::TestWithParam<Trace> {};

TEST_P(MechanicsTrace, FollowsTheMotionOverTime) {
    vztest::expectTrace(GetParam(), "Gen2Showroom", false);
}

// Phase 1: out by -z in 0.3 T, linear; phase 2: along x in 0.7 T, out-exponential.
double rrSlideX(double t) {
    return t <= 0.3 * kDoorTime ? 0 : kSlideX * outExpo((t - 0.3 * kDoorTime) / (0.7 * kDoorTime));
}
double rrSlideZ(double t) {
    return -kSlideZ * std::min(1.0, t / (0.3 * kDoorTime));
}
double aimH(double t) {
    return 20 + (-110 - 20) * outQuad(std::min(1.0, t));
}
double aimV(double t) {
    return 12 + (8 - 12) * outQuad(std::min(1.0, t));
}

std::vector<Probe> rrDoorAt(double t) {
    return {{"DoorRR", "pos", {rrSlideX(t), 0, rrSlideZ(t)}}, {"DoorRR", "rot", {0, 0, 0}}};
}

const Trace kTraces[] = {
    {"RearSlidingDoorTurnsTheViewThenSlidesOutAndAlong",
     {{{"ControlRRDoorTranslation 1"},
       0.5,
       {{"View1", "h", {aimH(0.5)}}, {"View1", "v", {aimV(0.5)}}, rrDoorAt(0.5)[0]}},
      {{}, 0.5, {{"View1", "h", {-110}}, {"View1", "v", {8}}, rrDoorAt(1.0)[0]}},
      {{}, 0.5, {rrDoorAt(1.5)[0], {"DoorCover3", "active", {0}}}},
      // After the re-evaluation at 3 s: a sliding door does not rotate, so its cover shows.
      {{}, 2.0, {rrDoorAt(3.5)[0], rrDoorAt(3.5)[1], {"DoorCover3", "active", {1}}}}}},
    {"ASecondTurnWithinTheSecondIsRefused",
     {{{"ControlRRDoorTranslation 1"}, 0.5, {}},
      {{"ControlLRDoorTranslation 1"},
       0.5,
       {{"View1", "h", {-110}},
        {"View1", "v", {8}},
        {"DoorLR", "pos", {0, 0, kSlideZ * 0.5 / 0.9}}}},
      {{}, 0.5, {{"View1", "h", {-110}}}}}},
    {"OnlyTheExactText1TurnsTheView",
     // The integer parser still reads " 1" and "01" as 1, so both doors slide out.
     {{{"ControlLRDoorTranslation  1", "ControlRRDoorTranslation 01"},
       0.5,
       {{"View1", "h", {20}},
        {"View1", "v", {12}},
        {"DoorLR", "pos", {0, 0, kSlideZ * 0.5 / 0.9}},
        {"DoorRR", "pos", {0, 0, rrSlideZ(0.5)}}}},
      {{"ControlRRDoorTranslation x"}, 0.5, {{"View1", "h", {20}}, rrDoorAt(1.0)[0]}}}},
    // An open flap halves the left door's travel and its phases: T x 0.1 out, T x 0.2 along.
    {"LeftSlidingDoorOpensHalfWhileAFlapIsOpen",
     {{{"ControlChargeDoor 1"}, 0.5, {}},
      {{"ControlLRDoorTranslation 1"}, 0.2, {{"DoorLR", "pos", {0, 0, kSlideZ * 0.2 / 0.3}}}},
      {{}, 0.4, {{"DoorLR", "pos", {kSlideX * 0.5 * outExpo(0.3 / 0.6), 0, kSlideZ}}}},
      {{}, 0.4, {{"DoorLR", "pos", {kSlideX * 0.5, 0, kSlideZ}}}}}},
    {"OpeningAFlapReslidesAnOpenLeftDoorToHalf",
     {{{"ControlLRDoorTranslation 1"}, 3.5, {{"DoorLR", "pos", {kSlideX, 0, kSlideZ}}}},
      {{"ControlGasDoor 1"}, 1.0, {{"DoorLR", "pos", {kSlideX * 0.5, 0, kSlideZ}}}}}},
    {"RearSlidingDoorClosesAlongThenIn",
     {{{"ControlRRDoorTranslation 1"}, 3.5, {}},
      // Close: x home in 0.3 T out-exponential, then z home in 0.2 T linear.
      {{"ControlRRDoorTranslation 0"},
       0.5,
       {{"DoorRR", "pos", {kSlideX * (1 - outExpo(0.5 / 0.9)), 0, -kSlideZ}}}},
      {{}, 0.9, {{"DoorRR", "pos", {0, 0, -kSlideZ*(1 - 0.5 / 0.6)}}}},
      {{}, 0.2, {{"DoorRR", "pos", {0, 0, 0}}}}}},
    {"FrontDoorToggleMovesTheSeatAndCovers",
     {{{"DoorControl 1"},
       0.5,
       {{"DoorLF", "rot", {0, 0, 60 * outExpo(0.5 / kDoorTime)}},
        {"DriverSeat", "pos", {0.25 * outQuad(0.5), 0, 0}},
        // A door is open: every handle pops out by 0.025 in 1 s.
        {"HandleLF", "pos", {0.8, -0.05, 0.04 + 0.025 * inExpo(0.5)}},
        {"DoorCover0", "active", {0}},
        {"DoorCover1", "active", {1}},
        {"DoorCover2", "active", {0}},
        {"DoorCover3", "active", {1}}}},
      // The re-evaluation at 3 s finds the door open: its covers stay hidden.
      {{},
       3.5,
       {{"DoorLF", "rot", {0, 0, 60}},
        {"HandleRR", "pos", {0.8, -0.05, -0.065}},
        {"DoorCover0", "active", {0}},
        {"DoorCover2", "active", {0}}}},
      {{"DoorControl 1"},
       1.5,
       {{"DoorLF", "rot", {0, 0, 60 * (1 - doorCloseAtHalf())}},
        {"DriverSeat", "pos", {0, 0, 0}},
        {"HandleLF", "pos", {0.8, -0.05, 0.04}}}},
      {{}, 1.6, {{"DoorLF", "rot", {0, 0, 0}}}},
      // Any later door motion re-evaluates every cover from the doors as they are.
      {{"ControlRFDoor 0"},
       3.1,
       {{"DoorCover0", "active", {1}},
        {"DoorCover1", "active", {1}},
        {"DoorCover2", "active", {1}}}}}},
    {"FrontDoorStateCommands",
     {{{"ControlLFDoor 1"}, 4, {{"DoorLF", "rot", {0, 0, 60}}}},
      // Closing to a state takes T / 2.5; its covers show after 3 s.
      {{"ControlLFDoor 0"},
       0.6,
       {{"DoorLF", "rot", {0, 0, 60 * (1 - outExpo(0.5))}}, {"DoorCover0", "active", {0}}}},
      {{}, 2.5, {{"DoorLF", "rot", {0, 0, 0}}, {"DoorCover0", "active", {1}}}},
      // A state other than 0 and 1 moves no door, but the seat step still runs.
      {{"ControlLFDoor 5"},
       1.1,
       {{"DoorLF", "rot", {0, 0, 0}}, {"DriverSeat", "pos", {0, 0, 0}}}}}},
    {"WindowPercentages",
     {// 0 right after start-up is where the window already is.
      {{"ControlLFWindow 0"}, 0.5, {{"WindowLF", "pos", {0.5, kWindowTop, 0}}}},
      // Above 75 %: shrinks on y and travels (80 % - 20 %) of the way, over 3 s.
      {{"ControlLRWindow 80"},
       1.5,
       {{"WindowLR",
         "pos",
         {0.5, kWindowTop + (kWindowBottom - kWindowTop) * 0.6 * outQuad(0.5), 0}},
        {"WindowLR", "scale", {1, 1 - 0.3 * outQuad(0.5), 1}}}},
      {{},
       1.6,
       {{"WindowLR", "pos", {0.5, kWindowTop + (kWindowBottom - kWindowTop) * 0.6, 0}},
        {"WindowLR", "scale", {1, 0.7, 1}}}},
      // 75 %: the full proportion and the closed scale back.
      {{"ControlLRWindow 75"},
       3.1,
       {{"WindowLR", "pos", {0.5, kWindowTop + (kWindowBottom - kWindowTop) * 0.75, 0}},
        {"WindowLR", "scale", {1, 1, 1}}}},
      // Above 100 % the position is clamped; the same value again, or text, does nothing.
      {{"ControlLFWindow 150", "ControlLFWindow 150", "ControlLFWindow abc"},
       3.1,
       {{"WindowLF", "pos", {0.5, kWindowBottom, 0}}, {"WindowLF", "scale", {1, 0.7, 1}}}},
      // 150 was kept unclamped, so 100 is a new value: (100 % - 20 %) of the way.
      {{"ControlLFWindow 100"},
       3.1,
       {{"WindowLF", "pos", {0.5, kWindowTop + (kWindowBottom - kWindowTop) * 0.8, 0}}}}}},
    {"SunshadeMovesAtItsSpeed",
     {{{}, 0.1, {}},
      // 100 units at 50 per second: 2 s.
      {{"ControlRRSunShine 100"},
       1.5,
       {{"SunshadeRR", "pos", {0.5, kShadeLow + (kShadeHigh - kShadeLow) * outQuad(0.75), 0.03}}}},
      {{}, 0.6, {{"SunshadeRR", "pos", {0.5, kShadeHigh, 0.03}}}},
      // Half way back: 50 units take 1 s.
      {{"ControlRRSunShine 50"},
       0.5,
       {{"SunshadeRR",
         "pos",
         {0.5, kShadeLow + (kShadeHigh - kShadeLow) * (1 - 0.5 * outQuad(0.5)), 0.03}}}},
      {{}, 0.6, {{"SunshadeRR", "pos", {0.5, kShadeLow + (kShadeHigh - kShadeLow) * 0.5, 0.03}}}},
      // The left shade has not moved.
      {{}, 0.1, {{"SunshadeLR", "pos", {0.5, kShadeLow, -0.03}}}}}},
};

INSTANTIATE_TEST_SUITE_P(Sample, MechanicsTrace, ::testing::ValuesIn(kTraces),
                         [](const auto& info) { return info.param.name; });

}  // namespace
