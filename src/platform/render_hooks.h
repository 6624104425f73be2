#pragma once
// Post-render notification: components hear of every camera render. The engine raises it at
// step 9 of the frame; a renderer raises it once per camera it draws, and without one each frame
// counts as one render of the main camera.
#include <functional>
#include <optional>
#include <vector>

#include "platform/ref.h"

namespace vz {

class Camera;
class Component;
class Engine;

class RenderHooks {
  public:
    using Callback = std::function<void(Camera&)>;
    // Whether the owner needs the coming frames drawn even when nothing in them changed (it
    // counts renders, say).
    using Demand = std::function<bool()>;

    explicit RenderHooks(Engine& engine) : engine_(engine) {}

    // One registration per owner: registering again replaces the callback. A destroyed owner's
    // callback is dropped without being called.
    void add(Component& owner, Callback callback, Demand wantsFrames = {});
    void remove(const Component& owner);
    bool empty() const { return entries_.empty(); }
    // Whether a live owner wants the coming frames drawn.
    bool framesWanted() const;

    // Called after camera rendered. A callback may add or remove registrations; those take
    // effect from the next render. A failing callback is logged as "<Type>.onPostRender: <what>"
    // and the others still run.
    void cameraRendered(Camera& camera);
    // Whether camera is the main camera. For the camera being rendered the answer is found once
    // per render and shared by its callbacks, so that many listeners cost one search.
    bool isMainCamera(const Camera& camera);

  private:
    friend class Engine;
    struct Entry {
        Ref<Component> owner;
        Callback callback;
        Demand wantsFrames;
    };
    struct Render {
        const Camera* camera = nullptr;
        std::optional<bool> main;  // unknown until asked
    };

    // The engine passes what it already knows of the main camera.
    void notify(Camera& camera, std::optional<bool> main);
    void runCallbacks(Camera& camera);

    Engine& engine_;
    std::vector<Entry> entries_;
    std::vector<Entry> spare_;  // the callbacks' snapshot storage, empty between renders
    Render rendering_;
};

// What the engine asks to draw the frame at step 9. It reports each camera it renders to the
// engine's render hooks.
class FrameRenderer {
  public:
    virtual ~FrameRenderer() = default;
    virtual void renderFrame(Engine& engine) = 0;
};

}  // namespace vz
