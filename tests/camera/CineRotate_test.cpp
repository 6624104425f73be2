#include "camera/CineRotate.h"

#include <gtest/gtest.h>

#include "camera/CameraBase.h"
#include "camera/OrbitRig.h"
#include "camera/vzapp/CineRotate.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace {

using vz::TouchPhase;

// A drag of 100 pixels to the right, by fingers or by the mouse.
struct Gesture {
    const char* name;
    int fingers;      // 0: the mouse
    int mouseButton;  // held while the mouse moves; -1 for none
    float turn;       // of the outside view's horizontal aim, degrees
};

// "Mouse X" reads 100 × 0.1, which turns the aim by 10 × 300 / 60 degrees.
constexpr Gesture kGestures[] = {
    {"OneFinger", 1, -1, 50}, {"TwoFingers", 2, -1, 0},   {"HeldPrimary", 0, 0, 50},
    {"NoButton", 0, -1, 0},   {"HeldSecondary", 0, 1, 0},
};

template <typename Drag>
class CineRotateTest : public vztest::OrbitRig<Drag> {
  protected:
    void press(const Gesture& g) {
        vz::Input& in = this->input();
        for (int i = 0; i < g.fingers; ++i) in.touch(i, TouchPhase::Began, at(i, 0));
        if (g.fingers == 0) in.mouseMove(at(0, 0));
        if (g.mouseButton >= 0) in.mouseButton(g.mouseButton, true);
    }
    void drag(const Gesture& g) {
        vz::Input& in = this->input();
        for (int i = 0; i < g.fingers; ++i) in.touch(i, TouchPhase::Moved, at(i, 100));
        if (g.fingers == 0) in.mouseMove(at(0, 100));
    }
    void release(const Gesture& g) {
        vz::Input& in = this->input();
        for (int i = 0; i < g.fingers; ++i) in.touch(i, TouchPhase::Ended, at(i, 100));
        if (g.mouseButton >= 0) in.mouseButton(g.mouseButton, false);
        this->frame();
        this->frame();
    }
    static vz::Vec2 at(int finger, float moved) { return {100 + 300.0f * finger + moved, 100}; }
};

using Generations = ::testing::Types<CineRotate, Vz::vzapp::CineRotate>;
TYPED_TEST_SUITE(CineRotateTest, Generations);

TYPED_TEST(CineRotateTest, OnlyASingleFingerOrTheHeldPrimaryButtonTurnsTheView) {
    for (const Gesture& g : kGestures) {
        SCOPED_TRACE(g.name);
        this->press(g);
        this->frame();
        const float before = this->view1->pan.value;
        this->drag(g);
        this->frame();
        EXPECT_FLOAT_EQ(this->view1->pan.value - before, g.turn);
        EXPECT_FLOAT_EQ(this->view1->tilt.value, 0);
        this->release(g);
    }
}

// The interface test of the CameraBase beside it: a button on a panel (two elements) stops the
// drag, the panel's bare backdrop (one) does not, as for the look-around cameras.
TYPED_TEST(CineRotateTest, ADragOverTheInterfaceTurnsNothing) {
    this->engine().display().setResolution(1000, 500, true);
    vz::Object& ui = this->make("UI");
    auto& canvas = ui.template addComponent<vz::Canvas>();
    auto& backdrop = this->make("Panel", &ui).template addComponent<vz::Image>();
    backdrop.anchorMax = {0.5f, 1};
    auto& button = this->make("Button", &backdrop.object()).template addComponent<vz::Image>();
    button.anchorMax = {0.25f, 1};
    this->rig.template addComponent<CameraBase>().canvas = &canvas;
    const Gesture mouse = kGestures[2];
    for (auto [x, turn] : {std::pair{-80.0f, 0.0f}, std::pair{200.0f, 50.0f}}) {
        SCOPED_TRACE(x);
        this->input().mouseMove({x + 100, 100});
        this->input().mouseButton(0, true);
        this->frame();
        const float before = this->view1->pan.value;
        this->input().mouseMove({x + 200, 100});
        this->frame();
        EXPECT_FLOAT_EQ(this->view1->pan.value - before, turn);
        this->release(mouse);
    }
}

}  // namespace
