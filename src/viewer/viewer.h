#pragma once
// The facade a host adapter talks to: it owns the engine, takes commands from any thread and
// steps frames on the main thread.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/host_bridge.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "render/Renderer.h"

namespace vz {

class Viewer {
  public:
    // Installs bridge as the process's host bridge; without one, a recording bridge is used.
    // Log lines are kept for logLines(); with a logSink they go to it instead and nothing is
    // kept, as a long session on a device needs.
    explicit Viewer(HostBridge* bridge = nullptr, Log::Sink logSink = {});
    // Registers every component type scenes are built from, in a fixed order: the platform's,
    // the parts', then the host shell's. Every viewer does it; calling it again changes nothing.
    static void registerTypes();
    Viewer(const Viewer&) = delete;
    Viewer& operator=(const Viewer&) = delete;
    ~Viewer();

    Engine& engine() { return engine_; }

    // The folder the persistent preferences live in; call before the first step.
    void setDataFolder(const std::filesystem::path& folder) { engine_.prefs().setFolder(folder); }

    // Thread-safe; the command runs at the start of the next step. origin, when given, starts
    // the error lines the command's dispatch writes.
    void send(std::string object, std::string operation, std::optional<std::string> text = {},
              std::string origin = {});
    void step(float dt);

    // Draws every following frame with renderer, whose device the display then reports; null
    // goes back to drawing nothing.
    void setRenderer(std::unique_ptr<Renderer> renderer);
    Renderer* renderer() const { return renderer_.get(); }
    // Takes the renderer away from the viewer, which draws nothing from then on.
    std::unique_ptr<Renderer> releaseRenderer();

    // The recording bridge's calls (empty when another bridge was given).
    const std::vector<HostCall>& hostCalls() const;
    std::vector<std::string> messages() const;
    // Empty when the lines go to a sink.
    const std::vector<LogLine>& logLines() const;

  private:
    std::unique_ptr<Renderer> renderer_;  // outlives the engine that points at it
    Engine engine_;
    RecordingHostBridge recording_;
    HostBridge* bridge_;
    std::optional<LogCapture> log_;
};

}  // namespace vz
