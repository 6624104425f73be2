#pragma once
// A scene for the hand-written camera components, on a 1000 × 500 display:
//   MainCamera  Camera, CameraBrain (cuts unless startBlend() sets a blend time)
//   ViewA       live virtual camera; ViewB, below it until startBlend() raises it
//   UI          Canvas: Background (full screen) and Button (the bottom-left 100 × 50 pixels),
//               so the pointer over the button is over the interface
//   Target      at (0, 1, 0)
//   Cam         the component under test, built by make<T>(), on the canvas UI
// Frames are 0.1 s. The pointer is one finger (touch 0) or, with mouse set, the primary button.
#include <gtest/gtest.h>

#include <functional>

#include "platform/camera.h"
#include "platform/input.h"
#include "platform/rig.h"
#include "platform/ui.h"
#include "support/core_fixture.h"

namespace vztest {

class LookRig : public CoreTest {
  protected:
    static constexpr float kFrame = 0.1f;

    LookRig() {
        engine().display().setResolution(1000, 500, true);
        input().mouseMove({500, 250});  // off the button until a test moves it
        engine().build([&] {
            vz::Object& main = make("MainCamera");
            main.addComponent<vz::Camera>();
            brain = &main.addComponent<vz::CameraBrain>();
            brain->blendTime = 0;
            make("ViewA").addComponent<vz::VirtualCamera>().priority = 10;
            viewB = &make("ViewB").addComponent<vz::VirtualCamera>();
            viewB->priority = 5;
            vz::Object& ui = make("UI");
            canvas = &ui.addComponent<vz::Canvas>();
            make("Background", &ui).addComponent<vz::Image>();
            vz::Image& button = make("Button", &ui).addComponent<vz::Image>();
            button.anchorMax = {0, 0};
            button.offsetMax = {100, 50};
            target = &make("Target");
            target->setLocalPosition({0, 1, 0});
        });
    }

    // The component on a new object "Cam" at the pose given, its fields set by setup before it
    // wakes; the one a previous call made is destroyed.
    template <typename T>
    T& makeCamera(vz::Vec3 at, vz::Vec3 euler, const std::function<void(T&)>& setup = {}) {
        T* out = nullptr;
        if (cam) engine().destroy(*cam);
        engine().build([&] {
            cam = &make("Cam");
            cam->setLocalPosition(at);
            cam->setLocalEulerAngles(euler);
            out = &cam->addComponent<T>();
            out->canvas = canvas;
            if (setup) setup(*out);
        });
        frame();
        return *out;
    }

    vz::Input& input() { return engine().input(); }
    void frame() { viewer.step(kFrame); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    // The pointer goes down at p (one frame).
    void press(vz::Vec2 p) {
        start = p;
        if (mouse) {
            input().mouseMove(p);
            input().mouseButton(0, true);
        } else {
            input().touch(0, vz::TouchPhase::Began, p);
        }
        frame();
    }
    // One frame in which the pointer moves to offset from where it went down.
    void moveTo(vz::Vec2 offset) {
        const vz::Vec2 p = start + offset;
        if (mouse)
            input().mouseMove(p);
        else
            input().touch(0, vz::TouchPhase::Moved, p);
        frame();
    }
    // n frames in each of which the pointer moves, to offset from where it went down and then
    // alternately one pixel further along x: for offsets past the clamp, n equal steps.
    void dragBy(vz::Vec2 offset, int n) {
        for (int i = 0; i < n; ++i) moveTo(offset + vz::Vec2{float(i % 2), 0});
    }
    void release() {
        if (mouse)
            input().mouseButton(0, false);
        else
            input().touch(0, vz::TouchPhase::Ended, start);
        frames(2);
    }
    // A second finger down at p, beside touch 0 (one frame).
    void secondFinger(vz::Vec2 p) {
        input().touch(1, vz::TouchPhase::Began, p);
        frame();
    }
    // Both fingers up (two frames).
    void liftFingers() {
        input().touch(0, vz::TouchPhase::Ended, start);
        input().touch(1, vz::TouchPhase::Ended, start);
        frames(2);
    }
    // ViewB takes over with a blend far longer than any test; blending from the next frame.
    void startBlend() {
        brain->blendTime = 100;
        viewB->priority = 20;
        frame();
    }

    vz::Object* cam = nullptr;
    bool mouse = false;
    vz::Vec2 start;
    vz::CameraBrain* brain = nullptr;
    vz::VirtualCamera* viewB = nullptr;
    vz::Canvas* canvas = nullptr;
    vz::Object* target = nullptr;
};

}  // namespace vztest
