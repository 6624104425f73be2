#pragma once
// The second-generation vehicle mechanics: references to the vehicle's moving parts, their
// open/closed flags and the tweens that move them. Flags change when a motion starts, never when
// it ends; the scene is authored in the closed state and nothing moves a part at start-up.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "mechanics/PartMotions.h"
#include "mechanics/VehicleDoorsBase.h"
#include "platform/camera.h"
#include "platform/curve.h"
#include "platform/material.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/registry.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace Vz::vzapp {

class VZAPP_APIControl;

enum class CARTYPE : int32_t { RVB = 0, RVBB = 1, KTA = 2, KTB = 3, KTC = 4, SVA = 5 };

class VZAPP_CarPhysicsOpeation : public VehicleDoorsBase {
    VZ_COMPONENT(VZAPP_CarPhysicsOpeation)
  public:
    // Links and identity.
    CARTYPE cartype = CARTYPE::RVB;
    vz::Ref<VZAPP_APIControl> API;
    Objects carWrapsNode;

    vz::Vec3 carDoorsMoveVector3;  // z: outward step of a sliding door, x: travel along the body

    // Window slots 1 to 6 and the four panes placed by the host's position lists.
    Objects WindowR = Objects(4);
    float WindowRotatePow = 8;
    vz::Vec3 WindowScale{1, 1, 1};
    float Windowtime = 1;
    vz::Vec3 windowScale{0.01f, 0.007f, 0.01f};
    vz::Vec3 motowindowScale{0.01f, 0.01f, 0.01f};
    float windowOpenpro = 0.2f;
    std::vector<vz::Vec3> OldWindowMove;
    std::vector<vz::Vec3> WindowMove;
    Objects window = Objects(4);

    // Sunshades: slot 0 left rear, 1 right rear.
    Objects moveObjs = Objects(2);
    std::vector<vz::Vec3> MovePosStart;
    std::vector<vz::Vec3> MovePosEnd;
    std::vector<vz::Vec3> MoveRotStart;
    std::vector<vz::Vec3> MoveRotEnd;
    std::vector<float> MoveOpenValue;  // 0 to 100, whole numbers
    std::vector<float> MoveSpeed;      // opening per second

    // Tailgate, bonnet, mirrors.
    vz::Ref<vz::Object> trunkLid;
    vz::Vec3 trunkLidRoateVector3;
    Objects Trunkbar;
    vz::Vec3 Trunkrotation;
    vz::Vec3 TrunkrotationMoto;
    vz::Vec3 Trunkscale;
    vz::Curve curve;
    vz::Ref<vz::Object> bonnet;
    vz::Vec3 bonnetRoateVector3;
    vz::Ref<vz::Object> left_Sidemirror;
    vz::Ref<vz::Object> right_Sidemirror;
    vz::Vec3 mirrorRoateVector3;
    vz::Vec3 LmirroRotate{0, 0, -90};
    vz::Vec3 RmirroRotate{0, 0, 90};
    vz::Vec3 LmotoMirroRotate;
    vz::Vec3 RmotoMirroRotate;

    // Roof sunshade, fridge, rear screen.
    vz::Ref<vz::Object> TopWindowFront;
    vz::Ref<vz::Object> TopWindowBack;
    vz::Ref<vz::Object> Fridge;
    Objects Fridges = Objects(3);
    vz::Vec3 FridgeTarget;
    vz::Ref<vz::Object> Rear_HMI;
    vz::Ref<vz::Object> Rear_HMI_Pivot;
    vz::Vec3 HMITarget;
    vz::Vec3 Pivottarget;
    float RHMITime = 2;

    // Charging and fuel.
    vz::Ref<vz::Object> leftCharge;   // fuel flap
    vz::Ref<vz::Object> rightCharge;  // charge-port flap
    vz::Vec3 leftchargeRoateVector3;
    vz::Vec3 chargeRoateVector3;
    vz::Vec3 zeroStartRoateVecYouXiang{-90, 0, 0};
    vz::Ref<vz::Object> Chargeline;
    vz::Ref<vz::Object> DisChargingline;
    vz::Ref<vz::Material> ChargelineMat;
    vz::Ref<vz::Material> ChargeBarMat;
    vz::Ref<vz::Material> DisCharginglineMat;
    vz::Ref<vz::Material> DisChargingBarMat;
    vz::Color ChargelineMatColor = vz::Color::clear();
    vz::Color ChargeBarMatColor = vz::Color::clear();
    vz::Color DisCharginglineMatColor = vz::Color::clear();
    vz::Color DisChargingBarMatColor = vz::Color::clear();
    Objects ChargingStation;
    int32_t ChargingLevel = 0;

    // Wheels, pedals, variants, background.
    Objects AllWheel;
    float baseSpeed = 10;
    float moveSpeed = 0;  // fraction of maxSpeed; 0 stops the spin
    float maxSpeed = 100;
    vz::Vec3 wheelRotate{0, 0, -1};
    Objects KTAPedal;
    vz::Ref<vz::Object> _Ace;
    vz::Ref<vz::Object> _Lux;
    Objects highModelObjects;
    Objects lowModelObjects;
    Objects dow_low;
    Objects dow_high;
    Objects int_low;
    Objects int_high;
    vz::Ref<vz::Image> IMG;

    // Doors take the command index: 1 LF, 2 RF, 3 LR, 4 RR.
    void OnClickOpenOrCloseCarDoor(int index);
    // controlIdnex 1 opens, 0 closes; door 1 runs the seat step whatever it is.
    void OnClickOpenOrCloseCarDoor(int index, int controlIdnex);
    // As the swing to a state, but the rear doors slide: outward, then along the body.
    void OnClickOpenOrCloseCarDoorTranslation(int index, int controlIdnex);
    void OnCloseAllDoors();
    using VehicleDoorsBase::IsDoorOpen;
    // By slot: 0 LF, 1 RF, 2 LR, 3 RR.
    bool IsDoorOpen(int i) const;

    // Toggles window slot 1 to 4 between tilted open and shut.
    void OnClickWindowRotation(int i);
    // Moves window slot 1 to 6 to a percentage of the way between its two positions.
    void OnClickWindowRotation(int i, float index);
    // Moves a sunshade at its own MoveSpeed; speed is not used.
    void SetMoveAnim(float endValue, int dex, float speed);
    // "a,b,c,d": percentages placing the four panes at once.
    void onWindowStateChanged(const std::string& state);
    // As above, then reports the text unchanged to the host activity.
    void onWindowPosChanged(const std::string& position);
    void GetState(const std::string& str);

    // Tailgate toggle; a running motion is not stopped.
    void OnClickTrunkLid();
    // Tailgate to a percentage; stops the previous percentage motion where it is. The struts
    // follow the scene's curve of the unclamped fraction.
    void OnClickTrunkLid(float index);
    void OnCloseTrunkLid();
    // 1 opens, 0 closes; any other value drives the bonnet again to its current state.
    void OnClickBonnet(int state);
    // One mirror: 1 unfolds, 0 folds, other values nothing.
    void OnMirrorFold(int index, bool isLeft);
    void OnClickRearviewMirror();
    // Roof sunshade to a percentage open; dropped while the sunshade moves.
    void OnClickCarTopWindow(float index);
    void OnClickCarTopWindow();
    // false draws the roof sunshade at once; true does nothing.
    void SetKTATopWindowState_inside(bool b);
    void SetKTATopWindowState_outside(bool b);
    void TopWindowMove(vz::Object& T, vz::Vec3 target);
    // Dropped while the fridge moves.
    void OnClickFridge();
    // Shows variant type only; a type outside the array hides all.
    void SetFridgeType(int type);
    // True when the screen deploys.
    bool OnclickRear_HMI();
    bool IsHMIinpos() const;

    // Fuel flap and charge-port flap: 1 opens, 0 closes. Either flap's new state decides whether
    // the left sliding door opens half way.
    void OnClickLeftCharge(int index);
    void OnClickRightCharge(int index);
    // b connects (flap, station, view turned to the charging side); isOpen lights the flow.
    void SetChargingline(bool b, bool isOpen);
    void SetDisChargingline(bool b, bool isOpen);
    void SetCharginglineSpeed(float speed);
    // Lit: color; unlit: opaque black.
    void ChargeState(bool isOpen, const vz::Ref<vz::Material>& obj, vz::Color color,
                     const std::string& name);
    void SetChargingStation(bool isOpen);
    // 1-based; 0 hides every station and keeps the selection.
    void SetChargingStationLevl(int index);

    // One frame of wheel spin at speed (a fraction of maxSpeed).
    void ContorlWheels(float speed);
    void SetKTAPedalActive(bool b);
    // 0 and 2 low detail, 1 and 3 high; each style also shows its own group. Others: nothing.
    void ChangeHighModel(int modelStyle);
    // 0 shows the first trim, 1 the second, other values neither; needs both objects.
    void ChangeLuxOrAce(float isShow);
    // Fits the background image to the screen width, movePos pixels above the middle.
    void SetBackGroundIMGPos(float movePos);
    // Places the background image by a percentage of its travel.
    void SetBackGroundIMG(float pos);
    // Starts counting main-camera renders; the count-th after this call is reported to the
    // host once.
    void SetMainCameraRenderCountCallback(int count);

  protected:
    void start() override;
    void update() override;
    void onDestroy() override;

  private:
    struct Door;

    static const Door* door(int index);
    vz::Vec3 openRotation(const Door& d) const;
    // The toggle's flag flip, swing and cover step.
    void toggleDoor(const Door& d);
    void swingToState(int index, int controlIdnex);
    void slideToState(const Door& d, bool open);

    bool* windowFlag(int i);
    vz::Tween moveWindow(vz::Object& w, int k, float p);
    void sunshadePose(int dex, float v);
    void moveFlap(const vz::Ref<vz::Object>& flap, bool& flag, vz::Vec3 openRotation, int state);
    void moveTrunk(const parts::TailgatePose& pose);
    vz::Tween& mirrorTween(bool isLeft);
    vz::Object& mirror(bool isLeft) const;
    // Takes the roof sunshade's busy lock, released after its motion time.
    bool lockTopWindow();
    void scaleRolls(float front, float back, float duration);
    // Cables the scene left empty come from the children of "Chargelines".
    void findCables();
    // Moves whichever flap stands at z 0: the charge port if there is one, else the fuel flap.
    void flapStep(bool b);
    void onPostRender(vz::Camera& camera);
    vz::Object& backgroundImage() const;
    void rotateWheels(vz::Vec3 euler, bool shownOnly);

    vz::Vec3 zeroStartRoateVec;  // closed rotation; its x and z also close a sliding door
    // A sliding door's two handles both hold its two-phase sequence.
    vz::TweenHandle LFTweenC = vz::Tween();
    vz::TweenHandle RFTweenC = vz::Tween();
    vz::TweenHandle LBTweenC = vz::Tween();
    vz::TweenHandle RBTweenC = vz::Tween();
    vz::TweenHandle LBTweenC2 = vz::Tween();
    vz::TweenHandle RBTweenC2 = vz::Tween();
    bool isLeftCharing =
        false;  // a charge or fuel flap is open: the left sliding door goes half way
    std::array<float, 6> lastProgress{0, 0, 0, 0, 1, 1};
    vz::Tween TWindowRotation0;
    vz::Tween TWindowRotation1;
    vz::Tween TWindowRotation2;
    vz::Tween TWindowRotation3;
    vz::Tween TWindowRotation4;
    vz::Tween TWindowRotation5;
    bool WindowFL = false;
    bool WindowFR = false;
    bool WindowBL = false;
    bool WindowBR = false;

    std::vector<vz::Tween> MoveTweeners;
    std::vector<float> culValue;
    float costTime = 0;
    vz::Vec3 nowPos;
    vz::Vec3 nowRot;

    bool onTrunkLid = false;
    vz::Tween TtrunkLid;
    vz::Tween TtrunkLid1;
    vz::Tween TtrunkLid2;
    vz::Tween TtrunkLid3;
    vz::Tween TtrunkLid4;
    bool onBonnet = false;
    bool onRearviewMirror = false;
    vz::Tween left_SidemirrorT;
    vz::Tween right_SidemirrorT;

    bool Topwindowismoving = false;
    vz::Vec3 Fidgmoto;
    bool Fridgmoving = false;
    vz::Vec3 HMIRot{0, 0, 90};
    vz::Vec3 Rhmimoto;
    vz::Vec3 Rhmi_Pivotmoto;

    bool onLeftCharge = false;
    bool onRightCharge = false;

    // Wider than the host's count, so that stopping one beyond the largest cannot overflow.
    int64_t currentframeCount = 0;
    int32_t frameCountCallback = -1;  // -1: no report requested
};

}  // namespace Vz::vzapp

template <>
struct vz::EnumNames<Vz::vzapp::CARTYPE> {
    static constexpr std::array<const char*, 6> names{"RVB", "RVBB", "KTA", "KTB", "KTC", "SVA"};
};
