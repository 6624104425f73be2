#pragma once
// A viewer on one scene of the sample package, drawn headless by the renderer: the fixture of
// the picture tests. Where no renderer starts, the test is skipped (a failure under
// VZ_REQUIRE_RENDERER=1).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/scene_manager.h"
#include "render/filament/FilamentRenderer.h"
#include "support/renderer_required.h"
#include "viewer/viewer.h"

namespace vztest {

class SamplePictureTest : public ::testing::Test {
  protected:
    // Loads scene at width x height with frames of dt, runs settleSeconds of them undrawn, then
    // draws one frame.
    void open(const char* scene, int width, int height, float dt, float settleSeconds = 0) {
        dt_ = dt;
        std::string why;
        auto renderer = vz::FilamentRenderer::create({nullptr, width, height}, why);
        if (!renderer) VZ_NEEDS_RENDERER("no renderer here: " + why);
        renderer_ = renderer.get();
        vz::SceneManager& scenes = viewer.engine().sceneManager();
        ASSERT_TRUE(scenes.loadPackage(VZ_SOURCE_DIR "/assets/samples/vehicle.gltf"));
        auto loading = scenes.loadSceneAsync(scene);
        ASSERT_TRUE(loading);
        while (!loading->isDone()) viewer.step(dt_);
        for (float t = 0; t < settleSeconds; t += dt_) viewer.step(dt_);
        viewer.setRenderer(std::move(renderer));
        viewer.step(dt_);
    }

    // Time passes without drawing, which is slow in software; the last frame is drawn.
    void fastForward(float seconds) {
        viewer.engine().setRenderer(nullptr);
        for (float t = dt_; t < seconds; t += dt_) viewer.step(dt_);
        viewer.engine().setRenderer(renderer_);
        viewer.step(dt_);
    }

    vz::Pixels frame() {
        vz::Pixels pixels = renderer_->readPixels();
        EXPECT_EQ(pixels.error, "");
        return pixels;
    }

    vz::Viewer viewer;
    vz::FilamentRenderer* renderer_ = nullptr;

  private:
    float dt_ = 1.0f / 30;
};

}  // namespace vztest
