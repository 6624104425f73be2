#include "platform/camera.h"

#include <gtest/gtest.h>

#include "support/core_fixture.h"

namespace {

using vztest::CoreTest;

class MainCamera : public CoreTest {};

TEST_F(MainCamera, IsTheFirstEnabledCameraOnAnActiveObject) {
    EXPECT_EQ(vz::Camera::main(engine()), nullptr);
    vz::Object& hidden = make("Hidden");
    hidden.addComponent<vz::Camera>();
    hidden.setActive(false);
    vz::Object& rig = make("Rig");
    auto& disabled = rig.addComponent<vz::Camera>();
    disabled.setEnabled(false);
    auto& second = make("Main", &rig).addComponent<vz::Camera>();
    EXPECT_EQ(vz::Camera::main(engine()), &second);

    disabled.setEnabled(true);
    EXPECT_EQ(vz::Camera::main(engine()), &disabled);
}

}  // namespace
