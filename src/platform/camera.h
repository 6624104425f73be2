#pragma once
// Cameras: what the viewer is seen through. The main camera is the first enabled camera on an
// object active in the hierarchy, scenes in order, depth first.
#include "platform/math.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace vz {

class Camera : public Component {
    VZ_COMPONENT(Camera)
  public:
    Color backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 1};
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    // The width-to-height ratio of the frame the camera was set up for; 0 for none. With one,
    // the whole of that frame stays in view on a display of another shape: a narrower display
    // widens the vertical field of view until the frame's width fits.
    float aspectRatio = 0;

    // The vertical field of view, in degrees, on a display of that aspect.
    float verticalFieldOfView(float displayAspect) const;
    // Whether anything can be seen through it: a vertical field of view above 0 and below 180.
    bool usable() const;

    // nullptr when no camera qualifies.
    static Camera* main(const Engine& engine);
    // The one that would be main with only this scene open.
    static Camera* mainOf(const Scene& scene);

    // The ray from the camera's position through a pixel of the display (origin bottom-left,
    // y up), through the vertical field of view and the display's aspect. The camera looks
    // along its +Z with its +Y up, so the screen's right is its -X.
    Ray screenPointToRay(Vec2 pixel) const;
};

}  // namespace vz
