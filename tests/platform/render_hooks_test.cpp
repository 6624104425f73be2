#include "platform/render_hooks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/registry.h"
#include "platform/time.h"
#include "support/core_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using vz::Camera;

std::vector<std::string> heard;

// Registers for the notification when created and writes "<label>@<camera object>" per render.
class Listener : public vz::Component {
    VZ_COMPONENT(Listener)
  public:
    std::string label = "l";

    void listen() {
        engine().renderHooks().add(
            *this, [this](Camera& c) { heard.push_back(label + "@" + c.object().name()); });
    }

  protected:
    void onCreate() override { listen(); }
    void afterUpdate() override { heard.push_back(label + ".afterUpdate"); }
};

VZ_REGISTER(Listener, "RenderHooksTestListener")

// Renders every enabled camera of the active scene's roots, as a renderer with several cameras.
class EveryCameraRenderer : public vz::FrameRenderer {
  public:
    int frames = 0;
    void renderFrame(vz::Engine& engine) override {
        ++frames;
        for (vz::Object* root : engine.activeScene()->roots())
            for (Camera* c : root->getComponents<Camera>()) engine.renderHooks().cameraRendered(*c);
    }
};

class RenderHooksTest : public vztest::CoreTest {
  protected:
    void SetUp() override { heard.clear(); }
    Listener& listener(std::string label) {
        Listener& l = make(label).addComponent<Listener>();
        l.label = std::move(label);
        return l;
    }
};

TEST_F(RenderHooksTest, WithoutRendererMainCameraCountsOncePerFrameAfterTheUpdates) {
    Camera& off = make("Off").addComponent<Camera>();
    off.setEnabled(false);
    make("Main").addComponent<Camera>();
    make("Second").addComponent<Camera>();
    listener("a");
    steps(2, 0.02f);
    EXPECT_THAT(heard, ElementsAre("a.afterUpdate", "a@Main", "a.afterUpdate", "a@Main"));
}

TEST_F(RenderHooksTest, NoCameraNoNotification) {
    listener("a");
    steps(1, 0.02f);
    EXPECT_THAT(heard, ElementsAre("a.afterUpdate"));
}

TEST_F(RenderHooksTest, RegistrationsFollowTheirOwners) {
    make("Main").addComponent<Camera>();
    Listener& again = listener("again");
    again.listen();  // a second registration replaces the first
    Listener& removed = listener("removed");
    engine().renderHooks().remove(removed);
    Listener& destroyed = listener("destroyed");
    engine().destroy(destroyed.object());
    steps(1, 0.02f);  // destroyed at the end of this frame: still hears it
    heard.clear();
    steps(1, 0.02f);
    EXPECT_THAT(heard, ElementsAre("again.afterUpdate", "removed.afterUpdate", "again@Main"));
}

// A listener may want the coming frames drawn; the wish goes with its registration and owner.
TEST_F(RenderHooksTest, FramesAreWantedWhileALiveRegistrationWantsThem) {
    vz::RenderHooks& hooks = engine().renderHooks();
    Listener& counting = listener("counting");
    Listener& other = listener("other");
    bool pending = true;
    hooks.add(
        counting, [](Camera&) {}, [&] { return pending; });
    EXPECT_TRUE(hooks.framesWanted());
    pending = false;
    EXPECT_FALSE(hooks.framesWanted());
    pending = true;
    hooks.add(counting, [](Camera&) {});  // registering again without a demand drops it
    EXPECT_FALSE(hooks.framesWanted());
    hooks.add(
        other, [](Camera&) {}, [] { return true; });
    engine().destroy(other.object());
    steps(1, 0.02f);
    EXPECT_FALSE(hooks.framesWanted());
}

TEST_F(RenderHooksTest, AFailingCallbackIsLoggedAndTheOthersStillRun) {
    make("Main").addComponent<Camera>();
    Listener& failing = listener("failing");
    engine().renderHooks().add(failing, [](Camera&) { throw vz::MissingReference("gone"); });
    listener("b");
    steps(1, 0.02f);
    EXPECT_THAT(heard, ElementsAre("failing.afterUpdate", "b.afterUpdate", "b@Main"));
    EXPECT_THAT(errors(), ElementsAre("RenderHooksTestListener.onPostRender: gone"));
}

TEST_F(RenderHooksTest, CallbacksMayRegisterDuringANotification) {
    make("Main").addComponent<Camera>();
    Listener& first = listener("first");
    engine().renderHooks().add(first, [&](Camera&) {
        heard.push_back("first");
        listener("late");
    });
    steps(1, 0.02f);
    EXPECT_THAT(heard, ElementsAre("first.afterUpdate", "first"));
}

TEST_F(RenderHooksTest, ARendererReportsEachCameraItDraws) {
    EveryCameraRenderer renderer;
    engine().setRenderer(&renderer);
    make("Front").addComponent<Camera>();
    make("Rear").addComponent<Camera>();
    listener("a");
    steps(1, 0.02f);
    EXPECT_EQ(renderer.frames, 1);
    EXPECT_THAT(heard, ElementsAre("a.afterUpdate", "a@Front", "a@Rear"));
    engine().setRenderer(nullptr);
}

TEST_F(RenderHooksTest, TheMainCameraIsKnownPerRenderAndSharedByItsCallbacks) {
    EveryCameraRenderer renderer;
    engine().setRenderer(&renderer);
    Camera& front = make("Front").addComponent<Camera>();
    Camera& rear = make("Rear").addComponent<Camera>();
    vz::RenderHooks& hooks = engine().renderHooks();
    auto answer = [&](const Camera& c) {
        return c.object().name() + (hooks.isMainCamera(c) ? ":main" : ":not");
    };
    // Turns the front camera off during its own render and reports a nested render of the rear.
    Listener& switcher = listener("switcher");
    hooks.add(switcher, [&](Camera& c) {
        if (&c != &front || !front.enabled()) return;
        heard.push_back(answer(c));
        front.setEnabled(false);
        hooks.cameraRendered(rear);
    });
    Listener& asker = listener("asker");
    hooks.add(asker, [&](Camera& c) { heard.push_back("asker " + answer(c)); });
    steps(1, 0.02f);
    // Rear is main inside the nested render and its own; the front's render keeps the answer it
    // had; a camera not being rendered is checked as it stands.
    EXPECT_THAT(heard, ElementsAre("switcher.afterUpdate", "asker.afterUpdate", "Front:main",
                                   "asker Rear:main", "asker Front:main", "asker Rear:main"));
    EXPECT_FALSE(hooks.isMainCamera(front));
    EXPECT_TRUE(hooks.isMainCamera(rear));
    engine().setRenderer(nullptr);
    heard.clear();
    steps(1, 0.02f);  // without a renderer: the main camera, known by the engine
    EXPECT_THAT(heard, ElementsAre("switcher.afterUpdate", "asker.afterUpdate", "asker Rear:main"));
}

TEST_F(RenderHooksTest, AFailingRendererIsLoggedAndTheFrameGoesOn) {
    struct Failing : vz::FrameRenderer {
        void renderFrame(vz::Engine&) override { throw std::runtime_error("device lost"); }
    } renderer;
    engine().setRenderer(&renderer);
    steps(1, 0.02f);
    EXPECT_THAT(errors(), ElementsAre("render: device lost"));
    EXPECT_EQ(engine().time().frameCount, 1);
    engine().setRenderer(nullptr);
}

}  // namespace
