#pragma once
// The display commands of the command surfaces, in one place for both generations: each takes
// the engine and the host's text, parses it (a failure aborts before anything changes) and
// applies it to the platform's display or the main camera.
#include <string>

namespace vz {
class Engine;
}

class DisplaySettings {
  public:
    DisplaySettings() = delete;

    // Target frame rate, a decimal integer.
    static void setFPS(vz::Engine& engine, const std::string& text);
    // Multisample anti-aliasing sample count, a decimal integer.
    static void setMSAA(vz::Engine& engine, const std::string& text);
    // "1" enables the FXAA pass on the main camera's object, any other text disables it; without
    // a main camera or such a pass it aborts.
    static void setFXAA(vz::Engine& engine, const std::string& text);
    // "<width>,<height>[,...]": windowed, then the log line with both texts as written.
    static void setResolution(vz::Engine& engine, const std::string& text);
    static void changeLandscape(vz::Engine& engine);
    static void verticalScreen(vz::Engine& engine);
    // RRGGBB in hexadecimal; each channel byte divided by 256, alpha 1.
    static void setCameraBGColor(vz::Engine& engine, const std::string& text);
};
