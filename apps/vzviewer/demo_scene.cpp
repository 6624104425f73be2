/*
 * Builds the "Demo" scene in code and registers its builder with the engine, along with the
 * component types it uses.
 */
#include "vzviewer/demo_scene.h"

#include "platform/engine.h"
#include "platform/scene.h"
#include "vzviewer/DemoDoor.h"
#include "vzviewer/DemoReporter.h"

namespace vzviewer {

namespace {

void buildDemo(vz::Scene& scene) {
    vz::Object& car = scene.createObject("Car");
    auto& reporter = car.addComponent<DemoReporter>();

    scene.createObject("Body", &car).setLocalPosition({0, 0.6f, 0});

    vz::Object& hinge = scene.createObject("DoorLF", &car);
    hinge.setLocalPosition({-0.85f, 0.7f, 1.1f});
    hinge.addComponent<DemoDoor>().reporter = &reporter;
    vz::Object& panel = scene.createObject("Panel", &hinge);
    // Set off from the hinge's origin along z, so that turning the hinge carries the panel around
    // it instead of spinning it in place.
    panel.setLocalPosition({0, 0, -0.55f});
    vz::Object& window = scene.createObject("Window", &panel);
    // Positions are relative to the parent: 0.7 for the hinge plus 0.45 puts the window 1.15 above
    // the car's origin.
    window.setLocalPosition({0, 0.45f, 0});
    window.setLocalScale({1, 0.5f, 0.05f});

    scene.createObject("ChargeCable", &car).setActive(false);
}

}  // namespace

void registerDemoScene() {
    DemoReporter::staticType();
    DemoDoor::staticType();
    vz::Engine::registerBuiltinScene("Demo", buildDemo);
}

}  // namespace vzviewer
