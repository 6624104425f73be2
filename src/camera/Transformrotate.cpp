#include "camera/Transformrotate.h"

#include <cmath>

#include "platform/abort.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/physics.h"

VZ_REGISTER(Transformrotate, "Transformrotate",
            VZ_FIELDS(t, target, mousemotopos, temp, motorot, count, countlimit, needrotate, isopen,
                      speed))

namespace {

constexpr float kTapSlop = 100;  // pixels the pointer may travel during a tap

// A yaw rounded to the nearest whole degree, halves to the even neighbour, in [0, 360): the
// stop yaws are compared this way, so a start yaw read back as 359.99 still stops the turn at 0,
// and an open yaw that is no whole number ends at its nearest degree.
float wholeYaw(float degrees) {
    const float r = std::fmod(std::nearbyint(degrees), 360.0f);
    return r < 0 ? r + 360 : r;
}

}  // namespace

void Transformrotate::start() {
    motorot = object().eulerAngles();
    temp = {0, target.y > 180 ? -1.0f : 1.0f, 0};
}

void Transformrotate::update() {
    tapTest();
    rotating();
}

void Transformrotate::tapTest() {
    const vz::Input& input = engine().input();
    if (input.getMouseButtonDown(0)) mousemotopos = input.mousePosition();
    if (input.getMouseButton(0)) ++count;
    if (!input.getMouseButtonUp(0)) return;
    const vz::Vec2 at = input.mousePosition();
    const bool tap =
        count < countlimit && std::hypot(at.x - mousemotopos.x, at.y - mousemotopos.y) < kTapSlop;
    count = 0;
    // A tap during a turn lets it run on.
    if (tap && tapHitsThis()) needrotate = true;
}

bool Transformrotate::tapHitsThis() {
    const vz::Camera* camera = vz::Camera::main(engine());
    if (!camera) throw vz::MissingReference("there is no main camera");
    ray = camera->screenPointToRay(engine().input().mousePosition());
    const auto hit = engine().physics().raycast(ray);
    if (!hit) return false;
    // By name: another object of the same name counts as this one.
    return hit->object->name() == object().name();
}

void Transformrotate::rotating() {
    if (!needrotate) return;
    const float yaw = wholeYaw(object().eulerAngles().y);
    const float stop = wholeYaw(isopen ? motorot.y : target.y);
    if (yaw == stop) {
        needrotate = false;
        isopen = !isopen;
        return;
    }
    object().rotate(temp * (isopen ? -speed : speed));
}
