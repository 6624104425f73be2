#pragma once
// Display and quality settings the host tunes, and what the graphics device reports. The
// renderer applies the settings and fills in the device; without one, the headless description
// below stands (docs/conventions.md).
#include <string>

namespace vz {

struct GraphicsDevice {
    std::string name = "Headless";
    std::string version = "none";
    int memoryMB = 0;
    bool multiThreaded = false;
    int renderTargets = 1;
};

enum class ScreenOrientation { Portrait, LandscapeLeft, LandscapeRight, PortraitUpsideDown };

class Display {
  public:
    // Frames per second the frame pacing aims at; -1: the platform's default.
    int targetFrameRate = -1;
    // Multisample anti-aliasing samples per pixel; 1 is off. Passed on untested.
    int msaaSamples = 1;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    GraphicsDevice device;

    int width() const { return width_; }
    int height() const { return height_; }
    bool fullScreen() const { return fullScreen_; }
    // The output size; sizes are passed on untested, the renderer decides what it can do.
    void setResolution(int width, int height, bool fullScreen);

  private:
    int width_ = 1920;
    int height_ = 1080;
    bool fullScreen_ = true;
};

}  // namespace vz
