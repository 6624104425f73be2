// What counts as a change of the picture: every kind of input a renderer draws from changes the
// record, and what it does not draw, or a value set to what it was, leaves it alone.
#include "render/FrameChanges.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/environment.h"
#include "platform/light.h"
#include "platform/material.h"
#include "platform/mesh_renderer.h"
#include "platform/particles.h"
#include "platform/ui.h"
#include "render/OverlayBuilder.h"
#include "render/ParticleSprites.h"
#include "support/core_fixture.h"

namespace {

using vz::Color;
using vz::Object;
using vz::Vec3;

// A camera, a vehicle with one painted body, an empty helper object and a canvas with one image;
// open to the table's changes.
class FrameChangesTest : public vztest::CoreTest {
  public:
    using CoreTest::engine;

    // The members below are already built when this body runs. It gives them the starting values
    // the table's rows depart from, then takes the baseline that every test compares with.
    FrameChangesTest() {
        camera.object().setLocalPosition({0, 1, -5});
        // The slot holds a plain pointer while the fixture owns the material, which is what lets a
        // row destroy the paint while the renderer still refers to it.
        body.addComponent<vz::MeshRenderer>().materials.push_back(paint.get());
        // APropertySetToWhatItWas repeats these exact numbers, so the two have to be edited
        // together.
        paint->setColor("_Color", {0.8f, 0.1f, 0.1f, 1});
        paint->setFloat("_Metallic", 0.5f);
        engine().display().setResolution(200, 100, false);
        badge.color = {1, 1, 1, 1};
        badge.anchorMax = {0.5f, 0.5f};
        // Has to stay last: a value set after it would differ from the baseline, and the rows that
        // expect no change would fail.
        drawn();
    }

    // Feeds one frame's inputs to the record, from begin() through scene, camera, overlays and
    // particles. It does not move the baseline; that takes changes.drawn().
    void record() {
        changes.begin();
        changes.addScene(engine());
        vz::Camera* main = vz::Camera::main(engine());
        // main is null once the camera is disabled, as in NoCameraLeft, and is passed on as it is:
        // losing the camera has to count as a change too.
        changes.addCamera(main);
        // build() comes before worldQuads(), which is then asked of the same builder, so both sets
        // of quads belong to this frame.
        changes.addOverlays(overlays.build(engine(), engine().display()));
        changes.addWorldQuads(overlays.worldQuads());
        // The particle builder takes the camera by reference, so without a main camera this step
        // has to be skipped.
        if (main) changes.addParticles(particles.build(engine(), *main));
    }
    // Records the present state and makes it the one later records are compared with.
    void drawn() {
        record();
        changes.drawn();
    }
    // Applies the change and records, but leaves the baseline where it was. Calls in a row
    // therefore all compare with the last drawn(), not with each other.
    bool changedBy(const std::function<void()>& change) {
        change();
        record();
        return changes.changed();
    }
    vz::MeshRenderer& bodyRenderer() { return *body.getComponent<vz::MeshRenderer>(); }

    // Members are built in the order they are declared, so a parent has to stand above its child:
    // vehicle before body, ui before badge.
    vz::Camera& camera = make("Camera").addComponent<vz::Camera>();
    Object& vehicle = make("Vehicle");
    Object& body = make("Body", &vehicle);
    // Has no component of its own, so moving it must not count, while giving it a MeshRenderer
    // must.
    Object& helper = make("Helper");
    vz::Light& lamp = make("Lamp").addComponent<vz::Light>();
    vz::Environment& studio = make("Studio").addComponent<vz::Environment>();
    vz::Canvas& ui = make("UI").addComponent<vz::Canvas>();
    vz::Image& badge = make("Badge", &ui.object()).addComponent<vz::Image>();
    std::unique_ptr<vz::Material> paint = std::make_unique<vz::Material>("Paint");
    // Has the same name as paint, so once the properties are copied the two differ in identity
    // alone.
    std::unique_ptr<vz::Material> otherPaint = std::make_unique<vz::Material>("Paint");
    vz::FrameChanges changes;
    vz::OverlayBuilder overlays;
    vz::ParticleSprites particles;
};

// The change receives the fixture itself, which is why the fixture's members are public and engine
// is re-exported with using.
struct Case {
    std::string name;
    std::function<void(FrameChangesTest&)> change;
    bool changes;
};

// gtest builds a new fixture for each row, so a row may destroy or disable things without
// affecting the next.
class FrameChangesCase : public FrameChangesTest, public ::testing::WithParamInterface<Case> {};

TEST_P(FrameChangesCase, ChangesTheRecordOnlyWhenThePictureCanChange) {
    EXPECT_EQ(changedBy([&] { GetParam().change(*this); }), GetParam().changes);
}

// Three rows expect no change: nothing done, a move of an object that draws nothing, and a
// property rewritten with its old value. APropertyOfAnotherKind replaces the colour with the float
// 0.8, which equals the old red channel, so the kind of a property has to count as well as its
// numbers.
INSTANTIATE_TEST_SUITE_P(
    Inputs, FrameChangesCase,
    ::testing::Values(
        Case{"Nothing", [](FrameChangesTest&) {}, false},
        Case{"AnAncestorMoves",
             [](FrameChangesTest& t) {
                 // The body's own local position stays the same; what moves is its place in the
                 // world, and even a thousandth of a unit has to count.
                 t.vehicle.setLocalPosition({0, 0, 0.001f});
             },
             true},
        Case{"TheBodyTurns",
             [](FrameChangesTest& t) {
                 t.body.setLocalRotation(vz::Quat::euler({0, 1, 0}));
             },
             true},
        Case{"TheBodyScales",
             [](FrameChangesTest& t) {
                 t.body.setLocalScale({1, 2, 1});
             },
             true},
        Case{"AnObjectThatDrawsNothingMoves",
             [](FrameChangesTest& t) {
                 t.helper.setLocalPosition({3, 0, 0});
             },
             false},
        Case{"TheBodyDeactivates", [](FrameChangesTest& t) { t.body.setActive(false); }, true},
        Case{"AnAncestorDeactivates", [](FrameChangesTest& t) { t.vehicle.setActive(false); },
             true},
        Case{"TheRendererIsDisabled",
             [](FrameChangesTest& t) { t.bodyRenderer().setEnabled(false); }, true},
        Case{"TheBodyIsDestroyed", [](FrameChangesTest& t) { t.engine().destroy(t.body); }, true},
        Case{"ARendererIsAdded",
             [](FrameChangesTest& t) { t.helper.addComponent<vz::MeshRenderer>(); }, true},
        Case{"AColourProperty",
             [](FrameChangesTest& t) {
                 // Changes one channel, blue from 0.1 to 0.2, so a comparison that stopped at the
                 // first channels would miss it.
                 t.paint->setColor("_Color", {0.8f, 0.1f, 0.2f, 1});
             },
             true},
        Case{"AFloatProperty", [](FrameChangesTest& t) { t.paint->setFloat("_Metallic", 0.6f); },
             true},
        Case{"APropertyOfAnotherKind",
             [](FrameChangesTest& t) { t.paint->setFloat("_Color", 0.8f); }, true},
        Case{"APropertyAdded", [](FrameChangesTest& t) { t.paint->setFloat("_Roughness", 0.5f); },
             true},
        Case{"APropertySetToWhatItWas",
             [](FrameChangesTest& t) {
                 t.paint->setColor("_Color", {0.8f, 0.1f, 0.1f, 1});
             },
             false},
        Case{"AnotherMaterialInTheSlot",
             [](FrameChangesTest& t) {
                 // Copying first makes both materials equal in every property, leaving the slot's
                 // pointer as the difference to be noticed.
                 t.otherPaint->copyPropertiesFrom(*t.paint);
                 t.bodyRenderer().materials[0] = t.otherPaint.get();
             },
             true},
        Case{"TheMaterialIsDestroyed", [](FrameChangesTest& t) { t.paint.reset(); }, true},
        Case{"ALightTurns",
             [](FrameChangesTest& t) {
                 t.lamp.object().setLocalRotation(vz::Quat::euler({10, 0, 0}));
             },
             true},
        Case{"ALightDims", [](FrameChangesTest& t) { t.lamp.intensity = 0.5f; }, true},
        Case{"ALightIsDisabled", [](FrameChangesTest& t) { t.lamp.setEnabled(false); }, true},
        Case{"TheExposure", [](FrameChangesTest& t) { t.studio.exposure = 2; }, true},
        Case{"TheSkyShows", [](FrameChangesTest& t) { t.studio.skybox = true; }, true},
        Case{"TheCameraMoves",
             [](FrameChangesTest& t) {
                 t.camera.object().setLocalPosition({0, 1, -4});
             },
             true},
        Case{"TheCameraTurns",
             [](FrameChangesTest& t) {
                 t.camera.object().setLocalRotation(vz::Quat::euler({1, 0, 0}));
             },
             true},
        Case{"TheFieldOfView", [](FrameChangesTest& t) { t.camera.fieldOfView = 40; }, true},
        Case{"TheClipPlanes", [](FrameChangesTest& t) { t.camera.farClip = 50; }, true},
        Case{"TheBackgroundColour",
             [](FrameChangesTest& t) { t.camera.backgroundColor = Color::black(); }, true},
        Case{"NoCameraLeft", [](FrameChangesTest& t) { t.camera.setEnabled(false); }, true},
        Case{"AnInterfaceImageRecolours",
             [](FrameChangesTest& t) {
                 // Just the alpha changes, from 1 to 0.5.
                 t.badge.color = {1, 1, 1, 0.5f};
             },
             true},
        Case{"AnInterfaceImageMoves",
             [](FrameChangesTest& t) {
                 t.badge.offsetMin = {10, 0};
             },
             true},
        Case{"TheCanvasHides", [](FrameChangesTest& t) { t.ui.object().setActive(false); }, true},
        Case{"TheDisplayResizes",
             [](FrameChangesTest& t) { t.engine().display().setResolution(300, 100, false); },
             true}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// The scene is untouched throughout. Forgetting alone makes the next record count as changed, and
// drawn() then sets a baseline again, so the record after it is unchanged.
TEST_F(FrameChangesTest, AForgottenRecordDrawsTheNextFrame) {
    changes.forget();
    record();
    EXPECT_TRUE(changes.changed());
    changes.drawn();
    record();
    EXPECT_FALSE(changes.changed());
}

// Compared with the last frame drawn, not with the last frame seen: a change left undrawn
// still counts, and a change undone before the next frame drawn does not.
TEST_F(FrameChangesTest, ComparesWithTheLastFrameDrawn) {
    // The baseline has the body at x = 0. Moved to 1, it differs; with nothing done it is still 1
    // against 0; back at 0 it matches again, though no frame was drawn in between.
    EXPECT_TRUE(changedBy([&] { body.setLocalPosition({1, 0, 0}); }));
    EXPECT_TRUE(changedBy([] {}));
    EXPECT_FALSE(changedBy([&] { body.setLocalPosition({0, 0, 0}); }));
}

// The baseline is taken after three steps, when smoke has already been emitted. One more step
// moves the simulation on, and the empty change shows that time alone makes the difference.
TEST_F(FrameChangesTest, MovingParticlesChangeEveryFrame) {
    auto& smoke = make("Smoke").addComponent<vz::ParticleSystem>();
    smoke.emissionRate = 100;
    steps(3, 0.1f);
    drawn();
    steps(1, 0.1f);
    EXPECT_TRUE(changedBy([] {}));
}

}  // namespace
