/*
 * Carries a host's commands and frames to the engine and owns the renderer the engine merely
 * points at. The constructor registers the component types, chooses where log lines go and
 * installs the host bridge. Commands are posted to the engine and wait there for the next step.
 * Setting or releasing the renderer therefore has to update both the owner and the engine's
 * pointer.
 */
#include "viewer/viewer.h"

#include "appearance/registration.h"
#include "camera/registration.h"
#include "controls/registration.h"
#include "host/registration.h"
#include "lighting/registration.h"
#include "mechanics/registration.h"
#include "platform/registration.h"

namespace vz {

void Viewer::registerTypes() {
    registerPlatformTypes();
    registerLightingTypes();
    registerAppearanceTypes();
    registerCameraTypes();
    registerMechanicsTypes();
    registerControlsTypes();
    registerHostTypes();
}

Viewer::Viewer(HostBridge* bridge, Log::Sink logSink) : bridge_(bridge ? bridge : &recording_) {
    registerTypes();
    if (logSink)
        engine_.log().addSink(std::move(logSink));
    else
        log_.emplace(engine_.log());
    HostBridge::install(bridge_);
}

Viewer::~Viewer() {
    // Scenes close before the flush below, so a preference written while they close is still
    // saved.
    engine_.closeAllScenes();
    // While the host still takes log lines: the last changes reach the disk, or say why not.
    engine_.prefs().flush();
    // Another viewer may have installed its own bridge since; that one is left in place.
    if (HostBridge::current() == bridge_) HostBridge::install(nullptr);
}

void Viewer::send(std::string object, std::string operation, std::optional<std::string> text,
                  std::string origin) {
    engine_.post({std::move(object), std::move(operation), std::move(text), std::move(origin)});
}

void Viewer::step(float dt) {
    engine_.step(dt);
}

void Viewer::setRenderer(std::unique_ptr<Renderer> renderer) {
    renderer_ = std::move(renderer);
    engine_.setRenderer(renderer_.get());
    engine_.display().device = renderer_ ? renderer_->device() : GraphicsDevice{};
}

std::unique_ptr<Renderer> Viewer::releaseRenderer() {
    // The engine drops its pointer before ownership leaves, so it cannot draw with a renderer the
    // caller has destroyed.
    engine_.setRenderer(nullptr);
    return std::move(renderer_);
}

const std::vector<HostCall>& Viewer::hostCalls() const {
    return recording_.calls;
}

const std::vector<LogLine>& Viewer::logLines() const {
    // With a sink there is no capture; the static empty list gives the returned reference
    // something that outlives the call.
    static const std::vector<LogLine> none;
    return log_ ? log_->lines() : none;
}

std::vector<std::string> Viewer::messages() const {
    return recording_.messages();
}

}  // namespace vz
