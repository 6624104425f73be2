#pragma once
// What the vehicle mechanics of both generations share about the swing doors: the scene's doors,
// covers, closing curve and time, the driver seat, the four open flags, the covers' step and the
// seat's step.
#include <vector>

#include "base/CarBase.h"
#include "platform/curve.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/registry.h"

class VehicleDoorsBase : public CarBase {
  public:
    using Objects = std::vector<vz::Ref<vz::Object>>;

    template <typename T>
    static void describe(vz::TypeBuilder<T>& t) {
        CarBase::describe(t);
        VZ_FIELDS(t, carDoors, DoorCover, DoorClose, DoorCloseTime, carDoorsRoateVector3,
                  driverSeat);
    }

    // Doors, slots LF, RF, LR, RR.
    Objects carDoors = Objects(4);
    // Slot 0 shown only while LF is closed, 1 while RF is, 2 while LF and LR are, 3 while RF
    // and RR are.
    Objects DoorCover;
    vz::Curve DoorClose;
    float DoorCloseTime = 3;
    vz::Vec3 carDoorsRoateVector3{45, 0, 0};
    vz::Ref<vz::Object> driverSeat;

    // Slides the seat back from home while the left-front door is open; home otherwise.
    void BackSeat();
    bool IsDoorOpen() const;
    // Whether any door is turned away from its rest rotation.
    bool GetDoorPosition() const;

  protected:
    // At start-up: the scene's open rotation and the seat's home.
    void recordDoorPoses();
    // Hides the covers of open doors now and sets every cover by its doors' rest a few seconds
    // later.
    void coverStep();

    vz::Vec3 carDoorsStartRoateVector3;
    vz::Vec3 driverSeatmotopos;
    bool leftFrontDoor = false;
    bool rightFrontDoor = false;
    bool leftRearDoor = false;
    bool rightRearDoor = false;
};
