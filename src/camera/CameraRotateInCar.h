#pragma once
// Looking around from a fixed seat with one finger (or the held primary mouse button), like a
// joystick: the finger's offset from where it touched down sets the turn rate, limited per axis.
// The object turns smoothly toward the wanted direction and, when asked, slides along its local
// depth axis as the view turns away from straight ahead (yaw 90), so a seat camera can lean
// toward a side.
#include "camera/CameraBase.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace vz {
class CameraBrain;
struct Touch;
}  // namespace vz

class CameraRotateInCar : public CameraBase {
    VZ_COMPONENT(CameraRotateInCar)
  public:
    // Degrees per second per pixel of finger offset, for yaw and pitch.
    float xSpeed = 10;
    float ySpeed = 10;
    float rotateSpeed = 2;  // how fast the rotation follows the wanted one, per second
    float maxSpeed = 40;    // pixels: the limit of each component of the finger offset
    float xDeg = 0;         // wanted yaw
    float yDeg = 0;         // wanted pitch
    vz::Quat desiredRotation;
    vz::Quat startRotation;       // the local rotation on creation
    float MovingRange = 0.0025f;  // depth slide per degree of yaw away from 90
    bool rightDir = false;        // slides toward -z
    bool needchangepos = false;
    vz::Vec3 PosTemp;  // where the slide puts the object; x and y stay those on creation
    vz::Vec3 motopos;  // the local position on creation

    // | | |F - 90| - 180 | - 180 |: for F in [0, 360], the angle between F and 90.
    static float V2RotateTranslate(float F);

  protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

  private:
    void drag(const vz::Touch& pointer);
    void slide();

    vz::Ref<vz::CameraBrain> brain;
};
