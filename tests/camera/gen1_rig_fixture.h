#pragma once
// A first-generation scene around the view rig: the four seat views beside the intro and outside
// views, the view controller and the zoom on the rig, and the command surface on the object
// tagged "APIcontrol" with mechanics that have a tailgate to close. The surface finds the
// controller on the main camera's parent, as scenes leave CMC unset.
#include <string>
#include <vector>

#include "camera/CamRigController.h"
#include "camera/CameraZoom.h"
#include "camera/view_rig_fixture.h"
#include "host/APIControl.h"
#include "mechanics/CarPhysicsOpeation.h"

namespace vztest {

class Gen1RigTest : public ViewRigTest {
  public:
    static constexpr float kDt = 0.05f;

  protected:
    Gen1RigTest() {
        view1.follow = &make("LookTarget");
        view1.distance = 40;
        view1.object().setLocalPosition({-6.5f, 1.8f, 4.5f});
        float x = 0;
        for (vz::VirtualCamera* seat : seats) seat->object().setLocalPosition({x += 0.5f, 1, 0});
        // Statics outlive scenes: start from the other values.
        CamRigController::isInner = true;
        CamRigController::cameraPosState = CameraPosState::InCar;
    }

    // Inside a build, so that creation sees the fields and every component beside it.
    void create(bool tagged = true) {
        engine().build([&] {
            controller = &rig.addComponent<CamRigController>();
            zoom = &rig.addComponent<CameraZoom>();
            set(*controller, "Mask", nodeRef("UI/Mask"));
            vz::Value::Array views;
            for (const char* name :
                 {"View0", "View1", "View2incar", "View3incarR", "View4incar", "View3incarL"})
                views.push_back(nodeRef(std::string("CameraRig/") + name));
            set(*controller, "camerasVirtuals", views);
            set(*controller, "brain", nodeRef("CameraRig/MainCamera"));
            vz::Object& car = make("CarPhysics");
            cpo = &car.addComponent<CarPhysicsOpeation>();
            cpo->trunkLid = &make("TrunkLid", &car);
            vz::Object& surface = make("APIControl");
            if (tagged) surface.setTag("APIcontrol");
            api = &surface.addComponent<APIControl>();
            api->CPO = cpo;
            api->CZ = zoom;
            addToScene();
        });
    }
    // More of the scene, built with the rest before anything wakes.
    virtual void addToScene() {}

    // Sends one command, runs one frame and returns the messages it caused.
    std::vector<std::string> command(const std::string& op, const std::string& text = "") {
        const size_t before = viewer.messages().size();
        viewer.send("APIControl", op, text);
        frames(1, kDt);
        const auto m = viewer.messages();
        return {m.begin() + long(before), m.end()};
    }
    // Long enough for any blend to end.
    void settle() { frames(int(brain.blendTime / kDt) + 2, kDt); }
    // The outside view is live and settled, as after the intro.
    void settleOutside() {
        view0.priority = 8;
        view1.raiseToTop();
        settle();
        ASSERT_EQ(brain.liveCamera(), &view1);
    }
    vz::VirtualCamera& viewOf(CameraView v) { return *controller->camerasVirtuals[size_t(v)]; }
    float maskAlpha() const { return mask.color.a; }

    vz::VirtualCamera& driver = vcam("View2incar", 10, 90, 0);
    vz::VirtualCamera& row2Right = vcam("View3incarR", 10, 90, 0);
    vz::VirtualCamera& row3 = vcam("View4incar", 10, 90, 0);
    vz::VirtualCamera& row2Left = vcam("View3incarL", 10, 90, 0);
    vz::VirtualCamera* seats[4] = {&driver, &row2Right, &row3, &row2Left};

    CamRigController* controller = nullptr;
    CameraZoom* zoom = nullptr;
    CarPhysicsOpeation* cpo = nullptr;
    APIControl* api = nullptr;
};

}  // namespace vztest
