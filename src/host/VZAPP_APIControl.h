#pragma once
// The second-generation command surface: it parses the host's texts and calls the component
// that owns the effect, answers FetchState, getSystemInfo and a few commands of its own, and
// on creation applies the start-up configuration and announces the loader.
#include <string>

#include "appearance/vzapp/MatSwitch.h"
#include "host/CommandSurface.h"
#include "mechanics/VZAPP_AnimationControl.h"
#include "platform/display.h"
#include "platform/post_pass.h"
#include "platform/registry.h"

namespace Vz::vzapp {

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

    // An integer: a value other than the last one accepted toggles the roof window (1) or
    // closes it (any other value).
    void InTopWindow(const std::string& index);
    // Exactly "1" spins the wheels; any other text stops them.
    void SetKTA_WheelRotation(const std::string& state);

    // The mechanics, main virtual camera, plate and wrap references come with their
    // components.
    vz::Ref<MatSwitch> MS;
    vz::Ref<VZAPP_AnimationControl> AC;
    vz::Ref<vz::Antialiasing> antialiasing;

  protected:
    void onCreate() override;

  private:
    int currentTopWindowIndex = 0;
};

}  // namespace Vz::vzapp
