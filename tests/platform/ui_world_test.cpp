// The interface ray test on world-space canvases, through each canvas's event camera, and the
// order of world-space hits among the screen-space ones.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "support/core_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using vztest::CoreTest;

std::vector<std::string> names(const std::vector<vz::Graphic*>& hits) {
    std::vector<std::string> out;
    for (vz::Graphic* g : hits) out.push_back(g->object().name());
    return out;
}

// The pixel at which camera sees a world point in front of it: the inverse of its ray.
vz::Vec2 pixelOf(const vz::Camera& camera, vz::Vec3 world, const vz::Display& display) {
    const vz::Object& o = camera.object();
    const vz::Vec3 d = world - o.position();
    const float depth = vz::dot(d, o.forward());
    const float tanHalf = std::tan(camera.fieldOfView * 0.5f * vz::kDeg2Rad);
    const float aspect = float(display.width()) / float(display.height());
    const float nx = -vz::dot(d, o.right()) / depth / (tanHalf * aspect);
    const float ny = vz::dot(d, o.up()) / depth / tanHalf;
    return {(nx + 1) * 0.5f * float(display.width()), (ny + 1) * 0.5f * float(display.height())};
}

// A 1000 × 500 display; the main camera at the origin looks along +Z.
//   MainCamera   Camera
//   Mount                      moved and turned per case
//     Label      Canvas, world space, 2 × 1 m
//       Button   Image, the 0.2 m square at the canvas's centre
//       Side     Image, x 0.5 to 0.7 m from the centre, y -0.1 to 0.1
class WorldCanvasTest : public CoreTest {
  protected:
    WorldCanvasTest() {
        engine().display().setResolution(1000, 500, true);
        camera = &make("MainCamera").addComponent<vz::Camera>();
        canvas = &label.addComponent<vz::Canvas>();
        canvas->worldSpace = true;
        canvas->size = {2, 1};
        square("Button", {-0.1f, -0.1f}, {0.1f, 0.1f});
        square("Side", {0.5f, -0.1f}, {0.7f, 0.1f});
        mount.setLocalPosition({0, 0, 5});
    }
    void square(const std::string& name, vz::Vec2 from, vz::Vec2 to) {
        auto& image = make(name, &label).addComponent<vz::Image>();
        image.anchorMin = image.anchorMax = {0.5f, 0.5f};
        image.offsetMin = from;
        image.offsetMax = to;
    }
    // The pixel showing a point of the canvas plane, in metres from its centre.
    vz::Vec2 pixelAt(vz::Vec2 local, const vz::Camera* through = nullptr) {
        return pixelOf(through ? *through : *camera, label.transformPoint({local.x, local.y, 0}),
                       engine().display());
    }
    std::vector<std::string> hitsAt(vz::Vec2 pixel) { return names(canvas->raycast(pixel)); }

    vz::Camera* camera;
    vz::Object& mount = make("Mount");
    vz::Object& label = make("Label", &mount);
    vz::Canvas* canvas;
};

TEST_F(WorldCanvasTest, ElementsAreHitWhereTheRayMeetsTheCanvasPlaneHoweverItIsPlaced) {
    struct Case {
        const char* name;
        vz::Vec3 position, euler, mountScale, labelScale;
    };
    const Case cases[] = {
        {"facing the camera", {0, 0, 5}, {0, 0, 0}, {1, 1, 1}, {1, 1, 1}},
        {"turned to read from the camera", {0, 0, 5}, {0, 180, 0}, {1, 1, 1}, {1, 1, 1}},
        {"turned and tilted", {1, -0.5f, 6}, {25, 50, 10}, {1, 1, 1}, {1, 1, 1}},
        {"scaled up", {0.5f, 0.2f, 9}, {0, -30, 0}, {1, 1, 1}, {2.5f, 2.5f, 2.5f}},
        {"under a scaled and turned parent", {-1, 0, 7}, {0, 20, 15}, {0.5f, 2, 1}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mount.setLocalPosition(c.position);
        mount.setLocalEulerAngles(c.euler);
        mount.setLocalScale(c.mountScale);
        label.setLocalScale(c.labelScale);
        EXPECT_THAT(hitsAt(pixelAt({0, 0})), ElementsAre("Button"));
        EXPECT_THAT(hitsAt(pixelAt({0.09f, -0.09f})), ElementsAre("Button"));
        EXPECT_THAT(hitsAt(pixelAt({0.6f, 0.05f})), ElementsAre("Side"));
        EXPECT_THAT(hitsAt(pixelAt({0.3f, 0})), IsEmpty());      // between the two
        EXPECT_THAT(hitsAt(pixelAt({0.12f, 0})), IsEmpty());     // just right of the button
        EXPECT_THAT(hitsAt(pixelAt({0.6f, 0.12f})), IsEmpty());  // just above the side
        const auto plane = canvas->planeHit(pixelAt({0, 0}));
        ASSERT_TRUE(plane);
        EXPECT_NEAR(plane->distance, label.position().magnitude(), 1e-3f);
    }
}

TEST_F(WorldCanvasTest, ACanvasOutOfTheCamerasReachIsNeverHit) {
    const vz::Vec2 centre{500, 250};
    struct Case {
        const char* name;
        vz::Vec3 position, euler;
    };
    const Case cases[] = {
        {"behind the camera", {0, 0, -5}, {0, 0, 0}},
        {"edge on, along the ray", {0, 0, 5}, {0, 90, 0}},
        {"nearer than the near clip", {0, 0, 0.2f}, {0, 0, 0}},
        {"beyond the far clip", {0, 0, 1001}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mount.setLocalPosition(c.position);
        mount.setLocalEulerAngles(c.euler);
        EXPECT_FALSE(canvas->planeHit(centre));
        EXPECT_THAT(hitsAt(centre), IsEmpty());
    }
    mount.setLocalPosition({0, 0, 5});
    mount.setLocalEulerAngles({});
    label.setLocalScale({0, 0, 0});  // scaled to nothing
    EXPECT_THAT(hitsAt(centre), IsEmpty());
    label.setLocalScale({1, 1, 1});
    camera->setEnabled(false);  // no main camera, no event camera
    EXPECT_THAT(hitsAt(centre), IsEmpty());
}

// A second camera, not the main one, looks at a canvas 10 m to the side.
TEST_F(WorldCanvasTest, TheEventCameraTakesThePlaceOfTheMainCamera) {
    vz::Object& side = make("SideCamera");
    side.setLocalPosition({10, 0, 0});
    side.setLocalEulerAngles({0, 20, 0});
    vz::Camera& other = side.addComponent<vz::Camera>();
    other.fieldOfView = 30;
    mount.setLocalPosition({10, 0, 5});
    mount.setLocalEulerAngles({0, 20, 0});
    ASSERT_EQ(vz::Camera::main(engine()), camera);
    const vz::Vec2 seenByOther = pixelAt({0, 0}, &other);
    EXPECT_THAT(hitsAt(seenByOther), IsEmpty());

    set(*canvas, "worldCamera", vztest::nodeRef("SideCamera"));
    EXPECT_EQ(canvas->worldCamera.get(), &other);
    EXPECT_THAT(hitsAt(seenByOther), ElementsAre("Button"));
    EXPECT_THAT(hitsAt(pixelAt({0.6f, 0}, &other)), ElementsAre("Side"));

    // Once that camera is gone the main camera stands in again.
    engine().destroy(side);
    viewer.step(0.1f);
    EXPECT_THAT(hitsAt(pixelAt({0, 0})), ElementsAre("Button"));
}

// Over the centre of the screen, topmost first: a screen overlay, two world-space labels (the
// nearer first, whatever their scene order), then the backdrop behind the scene.
TEST_F(WorldCanvasTest, ScreenOverlaysComeFirstThenWorldCanvasesNearestFirstThenTheBackdrop) {
    auto screenCanvas = [&](const std::string& name, bool behind, const std::string& element) {
        vz::Object& o = make(name);
        o.addComponent<vz::Canvas>().behindScene = behind;
        auto& image = make(element, &o).addComponent<vz::Image>();
        image.anchorMin = image.anchorMax = {0.5f, 0.5f};
        image.offsetMin = {-10, -10};
        image.offsetMax = {10, 10};
    };
    screenCanvas("Backdrop", true, "Picture");
    screenCanvas("Hud", false, "Overlay");
    vz::Object& near = make("NearMount");
    near.setLocalPosition({0, 0, 3});
    vz::Object& nearLabel = make("NearLabel", &near);
    nearLabel.addComponent<vz::Canvas>().worldSpace = true;
    auto& nearButton = make("NearButton", &nearLabel).addComponent<vz::Image>();
    nearButton.anchorMin = {0.4f, 0.4f};
    nearButton.anchorMax = {0.6f, 0.6f};

    auto& events = make("EventSystem").addComponent<vz::EventSystem>();
    const vz::Vec2 centre{500, 250};
    EXPECT_THAT(names(events.raycastAll(centre)),
                ElementsAre("Overlay", "NearButton", "Button", "Picture"));
    near.setLocalPosition({0, 0, 8});
    EXPECT_THAT(names(events.raycastAll(centre)),
                ElementsAre("Overlay", "Button", "NearButton", "Picture"));

    // A world-space element alone under the pointer counts as the pointer over the interface.
    engine().input().mouseMove(pixelAt({0.6f, 0}));
    viewer.step(0.1f);
    EXPECT_THAT(names(events.raycastAll(pixelAt({0.6f, 0}))), ElementsAre("Side"));
    EXPECT_TRUE(events.pointerOverTarget());
    label.setActive(false);
    EXPECT_FALSE(events.pointerOverTarget());
}

}  // namespace
