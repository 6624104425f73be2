#pragma once
// A second-generation vehicle mechanics component on "CarPhysics" with four doors, four covers,
// a driver seat, both flaps, four window slots, four panes and two sunshades, all at rest at the
// origin. The clock runs 0.1 s frames; the fixture has stepped one frame, so start-up is done.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "mechanics/VZAPP_CarPhysicsOpeation.h"
#include "platform/engine.h"
#include "support/core_fixture.h"
#include "support/state_snapshot.h"

namespace vztest {

constexpr float kFrame = 0.1f;
constexpr float kTolerance = 1e-3f;

// An Euler angle read back in [0, 360), as a signed angle.
inline float signedAngle(float degrees) {
    return vz::deltaAngle(0, degrees);
}

inline void expectNear(vz::Vec3 actual, vz::Vec3 expected, float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void expectEuler(const vz::Object& o, vz::Vec3 expected, float tolerance = 0.01f) {
    const vz::Vec3 e = o.localEulerAngles();
    expectNear({signedAngle(e.x), signedAngle(e.y), signedAngle(e.z)}, expected, tolerance);
}

class CarPhysicsTest : public CoreTest {
  protected:
    using Physics = Vz::vzapp::VZAPP_CarPhysicsOpeation;

    CarPhysicsTest() {
        engine().build([&] {
            for (const char* name : {"DoorLF", "DoorRF", "DoorLR", "DoorRR"})
                doors.push_back(&make(name, &car));
            for (int i = 0; i < 4; ++i) {
                covers.push_back(&make("Cover" + std::to_string(i), &car));
                windows.push_back(&make("Window" + std::to_string(i), &car));
                panes.push_back(&make("Pane" + std::to_string(i), &car));
            }
            for (int i = 0; i < 2; ++i) shades.push_back(&make("Shade" + std::to_string(i), &car));
            seat.setLocalPosition(kSeatHome);
            cpo.leftCharge = &make("FuelFlap", &car);
            cpo.rightCharge = &make("ChargeFlap", &car);
            cpo.carDoors = refs(doors);
            cpo.DoorCover = refs(covers);
            cpo.driverSeat = &seat;
            cpo.DoorClose = vz::Curve::linear01();
            cpo.carDoorsMoveVector3 = kMove;
            cpo.WindowR = refs(windows);
            cpo.OldWindowMove = {kWindowUp, kWindowUp, kWindowUp, kWindowUp};
            cpo.WindowMove = {kWindowDown, kWindowDown, kWindowDown, kWindowDown};
            cpo.window = refs(panes);
            cpo.moveObjs = refs(shades);
            cpo.MovePosStart = {{0, 0, 0}, {0, 0, 0}};
            cpo.MovePosEnd = {{0, 1, 0}, {0, 2, 0}};
            cpo.MoveRotStart = {{0, 0, 0}, {0, 0, 0}};
            cpo.MoveRotEnd = {{0, 0, 40}, {0, 0, 80}};
            cpo.MoveOpenValue = {0, 0};
            cpo.MoveSpeed = {50, 50};
        });
        viewer.step(kFrame);
    }

    static Physics::Objects refs(const std::vector<vz::Object*>& objects) {
        return Physics::Objects(objects.begin(), objects.end());
    }
    void run(float seconds) { steps(int(std::lround(seconds / kFrame)), kFrame); }
    // The scene, the host calls and what the component tells of its doors and sunshades, for
    // commands that must change nothing.
    StateSnapshot snapshot() {
        return StateSnapshot(viewer)
            .watch("doors open",
                   [this] {
                       return std::vector<bool>{cpo.IsDoorOpen(0), cpo.IsDoorOpen(1),
                                                cpo.IsDoorOpen(2), cpo.IsDoorOpen(3)};
                   })
            .watch("door position", [this] { return cpo.GetDoorPosition(); })
            .watch("MoveOpenValue", cpo.MoveOpenValue);
    }
    // Runs the clock like run(), checking at every frame that state still holds.
    ::testing::AssertionResult unchangedOver(const StateSnapshot& state, float seconds) {
        return state.unchangedThrough(int(std::lround(seconds / kFrame)),
                                      [this] { viewer.step(kFrame); });
    }
    std::vector<bool> coversShown() const {
        std::vector<bool> shown;
        for (vz::Object* c : covers) shown.push_back(c->activeSelf());
        return shown;
    }

    static constexpr vz::Vec3 kSeatHome{1, 0.3f, 0.2f};
    static constexpr vz::Vec3 kMove{0.75f, 0, 0.12f};
    static constexpr vz::Vec3 kWindowUp{0, 0, 0};
    static constexpr vz::Vec3 kWindowDown{0, -0.4f, 0.1f};

    vz::Object& car = make("CarPhysics");
    Physics& cpo = car.addComponent<Physics>();
    vz::Object& seat = make("Seat", &car);
    std::vector<vz::Object*> doors, covers, windows, panes, shades;
};

}  // namespace vztest
