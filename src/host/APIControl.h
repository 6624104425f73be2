#pragma once
// The first-generation command surface: it parses the host's texts and calls the component that
// owns the effect, and reports back through CallJs. On creation it initialises the scene's
// components and announces that the viewer has started.
#include <string>

#include "host/CommandSurface.h"
#include "platform/registry.h"

class AnimationControl;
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

    // The camera, hotspot, zoom, line, radar and ambient-light references come with their
    // components.
    vz::Ref<CarPhysicsOpeation> CPO;
    vz::Ref<MatSwitch> MS;  // may be unset
    vz::Ref<AnimationControl> AC;
    bool isInCar = false;  // true while an inside camera view is selected

  protected:
    void onCreate() override;
};
