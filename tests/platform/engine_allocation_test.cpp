// Heap allocations of a running frame, counted by this binary's operator new on the calling
// thread. The replacement allocates as the default one does, so the other tests see no change;
// under AddressSanitizer it is left out, since the sanitizer keeps its own operator new.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "platform/camera.h"
#include "platform/input.h"
#include "platform/particles.h"
#include "platform/render_hooks.h"
#include "platform/rig.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "support/core_fixture.h"

#ifndef __SANITIZE_ADDRESS__
namespace {
thread_local long long allocationsOnThisThread = 0;
}  // namespace

void* operator new(std::size_t size) {
    ++allocationsOnThisThread;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The pair of the replacement above: the compiler checks that what malloc gave, free takes.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

namespace {

// Asks, as a vehicle's mechanics do, whether each render is the main camera's.
class MainRenderCounter : public vz::Component {
    VZ_COMPONENT(MainRenderCounter)
  public:
    int mainRenders = 0;

  protected:
    void onCreate() override {
        engine().renderHooks().add(*this, [this](vz::Camera& camera) {
            if (engine().renderHooks().isMainCamera(camera)) ++mainRenders;
        });
    }
};

VZ_REGISTER(MainRenderCounter, "EngineAllocationTestCounter")

// Starts, every frame, a tween of a value reached through accessors that hold references, as the
// zoom controller does on each step of a drag or a pinch; one with callbacks every other frame.
class EveryFrameTweener : public vz::Component {
    VZ_COMPONENT(EveryFrameTweener)
  public:
    float distance = 0;
    int completed = 0;

  protected:
    void update() override {
        vz::Ref<EveryFrameTweener> self = this;
        vz::Tween t = engine().tweens().value(
            object(), [self] { return self->distance; }, [self](float v) { self->distance = v; },
            distance + 1, 0.05f);
        if (++frames_ % 2 == 0) t.onComplete([self] { ++self->completed; });
    }

  private:
    int frames_ = 0;
};

VZ_REGISTER(EveryFrameTweener, "EngineAllocationTestTweener")

class EngineAllocationTest : public vztest::CoreTest {};

TEST_F(EngineAllocationTest, StartingTweensWithAccessorsEveryFrameAllocatesNothing) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
#else
    auto& tweener = make("Zoom").addComponent<EveryFrameTweener>();
    steps(20, 0.02f);  // the tweens' storage grows to the few that overlap
    const int completedBefore = tweener.completed;
    const long long before = allocationsOnThisThread;
    steps(20, 0.02f);
    EXPECT_EQ(allocationsOnThisThread - before, 0);
    EXPECT_GT(tweener.completed, completedBefore);
    EXPECT_GT(tweener.distance, 10);
#endif
}

// The main camera sits under a moved and turned rig, so the brain sets a world position through
// a parent chain each frame; a virtual camera moves, and a listener hears every render.
TEST_F(EngineAllocationTest, AWarmedUpFrameWithTheRigAndRenderHooksAllocatesNothing) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
#else
    vz::Object& rig = make("Rig");
    rig.setLocalPosition({1, 2, 3});
    rig.setLocalRotation(vz::Quat::euler({0, 30, 0}));
    vz::Object& mainCamera = make("MainCamera", &make("Mount", &rig));
    mainCamera.addComponent<vz::Camera>();
    mainCamera.addComponent<vz::CameraBrain>();
    vz::VirtualCamera& view = make("View").addComponent<vz::VirtualCamera>();
    engine().tweens().localMove(view.object(), {10, 0, 0}, 100);
    auto& counter = make("Counter").addComponent<MainRenderCounter>();
    steps(5, 0.02f);

    const long long before = allocationsOnThisThread;
    steps(10, 0.02f);
    EXPECT_EQ(allocationsOnThisThread - before, 0);
    EXPECT_EQ(counter.mainRenders, 15);
#endif
}

// The pointer passes of a hovering mouse and a held touch: a ray test each over a screen-space
// and a world-space canvas, the hovered elements unchanged.
TEST_F(EngineAllocationTest, AWarmedUpFrameWithPointersOverTheInterfaceAllocatesNothing) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
#else
    engine().display().setResolution(1000, 500, true);
    make("MainCamera").addComponent<vz::Camera>();
    vz::Object& hud = make("Hud");
    hud.addComponent<vz::Canvas>();
    make("Panel", &hud).addComponent<vz::Image>().anchorMax = {0.5f, 1};
    vz::Object& label = make("Label");
    label.setLocalPosition({0, 0, 5});
    label.addComponent<vz::Canvas>().worldSpace = true;
    make("Icon", &label).addComponent<vz::Image>();
    vz::Input& input = engine().input();
    input.touch(1, vz::TouchPhase::Began, {500, 250});
    for (int i = 0; i < 5; ++i) {
        input.mouseMove({100 + float(i), 100});
        viewer.step(0.02f);
    }

    const long long before = allocationsOnThisThread;
    for (int i = 0; i < 10; ++i) {
        input.mouseMove({200 + float(i), 100});
        viewer.step(0.02f);
    }
    EXPECT_EQ(allocationsOnThisThread - before, 0);
#endif
}

// A looping system with a burst each cycle, emitting and retiring particles every frame.
TEST_F(EngineAllocationTest, AWarmedUpParticleSystemAllocatesNothing) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
#else
    auto& fx = make("Fx").addComponent<vz::ParticleSystem>();
    fx.emissionRate = 200;
    fx.startLifetime = 0.2f;
    fx.duration = 0.1f;
    fx.burstCount = 5;
    fx.shape = vz::ParticleShape::Sphere;
    steps(20, 0.02f);
    ASSERT_GT(fx.particleCount(), 0u);

    const long long before = allocationsOnThisThread;
    steps(20, 0.02f);
    EXPECT_EQ(allocationsOnThisThread - before, 0);
#endif
}

}  // namespace
