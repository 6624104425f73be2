#pragma once
// A small view rig built in code: a main camera with its brain, the intro and outside views,
// two cameras that only lend their aims, a fade mask, and a drag fed straight into the aims.
#include <string>
#include <string_view>
#include <vector>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/rig.h"
#include "platform/ui.h"
#include "support/core_fixture.h"

namespace vztest {

class ViewRigTest : public CoreTest {
  protected:
    ViewRigTest() {
        mainCamera.addComponent<vz::Camera>();
        brain.blendTime = 1;
        brain.blendCurve = vz::Curve::linear01();
        mask.color = vz::Color::clear();
        engine().rig().addAxisInput(dragOwner, [this](std::string_view axis) {
            if (axis == "Mouse X") return dragX;
            if (axis == "Mouse Y") return dragY;
            return 0.0f;
        });
    }

    vz::VirtualCamera& vcam(std::string name, int priority, float pan, float tilt) {
        auto& c = make(std::move(name), &rig).addComponent<vz::VirtualCamera>();
        c.priority = priority;
        c.pan.value = pan;
        c.tilt.value = tilt;
        return c;
    }
    void frames(int count, float dt = 0.1f) { steps(count, dt); }
    // The log lines of one level written since the first `from` lines.
    std::vector<std::string> lines(vz::LogLevel level, size_t from = 0) const {
        std::vector<std::string> out;
        const auto& all = viewer.logLines();
        for (size_t i = from; i < all.size(); ++i)
            if (all[i].level == level) out.push_back(all[i].text);
        return out;
    }

    vz::Object& rig = make("CameraRig");
    vz::Object& mainCamera = make("MainCamera", &rig);
    vz::CameraBrain& brain = mainCamera.addComponent<vz::CameraBrain>();
    vz::VirtualCamera& view0 = vcam("View0", 11, -30, 15);
    vz::VirtualCamera& view1 = vcam("View1", 10, 20, 12);
    vz::VirtualCamera& side1 = vcam("TransitionCam1", 0, 110, 8);
    vz::VirtualCamera& side2 = vcam("TransitionCam2", 0, -110, 4);
    vz::Object& ui = make("UI");
    vz::Image& mask = make("Mask", &ui).addComponent<vz::Image>();

    vz::Lifetime dragOwner;
    float dragX = 0;  // input of the "Mouse X" and "Mouse Y" axes, every frame while set
    float dragY = 0;
};

}  // namespace vztest
