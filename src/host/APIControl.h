#pragma once
// The first-generation command surface: it parses the host's texts and calls the component that
// owns the effect, and reports back through CallJs. On creation it initialises the scene's
// components and announces that the viewer has started.
#include <string>

#include "host/CommandSurface.h"
#include "platform/registry.h"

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

    // The mechanics, camera, hotspot, animator, zoom, line, radar and ambient-light references
    // come with their components.
    vz::Ref<MatSwitch> MS;  // may be unset
    bool isInCar = false;   // true while an inside camera view is selected

  protected:
    void onCreate() override;
};
