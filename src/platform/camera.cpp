/*
 * Turns a display pixel into a world ray and picks the camera the viewer sees through. The ray
 * takes its spread from verticalFieldOfView, so picking follows the same widening on narrow
 * displays. Both camera lookups share enabledCamera and differ in how they walk the objects.
 */
#include "platform/camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/display.h"
#include "platform/engine.h"
#include "platform/scene.h"

namespace vz {

VZ_REGISTER(Camera, "Camera",
            VZ_FIELDS(t, backgroundColor, fieldOfView, nearClip, farClip, aspectRatio))

float Camera::verticalFieldOfView(float displayAspect) const {
    // Keeping the frame's width in view scales the half-height tangent by aspectRatio /
    // displayAspect: 60 degrees set up for 2 and shown at 1 gives 2 * atan(0.577 * 2), about 98
    // degrees. A NaN aspect fails the test and leaves fieldOfView unchanged.
    if (!(aspectRatio > 0 && displayAspect > 0 && displayAspect < aspectRatio)) return fieldOfView;
    const float tanHalf = std::tan(fieldOfView * 0.5f * kDeg2Rad) * aspectRatio / displayAspect;
    return 2 * std::atan(tanHalf) * kRad2Deg;
}

bool Camera::usable() const {
    return fieldOfView > 0 && fieldOfView < 180;
}

Ray Camera::screenPointToRay(Vec2 pixel) const {
    const Display& display = engine().display();
    // At least 1, so a display of zero size cannot cause a division by zero.
    const float width = float(std::max(display.width(), 1));
    const float height = float(std::max(display.height(), 1));
    // Normalised device coordinates, -1 to 1 over the screen.
    const float nx = 2 * pixel.x / width - 1;
    const float ny = 2 * pixel.y / height - 1;
    const float tanHalf = std::tan(verticalFieldOfView(width / height) * 0.5f * kDeg2Rad);
    const Object& o = object();
    const Vec3 direction =
        o.forward() - o.right() * (nx * tanHalf * width / height) + o.up() * (ny * tanHalf);
    return {o.position(), direction.normalized()};
}

namespace {

Camera* enabledCamera(Object& o) {
    return o.getComponentWhere<Camera>([](const Camera& c) { return c.enabled(); });
}

}  // namespace

Camera* Camera::main(const Engine& engine) {
    // Asked every frame: the depth-first walk reuses one stack and allocates nothing.
    thread_local std::vector<Object*> stack;
    Camera* found = nullptr;
    engine.walkActive(stack, [&](Object& o) { return (found = enabledCamera(o)) != nullptr; });
    return found;
}

Camera* Camera::mainOf(const Scene& scene) {
    Camera* found = nullptr;
    scene.forEachObject([&](Object& o) {
        // The callback cannot end the walk, so found keeps the first match from being replaced.
        if (!found && o.activeInHierarchy()) found = enabledCamera(o);
    });
    return found;
}

}  // namespace vz
