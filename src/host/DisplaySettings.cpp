/*
 * Turns host text into display and camera settings. Each command parses before it assigns, so a
 * bad text leaves the old setting in place. The two that touch the main camera look it up on every
 * call, so a changed camera is followed.
 */
#include "host/DisplaySettings.h"

#include "platform/abort.h"
#include "platform/camera.h"
#include "platform/display.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/parse.h"
#include "platform/post_pass.h"

namespace {

vz::Camera& mainCamera(const vz::Engine& engine) {
    vz::Camera* camera = vz::Camera::main(engine);
    if (!camera) throw vz::MissingReference("there is no main camera");
    return *camera;
}

}  // namespace

void DisplaySettings::setFPS(vz::Engine& engine, const std::string& text) {
    engine.display().targetFrameRate = vz::parseInt(text);
}

void DisplaySettings::setMSAA(vz::Engine& engine, const std::string& text) {
    engine.display().msaaSamples = vz::parseInt(text);
}

void DisplaySettings::setFXAA(vz::Engine& engine, const std::string& text) {
    vz::FXAA* pass = mainCamera(engine).object().getComponent<vz::FXAA>();
    if (!pass) throw vz::MissingReference("the main camera's object has no FXAA pass");
    // Compared as text, not parsed, so " 1" or "01" disables the pass rather than aborting.
    pass->setEnabled(text == "1");
}

void DisplaySettings::setResolution(vz::Engine& engine, const std::string& text) {
    auto pieces = vz::split(text, ",");
    const std::string& width = vz::checked(pieces, 0);
    const std::string& height = vz::checked(pieces, 1);
    // Both numbers are parsed before the call, so a bad height cannot leave a new width behind,
    // and the log line below appears only after success.
    engine.display().setResolution(vz::parseInt(width), vz::parseInt(height), false);
    engine.log().info("设置分辨率大小，宽" + width + " 高" + height);
}

void DisplaySettings::changeLandscape(vz::Engine& engine) {
    engine.display().orientation = vz::ScreenOrientation::LandscapeLeft;
}

void DisplaySettings::verticalScreen(vz::Engine& engine) {
    engine.display().orientation = vz::ScreenOrientation::Portrait;
}

void DisplaySettings::setCameraBGColor(vz::Engine& engine, const std::string& text) {
    // Truncating division and remainder, as the host expects: a negative value (eight digits
    // with the top bit set) gives negative channels, and no channel reaches 1.
    const int32_t v = vz::parseHex(text);
    // "FF8000" is 16744448: blue 0, green 128 / 256 = 0.5, red 255 / 256, about 0.996.
    const float blue = float(v % 256) / 256;
    const float green = float((v / 256) % 256) / 256;
    const float red = float((v / 65536) % 256) / 256;
    mainCamera(engine).backgroundColor = {red, green, blue, 1};
}
