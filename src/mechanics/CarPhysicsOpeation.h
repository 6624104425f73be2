#pragma once
// The first-generation vehicle mechanics: doors and flaps, windows and panes, tailgate, bonnet,
// mirrors, roof sunshade, fridge, rear screen, the exterior line tied to the tailgate, three trim
// groups with a screen texture per paint colour, and folding seats. Flags change when a motion
// starts, never when it ends; the scene is authored in the closed state.
#include <cstdint>
#include <string>
#include <vector>

#include "mechanics/VehicleDoorsBase.h"
#include "platform/curve.h"
#include "platform/material.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/registry.h"
#include "platform/texture.h"
#include "platform/ui.h"

class AnimationControl;
class APIControl;
class SingleButton;

class CarPhysicsOpeation : public VehicleDoorsBase {
    VZ_COMPONENT(CarPhysicsOpeation)
  public:
    using Textures = std::vector<vz::Ref<vz::Texture>>;

    // The command surface: its animator parts pop the door handles, its CallJs reports the line.
    vz::Ref<APIControl> API;

    // The doors (the base's), and the flaps, which open like doors.
    vz::Vec3 motoRoationVector3;  // closed rotation of doors and flaps
    vz::Ref<vz::Object> leftCharge;
    vz::Ref<vz::Object> rightCharge;
    vz::Vec3 chargeRoateVector3;  // x and y of an open flap; z is +60 or -60 as for doors
    // Read by the hotspot buttons, which retract the handles once every door is shut.
    using VehicleDoorsBase::leftFrontDoor;
    using VehicleDoorsBase::leftRearDoor;
    using VehicleDoorsBase::rightFrontDoor;
    using VehicleDoorsBase::rightRearDoor;
    bool onLeftCharge = false;
    bool onRightCharge = false;

    // Window slots 1 to 4 and the four panes placed by the host's position lists.
    Objects WindowR = Objects(4);
    float WindowRotatePow = 8;
    vz::Vec3 WindowScale{1, 1, 1};
    float Windowtime = 1;
    Objects window = Objects(4);
    bool WindowFL = false;
    bool WindowFR = false;
    bool WindowBL = false;
    bool WindowBR = false;

    // Tailgate, bonnet, mirrors.
    vz::Ref<vz::Object> trunkLid;
    vz::Vec3 trunkLidRoateVector3;
    Objects Trunkbar;
    vz::Vec3 Trunkrotation;
    vz::Vec3 TrunkrotationMoto;
    vz::Vec3 Trunkscale;
    bool onTrunkLid = false;
    vz::Ref<vz::Object> bonnet;
    vz::Vec3 bonnetRoateVector3;
    bool onBonnet = false;
    vz::Ref<vz::Object> left_Sidemirror;
    vz::Ref<vz::Object> right_Sidemirror;
    vz::Vec3 mirrorRoateVector3;
    bool onRearviewMirror = false;

    // Roof sunshade: two rolls scaled along their local x.
    vz::Ref<vz::Object> TopWindowFront;
    vz::Ref<vz::Object> TopWindowBack;
    vz::Vec3 frontWindowscale{14, 1, 1};
    vz::Vec3 backWindowscale{30, 1, 1};
    float targetWindowScale = 14;  // front-roll x scale that counts as drawn
    bool Topwindowismoving = false;

    // Fridge and rear screen; their homes are recorded before the first frame.
    vz::Ref<vz::Object> Fridge;
    vz::Vec3 FridgeTarget;
    vz::Vec3 Fidgmoto;
    bool Fridgmoving = false;
    vz::Ref<vz::Object> Rear_HMI;
    vz::Ref<vz::Object> Rear_HMI_Pivot;
    vz::Vec3 HMITarget;
    vz::Vec3 Pivottarget;
    vz::Vec3 HMIRot{0, 0, 90};  // local rotation of the deployed screen
    vz::Vec3 Rhmimoto;
    vz::Vec3 Rhmi_Pivotmoto;
    float RHMITime = 2;

    Objects KTAPedal;

    // The exterior line and its button's icon and label.
    vz::Ref<vz::Object> Line;
    vz::Ref<vz::Texture> Linenormal;
    vz::Ref<vz::Texture> Lineon;
    vz::Ref<vz::Texture> LineoffText;  // label shown while the line is on
    vz::Ref<vz::Texture> LineOnText;   // label shown while it is off
    vz::Ref<vz::Image> LineUI;
    vz::Ref<vz::Image> LineIMG;
    vz::Ref<SingleButton> LineBtn;  // its remembered sprite follows the line
    bool linestate = false;

    // Trims and the screen texture of each paint colour.
    Objects carLux;
    Objects carAce;
    Objects carEco;
    Textures RightTex;  // of the current trim
    vz::Ref<vz::Material> RightMat;
    Textures RightTex_Lux;
    Textures RightTex_Ace;
    int32_t LastCarPaintColor = 0;

    // Seats.
    vz::Ref<vz::Object> rearSeat;
    vz::Vec3 rearSeatRotate;
    bool isDown = false;  // rear seat folded
    vz::Ref<vz::Object> FrontSeats;
    vz::Ref<vz::Object> FrontBackrest;
    vz::Ref<vz::Object> Footdrag;
    vz::Ref<vz::Object> Footdrag_1;
    vz::Ref<vz::Object> Footdrag_2;
    Objects BackSeats;
    bool isSeatDown = false;  // front seats laid down

    // Doors take the command index: 1 LF, 2 RF, 3 LR, 4 RR. Opening pops the handles up first;
    // closing turns the door to motoRoationVector3.
    void OnClickOpenOrCloseCarDoor(int index);
    void OnCloseAllDoors();
    using VehicleDoorsBase::IsDoorOpen;
    // By slot: 0 LF, 1 RF, 2 LR, 3 RR.
    bool IsDoorOpen(int i) const;
    // Fuel flap (a left door) and charge-port flap (a right one): door toggles.
    void OnClickLeftCharge();
    void OnClickRightCharge();

    // Toggles window slot 1 to 4 between tilted open and shut.
    void OnClickWindowRotation(int i);
    // "a,b,c,d": percentages placing the four panes at once.
    void onWindowStateChanged(const std::string& state);
    // As above, then reports the text unchanged to the host activity.
    void onWindowPosChanged(const std::string& position);

    void OnClickTrunkLid();
    void OnCloseTrunkLid();
    void OnClickBonnet();
    void OnClickRearviewMirror();
    // Roof sunshade toggle; dropped for 13 seconds after each accepted toggle.
    void OnClickCarTopWindow();
    // false draws the roof sunshade at once; true does nothing.
    void SetKTATopWindowState_inside(bool b);
    void SetKTATopWindowState_outside(bool b);
    void TopWindowMove(vz::Object& T, vz::Vec3 target);
    // Dropped while the fridge moves.
    void OnClickFridge();
    // True when the screen deploys.
    bool OnclickRear_HMI();
    // Whether the screen stands exactly at its stowed position.
    bool IsHMIinpos() const;

    void SetKTAPedalActive(bool b);
    // Toggles the line; the tailgate follows it. str prefixes the report to the host.
    void SetLine(const std::string& str);
    // "Lux", "Ace" or "Eco"; any other text does nothing.
    void ChangeCar(const std::string& type);
    // Stores the colour first, so a bad index still records it.
    void SetScreenTex(int index);

    void DoRearSeats();
    void DoFrontSeats();

  protected:
    void start() override;

  private:
    struct Door;

    // The command surface's animator parts, which hold the door handles.
    AnimationControl& animator() const;

    static const Door* door(int index);
    // The toggle of a door or flap: the flag flip, the handles, the swing and the cover step.
    void toggleSwing(const vz::Ref<vz::Object>& part, bool& flag, bool left, vz::Vec3 openBase);
    bool* windowFlag(int i);
    // Front roll over 4.5 seconds, rear roll over 13, linear.
    void scaleRolls(float front, float back);
    void layFrontSeatsDown();
    void raiseFrontSeats();

    vz::Vec3 zeroStartRoateVec;  // closed rotation of the bonnet
};
