#include "host/PositionSet.h"

#include <gtest/gtest.h>

#include "support/core_fixture.h"
#include "support/state_snapshot.h"

namespace {

// A label under a moved panel, pinned to a lamp under a moved car: world positions differ from
// local ones on both sides.
class PositionSetTest : public vztest::CoreTest {
  protected:
    PositionSetTest() {
        panel.setPosition({10, 0, 0});
        car.setPosition({0, 2, 0});
        lamp.setLocalPosition({1, 0, 3});
        label.setLocalPosition({5, 5, 5});
    }

    vz::Object& panel = make("Panel");
    vz::Object& label = make("Label", &panel);
    vz::Object& car = make("Car");
    vz::Object& lamp = make("Lamp", &car);
    PositionSet& pin = label.addComponent<PositionSet>();
};

void expectAt(const vz::Object& o, vz::Vec3 expected) {
    const vz::Vec3 p = o.position();
    EXPECT_NEAR(p.x, expected.x, 1e-5f);
    EXPECT_NEAR(p.y, expected.y, 1e-5f);
    EXPECT_NEAR(p.z, expected.z, 1e-5f);
}

TEST_F(PositionSetTest, TheElementFollowsTheTargetsWorldPositionEveryFrame) {
    set(pin, "target", vztest::nodeRef("Car/Lamp"));
    viewer.step(0.1f);
    expectAt(label, {1, 2, 3});
    car.setPosition({0, 4, 0});
    viewer.step(0.1f);
    expectAt(label, {1, 4, 3});
}

TEST_F(PositionSetTest, WithoutATargetTheElementStaysAndNothingFails) {
    viewer.step(0.1f);
    expectAt(label, {15, 5, 5});
    pin.target = &lamp;
    engine().destroy(lamp);  // gone at the end of the next frame
    viewer.step(0.1f);
    const vztest::StateSnapshot state(viewer);  // the element stays where the lamp left it
    EXPECT_TRUE(state.unchangedThrough(2, [&] { viewer.step(0.1f); }));
    EXPECT_TRUE(errors().empty());
}

}  // namespace
