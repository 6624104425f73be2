/*
 * Reads one frame of touches or the primary mouse button and reduces it to a drag offset or a
 * pinch direction. The functions keep no state of their own: the caller owns the start positions
 * and passes them in by reference each frame, so a gesture works only if the same variables come
 * back from its first frame to its last. A mouse drag goes through dragPointer() as a made-up
 * touch, after which joystickOffset() treats both alike.
 */
#include "camera/Gestures.h"

#include <cmath>

#include "camera/Limits.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/parse.h"
#include "platform/rig.h"

namespace {

constexpr float kLeastOffset = 0.01f;  // pixels: a smaller drag offset turns nothing
constexpr float kPinchDeadZone = 180;  // pixels of spread change since the second touch

float spread(vz::Vec2 a, vz::Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The press is tested before movement, so a frame with both counts as Began and records the start
// position.
vz::TouchPhase mousePhase(const vz::Input& input) {
    if (input.getMouseButtonDown(0)) return vz::TouchPhase::Began;
    if (input.getMouseButtonUp(0)) return vz::TouchPhase::Ended;
    const bool moved = input.getAxis("Mouse X") != 0 || input.getAxis("Mouse Y") != 0;
    return moved ? vz::TouchPhase::Moved : vz::TouchPhase::Stationary;
}

}  // namespace

vz::CameraBrain* mainCameraBrain(vz::Engine& engine) {
    vz::Camera* main = vz::Camera::main(engine);
    return main ? main->object().getComponent<vz::CameraBrain>() : nullptr;
}

std::optional<vz::Touch> dragPointer(const vz::Input& input) {
    if (input.touchCount() == 1) return input.getTouch(0);
    // The release frame passes too, so a mouse drag also delivers its Ended phase.
    if (input.touchCount() > 1 || !(input.getMouseButton(0) || input.getMouseButtonUp(0)))
        return std::nullopt;
    vz::Touch mouse;
    mouse.position = input.mousePosition();
    mouse.phase = mousePhase(input);
    return mouse;
}

std::optional<vz::Vec2> joystickOffset(const vz::Touch& pointer, vz::Vec2& startPos,
                                       vz::Vec2& direction, float maxSpeed, vz::Log& log) {
    if (pointer.phase == vz::TouchPhase::Began) startPos = pointer.position;
    if (pointer.phase != vz::TouchPhase::Moved) return std::nullopt;
    // Stored before the threshold test, so the caller's direction holds the raw offset even when
    // nothing is returned. With maxSpeed 40, an offset of (100, -25) becomes (40, -25).
    direction = pointer.position - startPos;
    if (std::hypot(direction.x, direction.y) < kLeastOffset) return std::nullopt;
    direction = {clampToLimits(direction.x, -maxSpeed, maxSpeed),
                 clampToLimits(direction.y, -maxSpeed, maxSpeed)};
    log.error("AFTER direction.x:" + vz::formatFloat(direction.x) +
              "/direction.y:" + vz::formatFloat(direction.y));
    return direction;
}

void logAngles(vz::Log& log, float xDeg, float yDeg) {
    log.error("xDeg:" + vz::formatFloat(xDeg) + "/yDeg:" + vz::formatFloat(yDeg));
}

// Needs at least two touches down, since touches 0 and 1 are read unchecked.
std::optional<bool> pinchSpreading(const vz::Input& input, vz::Vec2& oldPosition1,
                                   vz::Vec2& oldPosition2) {
    const vz::Touch& first = input.getTouch(0);
    const vz::Touch& second = input.getTouch(1);
    if (second.phase == vz::TouchPhase::Began) {
        oldPosition1 = first.position;
        oldPosition2 = second.position;
    }
    if (first.phase != vz::TouchPhase::Moved && second.phase != vz::TouchPhase::Moved)
        return std::nullopt;
    const float d = spread(first.position, second.position) - spread(oldPosition1, oldPosition2);
    // From a starting spread of 200, 380 still gives nothing and 381 gives true. The recorded
    // positions stay, so past the dead zone each further frame with movement reports another step.
    if (std::abs(d) <= kPinchDeadZone) return std::nullopt;
    return d > 0;
}
