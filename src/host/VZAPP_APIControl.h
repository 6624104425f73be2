#pragma once
// The second-generation command surface: it parses the host's texts and calls the component
// that owns the effect, answers FetchState, getSystemInfo and a few commands of its own, and
// on creation applies the start-up configuration, announces the loader and takes the main
// outside camera's aim.
#include <string>

#include "host/CommandSurface.h"
#include "platform/display.h"
#include "platform/post_pass.h"
#include "platform/registry.h"
#include "platform/rig.h"

class CarWrapControl;

namespace Vz::vzapp {

class MatSwitch;
class VZAPP_AnimationControl;
class VZAPP_CarPhysicsOpeation;
class VZAPP_CarPlate;

class VZAPP_APIControl : public CommandSurface<VZAPP_APIControl> {
    VZ_COMPONENT(VZAPP_APIControl)
  public:
    // What getSystemInfo reports about the graphics device; every member is a text.
    struct SystemInfoBean {
        std::string graphicsDeviceName;
        std::string graphicsDeviceVersion;
        std::string graphicsMemorySize;
        std::string graphicsMultiThreaded;  // "True" or "False"
        std::string supportedRenderTargetCount;

        static SystemInfoBean of(const vz::GraphicsDevice& device);
        // One compact object, members in declaration order; invalid UTF-8 becomes U+FFFD.
        std::string toJson() const;
    };

    // The argument goes to the host unchanged.
    void CallNative(const std::string& str);
    void SetLog(const std::string& log);
    // Reports MS's body, interior and wheel numbers; the argument is ignored.
    void FetchState(const std::string& dummy);
    // Re-applies MS's configuration, then variant 1 in material slots 1 to 4.
    void initALL();

    void ConfigureSwitch(const std::string& code);
    // "<slot>_<variant>[_...]": the variant in that slot of MS's numbered table.
    void ControlCarMats(const std::string& text);

    void SwithAntialiasing(const std::string& index);
    void SetCameraBGColor(const std::string& color);
    void getSystemInfo();

    // Doors 1 LF, 2 RF, 3 LR, 4 RR. DoorControl toggles the door by swinging, then the foot
    // step and handles follow whether any door is open.
    void DoorControl(const std::string& index);
    // 1 opens, 0 closes; the front doors and, on these commands, the rear doors swing.
    void ControlLFDoor(const std::string& state);
    void ControlRFDoor(const std::string& state);
    void ControlLRDoor(const std::string& state);
    void ControlRRDoor(const std::string& state);
    // As above, but the rear doors slide; exactly "1" on a rear door first turns the outside
    // view toward that side.
    void ControlLFDoorTranslation(const std::string& state);
    void ControlRFDoorTranslation(const std::string& state);
    void ControlLRDoorTranslation(const std::string& state);
    void ControlRRDoorTranslation(const std::string& state);

    // Toggles window slot 1 to 4.
    void WindowControl(const std::string& index);
    // Percent open; the slots are LF 1, LR 2, RF 3, RR 4.
    void ControlLFWindow(const std::string& percent);
    void ControlLRWindow(const std::string& percent);
    void ControlRFWindow(const std::string& percent);
    void ControlRRWindow(const std::string& percent);
    // The rear sunshades' opening, 0 to 100.
    void ControlLRSunShine(const std::string& opening);
    void ControlRRSunShine(const std::string& opening);

    // Fuel flap and charge-port flap: 1 opens, 0 closes.
    void ControlGasDoor(const std::string& state);
    void ControlChargeDoor(const std::string& state);

    // Body, charging and drive: each parses its number and calls the mechanics.
    void ControlBonnet(const std::string& state);
    void ControlTailGate(const std::string& percent);
    void ControlSunShade(const std::string& percent);
    void ControlLRealViewMirror(const std::string& state);
    void ControlRRealViewMirror(const std::string& state);
    void ControlFridgeType(const std::string& type);
    void ChangeChargingStation(const std::string& station);
    void ControlCharging(const std::string& mode);
    void ControlDischarging(const std::string& mode);
    void ControlChargingSpeed(const std::string& speed);
    void ControlVehicleSpeed(const std::string& fraction);
    void ControlVehicleMaxSpeed(const std::string& speed);
    void ControlSetLuxOrAce(const std::string& variant);
    void ControlHighOrLowModel(const std::string& style);
    void SetBackGround(const std::string& pixels);
    void SetMainCameraRenderCountCallback(const std::string& count);

    // The plate number unchanged to carPlate's updatePlate.
    void SetLicensePlate(const std::string& plateNumber);
    // The file path unchanged to wrap's LoadUVTexture.
    void SetPPF(const std::string& filePath);

    // An integer: a value other than the last one accepted toggles the roof window (1) or
    // closes it (any other value).
    void InTopWindow(const std::string& index);
    // Exactly "1" spins the wheels; any other text stops them.
    void SetKTA_WheelRotation(const std::string& state);
    // For scene controls: the foot step with that state.
    void pedal(bool b);

    // Decimal numbers, applied at once to the outside view: the turn speed of mainVcam's
    // horizontal drag, then AC's view angle, framing distance and field of view.
    void SetCamRoatatespeed(const std::string& speed);
    void ControlCameraAngle(const std::string& degrees);
    void SetCamDis(const std::string& distance);
    void SetCamFOV(const std::string& degrees);

    vz::Ref<VZAPP_CarPhysicsOpeation> CPO;
    vz::Ref<MatSwitch> MS;
    vz::Ref<VZAPP_AnimationControl> AC;
    vz::Ref<vz::VirtualCamera> mainVcam;
    vz::Ref<VZAPP_CarPlate> carPlate;
    vz::Ref<::CarWrapControl> wrap;

  private:
    vz::Ref<vz::VirtualCamera> V1pov;  // mainVcam's aim, taken on creation

  public:
    vz::Ref<vz::Antialiasing> antialiasing;

  protected:
    void onCreate() override;

  private:
    void slideRearDoor(int index, int sideCamera, const std::string& state);

    int temp = 0;   // the last door or window number toggled
    int temp2 = 0;  // unused
    int currentTopWindowIndex = 0;
};

}  // namespace Vz::vzapp
