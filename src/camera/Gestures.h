#pragma once
// The touch and mouse gestures the hand-written camera components share: the pointer a one-finger
// drag follows, the joystick offset of that drag, and the pinch step of two fingers.
#include <optional>

#include "platform/input.h"
#include "platform/math.h"

namespace vz {
class CameraBrain;
class Engine;
class Log;
}  // namespace vz

// The brain on the main camera, or nullptr without one.
vz::CameraBrain* mainCameraBrain(vz::Engine& engine);

// The one pointer a drag follows: touch 0 while exactly one touch is down; while none is, the
// primary mouse button at the pointer (began as it goes down, moved while the pointer moves,
// ended as it comes up). Nothing with two or more touches or with the button up.
std::optional<vz::Touch> dragPointer(const vz::Input& input);

// One frame of the joystick drag. Touching down sets startPos; in a frame in which the pointer
// moved, direction is its offset from startPos (which stays), and an offset of 0.01 or more comes
// back clamped per component to [-maxSpeed, maxSpeed] and is logged. Held still, ended or
// cancelled: nothing.
std::optional<vz::Vec2> joystickOffset(const vz::Touch& pointer, vz::Vec2& startPos,
                                       vz::Vec2& direction, float maxSpeed, vz::Log& log);
// The wanted angles after a joystick step, as the drag logs them.
void logAngles(vz::Log& log, float xDeg, float yDeg);

// One frame of the two-finger pinch, with touches 0 and 1 and their positions when touch 1 went
// down (recorded here as it does). True when the spread has grown by more than 180 pixels since
// then, false when it has shrunk by more, in a frame in which either finger moved; else nothing.
std::optional<bool> pinchSpreading(const vz::Input& input, vz::Vec2& oldPosition1,
                                   vz::Vec2& oldPosition2);
