#pragma once
// The first-generation command surface: it parses the host's texts and calls the component that
// owns the effect, and reports back through CallJs. On creation it initialises the scene's
// components and announces that the viewer has started.
#include <cstdint>
#include <string>

#include "host/CommandSurface.h"
#include "platform/registry.h"

class Ambientlight;
class AnimationControl;
class Controller3D;
class btncontrol;
class CamRigController;
class CameraZoom;
class LeidaParticle;
class LineControl;
enum class CameraView : int32_t;
class CarPhysicsOpeation;
class MatSwitch;

class APIControl : public CommandSurface<APIControl> {
    VZ_COMPONENT(APIControl)
  public:
    // Sends "VR:ButtonClicked:" followed by str: the generation's general report.
    void CallJs(const std::string& str);
    void initALL();

    void ConfigureSwitch(const std::string& code);

    // "<width>,<height>[,...]", windowed.
    void SetResolution(const std::string& str);
    void ChangeLandscape();
    void VerticalScreen();

    // Vehicle mechanics (APIControl_mechanics.cpp). Doors 1 LF, 2 RF, 3 LR, 4 RR; exactly "1"
    // first turns the outside view to the driver's door; the foot step follows the doors.
    void DoorControl(const std::string& index);
    // Toggles window slot 1 to 4.
    void WindowControl(const std::string& index);
    void TrunkControl();
    void Fridge();
    // The hotspot set's special button follows the screen: hidden at once when it stows, shown
    // once it has deployed.
    void Rear_HMI();
    // Every door and the tailgate; also the first step of the in-car views.
    void CloseAllDoors();
    void DoRearSeat();
    void DoFrontSeats();
    // "Lux", "Ace" or "Eco".
    void ChangeCarType(const std::string& type);
    // The text prefixes the line's report.
    void SetLineState(const std::string& str);
    // Starts the active scene afresh: every component from its creation state.
    void InitSceen();
    // For scene controls and ConfigureSwitch.
    void SetScreenTex(int index);
    void pedal(bool b);

    // Animator parts.
    void SmallDesk();
    void RVBTopWindow();
    void LegHolder();
    // The roof sunshade of the mechanics.
    void InTopWindow();
    // Exactly "true" opens the table; any other text closes it.
    void Setdeskstate(const std::string& str);
    void OnclickRVBTopcover();

    // Camera views (APIControl_camera.cpp). Each seat view closes the doors and the tailgate,
    // switches, selects its seat button and looks ahead (horizontal 90, vertical 0).
    void GoinToOut();
    void GoinToDrv();
    void GoinToRow2Car();
    void GoinToRow2CarL();
    void GoinToRow3Car();
    // Exactly "1": the intro goes on to the driver's seat.
    void InitIndrv(const std::string& state);
    bool GetNeedDrv() const { return needIndrv; }
    // "Inside" or "Outside", as the last view command chose.
    std::string GetCamePos() const;
    // Reports GetCamePos as a button report, then as "VR:CamState:<pos>".
    void GetCamState();
    // Look speed of the four seat views (integer).
    void SetCamRotSpeed(const std::string& speed);
    // Exactly "1" swaps the drag axes outside and inside.
    void SetRevertRotate(const std::string& state);
    // Decimal degrees.
    void SetOutsideFOV(const std::string& fov);
    void SetInsideFOV(const std::string& fov);
    // Zoom: exactly "1" enables it; the speeds scale by an integer percent of their current value.
    void SetZoomState(const std::string& state);
    void SetCamZoomSpeed(const std::string& percent);
    void SetCamZoomSpeedInside(const std::string& percent);

    // Ambient light (APIControl_ambient.cpp), through the Ambientlight on this object: a decimal
    // strength, and red, green and blue as integers joined by ','.
    void SetAmbientPow(const std::string& str);
    void SetAmbientColor(const std::string& str);

    // Dimension-line labels and sensor effects (APIControl_sensors.cpp). A decimal number: the
    // size of every label of line.
    void SetTextSize(const std::string& size);
    // Exactly "1" plays the radar effect (the ultrasonic one); any other text stops it.
    void SetMillimeter(const std::string& state);
    void SetUltrasonic(const std::string& state);
    static void describeSensors(vz::TypeBuilder<APIControl>& t);

    // Hotspot set (APIControl_controls.cpp). "<holder name or ALL>,<state>", then the done
    // reports with the argument as it came.
    void BtnControl(const std::string& str);
    // "<factor>,<minimum>,<maximum>" for every in-car button.
    void SetInsideBtnScale(const std::string& str);
    // Decimal uniform scale of the outside buttons.
    void SetOutSideBtnScale(const std::string& str);
    // The set taken from C3D at start-up, for the view controller's synchronisation.
    vz::Ref<btncontrol> hotspotSet() const { return BTNC; }

    vz::Ref<CarPhysicsOpeation> CPO;
    vz::Ref<CamRigController> CMC;  // when unset, the one on the main camera's parent
    vz::Ref<Controller3D> C3D;
    vz::Ref<MatSwitch> MS;  // may be unset
    vz::Ref<AnimationControl> AC;
    vz::Ref<CameraZoom> CZ;
    bool isInCar = false;  // true while an inside camera view is selected
    vz::Ref<LineControl> line;
    vz::Ref<LeidaParticle> radar;

  protected:
    void onCreate() override;
    // P and M switch the trim to Lux and Ace (both, in that order, in one frame), then the
    // periodic collection.
    void update() override;

  private:
    vz::Object& mainCameraParent() const;
    void takeHotspotSet();
    void goInside(CameraView view, int seatButton);
    // The hotspot set's seat button of an in-car view: 0 driver, 1 row 2 left, 2 row 2 right,
    // 3 row 3.
    void selectSeatButton(int seatButton);

    vz::Ref<Ambientlight> ALC;  // taken from this object by initALL
    vz::Ref<btncontrol> BTNC;
    bool needIndrv = false;
    int temp = 0;   // the last door or window number toggled
    int temp2 = 0;  // unused
};
