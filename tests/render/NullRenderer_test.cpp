/*
 * Hands a NullRenderer to the viewer, steps the engine and looks at what is left: the render
 * count, the pixels read back and the device name on the display. The viewer owns the renderer,
 * and the tests watch it through the reference from install(). Pixels can be read only once a
 * frame has been rendered, which takes an enabled camera.
 */
#include "render/NullRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/camera.h"
#include "support/core_fixture.h"

namespace {

using vz::Camera;

class NullRendererTest : public vztest::CoreTest {
  protected:
    vz::NullRenderer& install(int width, int height) {
        viewer.setRenderer(
            std::make_unique<vz::NullRenderer>(vz::RenderTarget{nullptr, width, height}));
        // A cast to a reference throws std::bad_cast if the viewer holds some other renderer, so a
        // test cannot go on with a wrong one.
        return dynamic_cast<vz::NullRenderer&>(*viewer.renderer());
    }
};

TEST_F(NullRendererTest, EachFrameIsOneRenderOfTheMainCameraAndShowsItsBackground) {
    vz::NullRenderer& renderer = install(3, 2);
    EXPECT_FALSE(renderer.readPixels().error.empty());  // nothing drawn yet

    Camera& camera = make("Main").addComponent<Camera>();
    camera.backgroundColor = {1, 0.5f, 0, 1};
    int heard = 0;
    engine().renderHooks().add(camera, [&](Camera& c) {
        EXPECT_EQ(&c, &camera);
        ++heard;
    });
    steps(2, 0.02f);
    EXPECT_EQ(renderer.renders(), 2);
    EXPECT_EQ(heard, 2);  // the engine does not count the frame a second time

    const vz::Pixels pixels = renderer.readPixels();
    ASSERT_EQ(pixels.width, 3);
    ASSERT_EQ(pixels.height, 2);
    const std::vector<uint8_t> rgba(pixels.rgba().begin(), pixels.rgba().end());
    // Four bytes a pixel: 0.5 * 255 = 127.5 has to round up to 128.
    for (size_t i = 0; i < rgba.size(); i += 4)
        EXPECT_EQ(std::vector<uint8_t>(rgba.begin() + i, rgba.begin() + i + 4),
                  (std::vector<uint8_t>{255, 128, 0, 255}));
}

TEST_F(NullRendererTest, WithoutAMainCameraNothingIsRendered) {
    vz::NullRenderer& renderer = install(3, 2);
    make("Off").addComponent<Camera>().setEnabled(false);
    steps(1, 0.02f);
    EXPECT_EQ(renderer.renders(), 0);
    EXPECT_FALSE(renderer.readPixels().error.empty());
}

TEST_F(NullRendererTest, TheDisplayReportsTheRenderersDevice) {
    // install() alone has to replace this name, as no frame is stepped before the check.
    engine().display().device.name = "stale";
    install(3, 2);
    EXPECT_EQ(engine().display().device.name, "Headless");
    viewer.setRenderer(nullptr);
    steps(1, 0.02f);  // the engine no longer points at the released renderer
    EXPECT_EQ(viewer.renderer(), nullptr);
}

}  // namespace
