#pragma once
// The orbit camera of web-style scenes: moves its own object (a virtual camera of the rig) on a
// sphere around target. One finger (or the held primary mouse button) turns it like a joystick,
// two fingers pinch the distance; rotation and distance follow the wanted values at their
// damping rates. Runs after the frame's updates, before the rig.
#include "camera/CameraBase.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace vz {
class CameraBrain;
struct Touch;
}  // namespace vz

namespace my::vzweb {

class CameraRotate : public ::CameraBase {
    VZ_COMPONENT(CameraRotate)
  public:
    vz::Ref<vz::Object> target;  // the point orbited
    float maxDistance = 60;
    float minDistance = 20;
    float zoomSpeed = 0.2f;  // pinch step, a fraction of the distance
    // Per second; 0 (unset) holds the rotation or the distance where it is.
    float rotateDampping = 0;
    float zoomDampping = 0;
    // Degrees per second per pixel of finger offset, for yaw and pitch.
    float xSpeed = 10;
    float ySpeed = 10;
    float maxSpeed = 40;  // pixels: the limit of each component of the finger offset
    float xDeg = 0;       // wanted yaw
    float yDeg = 0;       // wanted pitch
    float currentDistance = 0;
    float desiredDistance = 0;
    float startDistance = 0;
    vz::Quat desiredRotation;
    vz::Quat startRotation;  // the local rotation on creation
    vz::Vec3 startPosition;  // the local position on creation
    // Both touches' screen positions when the second went down.
    vz::Vec2 oldPosition1;
    vz::Vec2 oldPosition2;

    // From the object's world position to the target's.
    float GetDistance() const;
    // The wanted angles go back to the start rotation's; the camera turns only once the next
    // drag step has made them the wanted rotation.
    void ResetAngle();

  protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void afterUpdate() override;

  private:
    void drag(const vz::Touch& pointer);
    void pinch();
    void place();
    void resetDistance();

    vz::Ref<vz::CameraBrain> brain;
};

}  // namespace my::vzweb
