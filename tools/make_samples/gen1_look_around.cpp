#include "gen1_look_around.h"

#include "fields.h"

namespace samples {

const SceneNode& addSeatLookAround(SceneNode& rig, const Interface& ui) {
    // At the eye of the driver's seat view, looking ahead (the vehicle's front is -X); pitch 0
    // lies within the look-around's limits, as its start must.
    return rig.add("DriverLookAround")
        .at({-0.15f, 1.15f, 0.42f})
        .turned({0, 270, 0})
        .note("driver's seat look-around, priority 9")
        .with("VirtualCamera", {{"priority", 9},
                                {"fieldOfView", 60},
                                {"pan", axis(0, 0, "", false, -180, 180, true)},
                                {"tilt", axis(0, 0, "", false, -70, 70, false)}})
        .with("CameraRotateInCar", {{"minAngle", -30},
                                    {"maxAngle", 40},
                                    {"canvas", field::node(*ui.canvas)},
                                    {"eventSystem", nullptr},
                                    {"xSpeed", 1},
                                    {"ySpeed", 1},
                                    {"rotateSpeed", 4},
                                    {"maxSpeed", 40},
                                    {"MovingRange", 0.0025f},
                                    {"rightDir", false},
                                    {"needchangepos", false}});
}

}  // namespace samples
