#include "controls/ScaleRelativeToCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "controls/ScaleRelativeToCameraExtend.h"
#include "platform/camera.h"
#include "platform/display.h"
#include "platform/engine.h"
#include "support/core_fixture.h"

namespace {

using vz::Vec3;

template <typename Scaler>
class ScaleRelativeToCameraTest : public vztest::CoreTest {
  protected:
    ScaleRelativeToCameraTest() {
        eye.setLocalPosition({1, 1, 1});
        eye.setLocalEulerAngles({0, 90, 0});  // looking along +X
    }
    // A scaler created at offset in the camera's axes, with initial scale (2, 1, 0.5).
    Scaler& scaler(Vec3 offset) {
        vz::Object& o = make("Label");
        o.setLocalPosition(eye.transformPoint(offset));
        o.setLocalScale({2, 1, 0.5f});
        return o.template addComponent<Scaler>();
    }
    // The on-screen height in pixels of a unit-tall label, corners projected through the camera.
    float pixelHeight(const vz::Object& label) {
        const float h = float(this->engine().display().height());
        const float focal = h / 2 / std::tan(camera.fieldOfView / 2 * vz::kDeg2Rad);
        auto screenY = [&](Vec3 p) {
            const Vec3 d = p - eye.position();
            return focal * vz::dot(d, eye.up()) / vz::dot(d, eye.forward());
        };
        const Vec3 half = eye.up() * (0.5f * label.localScale().y);
        return screenY(label.position() + half) - screenY(label.position() - half);
    }

    vz::Object& eye = make("Camera");
    vz::Camera& camera = eye.addComponent<vz::Camera>();
};

using Scalers = ::testing::Types<ScaleRelativeToCamera, ScaleRelativeToCameraExtend>;
TYPED_TEST_SUITE(ScaleRelativeToCameraTest, Scalers);

// Depth is along the view axis, not the straight-line distance.
TYPED_TEST(ScaleRelativeToCameraTest, TheFactorFollowsTheDepthWithinItsClamp) {
    struct Case {
        Vec3 offset;
        float factor;
    };
    const Case cases[] = {{{0, 0, 4}, 0.6f},  {{0, 0, 1}, 0.3f},     {{0, 0, 10}, 1},
                          {{0, 0, -3}, 0.3f}, {{-3, 2, 4}, 0.6f},    {{0, 0, 2}, 0.3f},
                          {{0, 0, 6}, 0.9f},  {{0, 0, 20.0f / 3}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << "," << c.offset.y << "," << c.offset.z);
        TypeParam& s = this->scaler(c.offset);
        ASSERT_EQ(s.camera(), &this->camera);
        ASSERT_EQ(s.initialScale(), (Vec3{2, 1, 0.5f}));
        s.Scale();
        EXPECT_EQ(s.object().localScale(), (Vec3{2, 1, 0.5f}) * c.factor);
        // Repeated calls scale the initial scale again, not the last result.
        s.Scale();
        EXPECT_EQ(s.object().localScale(), (Vec3{2, 1, 0.5f}) * c.factor);
        s.object().setActive(false);
    }
}

TYPED_TEST(ScaleRelativeToCameraTest, SceneValuesSetTheFactorTheClampAndTheCamera) {
    vz::Object& side = this->make("Side");
    side.template addComponent<vz::Camera>();
    side.setLocalPosition({5, 1, -4});       // looking along +Z
    TypeParam& s = this->scaler({0, 0, 4});  // (5, 1, 1) in the world: 5 ahead of it
    this->set(s, "m_ScaleFactor", 0.5f);
    this->set(s, "m_ClampValues", vz::Value::Array{0.1, 2});
    this->set(s, "m_Camera", vztest::nodeRef("Side"));
    s.Scale();
    EXPECT_EQ(s.object().localScale(), (Vec3{2, 1, 0.5f}) * 2);  // 0.5 x 5, held at 2

    // A host call reaches it; a range set upside down gives its upper bound.
    this->set(s, "m_ClampValues", vz::Value::Array{3, 0.25});
    this->viewer.send("Label", "Scale");
    this->steps(1, 0.02f);
    EXPECT_EQ(s.object().localScale(), (Vec3{2, 1, 0.5f}) * 0.25f);
    EXPECT_TRUE(this->errors().empty());
}

// Between the clamp's ends the label keeps its size on screen wherever it sits in the view.
TYPED_TEST(ScaleRelativeToCameraTest, OnScreenSizeStaysWithinAPixelAtEveryDepth) {
    const Vec3 offsets[] = {
        {0, 0, 2.2f}, {0, 0, 3.3f}, {1.5f, 1, 4.6f}, {-3, -1.5f, 5.5f}, {0, 2, 6.5f}};
    TypeParam& first = this->scaler(offsets[0]);
    first.Scale();
    const float expected = this->pixelHeight(first.object());
    EXPECT_GT(expected, 100);
    for (Vec3 offset : offsets) {
        SCOPED_TRACE(testing::Message() << offset.x << "," << offset.y << "," << offset.z);
        TypeParam& s = this->scaler(offset);
        s.Scale();
        EXPECT_NEAR(this->pixelHeight(s.object()), expected, 1.0f);
    }
}

class NoCameraScaleTest : public vztest::CoreTest {};

TEST_F(NoCameraScaleTest, WithoutACameraScaleChangesNothing) {
    vz::Object& o = make("Label");
    o.setLocalScale({2, 2, 2});
    auto& s = o.addComponent<ScaleRelativeToCamera>();
    make("Late").addComponent<vz::Camera>();  // after creation: not taken
    s.Scale();
    EXPECT_EQ(s.camera(), nullptr);
    EXPECT_EQ(o.localScale(), (Vec3{2, 2, 2}));
}

}  // namespace
