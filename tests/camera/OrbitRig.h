#pragma once
// A view rig for the orbit and zoom tests:
//   CameraRig       view controller stand-in, CameraZoom, the drag input T
//     MainCamera    Camera, CameraBrain (cuts unless a test sets a blend time)
//     View1         outside view: framing distance 40 around Target
//     View2incar    inside view at (0, 1, 0), looking along +z
//   Target
// View1 is live after the first frame. Input is fed through engine().input().
#include <gtest/gtest.h>

#include "camera/CameraViewController.h"
#include "camera/CameraZoom.h"
#include "camera/CineRotate.h"
#include "platform/camera.h"
#include "platform/registry.h"
#include "platform/rig.h"
#include "support/core_fixture.h"

namespace vztest {

// Reports inside whenever the outside view is not live, as the view controllers do.
class FakeViewController : public vz::Component, public CameraViewController {
    VZ_COMPONENT(FakeViewController)
  public:
    bool isinside() const override { return !brain->isLive(*outside); }
    vz::Ref<vz::CameraBrain> brain;
    vz::Ref<vz::VirtualCamera> outside;
};

// Registered on first use, once for every test file that includes this.
inline const vz::TypeInfo& FakeViewController::staticType() {
    static const vz::TypeInfo& info = vz::Registry::instance().add<FakeViewController>(
        "TestViewController", [](vz::TypeBuilder<FakeViewController>&) {});
    return info;
}

template <typename Drag = CineRotate>
class OrbitRig : public CoreTest {
  protected:
    static constexpr float kFrame = 1.0f / 60;

    OrbitRig() {
        engine().build([&] {
            vz::Object& target = make("Target");
            vz::Object& main = make("MainCamera", &rig);
            main.addComponent<vz::Camera>();
            brain = &main.addComponent<vz::CameraBrain>();
            brain->blendTime = 0;
            view1 = &virtualCamera("View1");
            view1->follow = &target;
            view1->distance = 40;
            view2 = &virtualCamera("View2incar");
            view2->object().setLocalPosition({0, 1, 0});
            view2->pan.value = 0;
            view2->tilt.value = 0;
            view2->priority = 0;
            controller = &rig.addComponent<FakeViewController>();
            controller->brain = brain;
            controller->outside = view1;
            zoom = &rig.addComponent<CameraZoom>();
            drag = &rig.addComponent<Drag>();
        });
        frame();
    }
    vz::VirtualCamera& virtualCamera(const std::string& name) {
        return make(name, &rig).addComponent<vz::VirtualCamera>();
    }
    vz::Input& input() { return engine().input(); }
    void frame() { viewer.step(kFrame); }
    void seconds(float s) { steps(int(s / kFrame + 0.5f), kFrame); }
    // What the view controller does when a view becomes live.
    void goOutside() {
        zoom->Init(*view1, false, view1->object().localPosition());
        zoom->Reset();
    }
    void goInside() {
        view2->priority = 20;
        frame();
        zoom->Init(*view2, true, view2->object().localPosition());
        zoom->Reset();
    }

    vz::Object& rig = make("CameraRig");
    vz::CameraBrain* brain = nullptr;
    vz::VirtualCamera* view1 = nullptr;
    vz::VirtualCamera* view2 = nullptr;
    FakeViewController* controller = nullptr;
    CameraZoom* zoom = nullptr;
    Drag* drag = nullptr;
};

}  // namespace vztest
