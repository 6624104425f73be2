#pragma once
// The engine: scenes, component lifecycle, the fixed frame order, routines, tweens and the
// inbound command queue.
//
// Engine::step(dt) runs, in this order:
//  1. queued host commands, in arrival order;
//  2. time advances (scaled and unscaled delta, frame counter), input fed since the last frame
//     takes effect;
//  3. start() of components enabled since the last frame, then the interface's pointer-enter
//     and pointer-exit events (platform/pointer_events.h), then its presses, clicks and typing
//     (platform/ui_clicks.h);
//  4. update();
//  5. routines resume;
//  6. tweens advance, in creation order;
//  7. afterUpdate();
//  8. the camera rig;
//  9. render and post-render notifications;
// 10. end of frame: deferred destroys, then finished scene loads and unloads, then finished
//     texture loads are handed over. A scene that opens starts its components as it opens, so
//     that the next frame's commands meet them started.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/object.h"
#include "platform/scene.h"

namespace vz {

class Display;
class FrameRenderer;
class Input;
class Log;
class Physics;
class PointerEvents;
class PointerPresses;
class Preferences;
class RenderHooks;
class Rig;
class RuntimeAssets;
class Scene;
class SceneManager;
class TextureLoader;
class Tweens;
struct Time;

struct HostCommand {
    std::string object;
    std::string operation;
    std::optional<std::string> text;  // absent: the operation is called without an argument
    // Who sent it, quoted before the error lines its dispatch writes ("line 12" of a script);
    // empty for the host.
    std::string origin = {};
};

class Engine {
  public:
    using SceneBuilder = std::function<void(Scene&)>;

    Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    Log& log() { return *log_; }
    Time& time() { return *time_; }
    const Time& time() const { return *time_; }
    Tweens& tweens() { return *tweens_; }
    SceneManager& sceneManager() { return *sceneManager_; }
    Preferences& prefs() { return *prefs_; }
    Display& display() { return *display_; }
    Input& input() { return *input_; }
    Rig& rig() { return *rig_; }
    RuntimeAssets& assets() { return *assets_; }
    TextureLoader& textureLoader() { return *textureLoader_; }
    RenderHooks& renderHooks() { return *renderHooks_; }
    Physics& physics() { return *physics_; }
    PointerPresses& pointerPresses() { return *pointerPresses_; }
    // Routines started and not yet ended, over every component.
    size_t liveRoutines() const;

    // Draws each frame at step 9; null: no drawing, and the main camera counts as rendered once
    // per frame. The renderer must outlive its use here.
    void setRenderer(FrameRenderer* renderer) { renderer_ = renderer; }

    // Scenes built in code register once per process. Their build indices follow the order of
    // registration, except the viewer's base scene, which is always 0.
    struct BuiltinScene {
        std::string name;  // empty in slot 0 until the base scene registers
        SceneBuilder build;
    };
    // A name registered again keeps its index and takes the new builder.
    static void registerBuiltinScene(std::string name, SceneBuilder builder);
    static void registerBaseScene(std::string name, SceneBuilder builder);
    // By build index.
    static const std::vector<BuiltinScene>& builtinScenes();
    // Closes every open scene, then builds the named one; false if no such scene exists.
    bool openBuiltinScene(std::string_view name);
    Scene& createScene(std::string name);
    // Destroys the scene's objects now, with their callbacks, routines and tweens.
    void closeScene(Scene& scene);
    void closeAllScenes();
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    Scene* activeScene() const { return scenes_.empty() ? nullptr : scenes_.front().get(); }

    // Runs fn with creation and enable callbacks held back until it returns, so that a scene
    // or a copy is complete, fields set, before any of its components wakes.
    void build(const std::function<void()>& fn);
    // A copy of a template subtree under parent (a root of parent's scene, or of the
    // template's scene without one). References inside the subtree point at the copies.
    Object& instantiate(const Object& original, Object* parent = nullptr);
    // Deferred to the end of the frame.
    void destroy(Object& object);

    // Lookups over every open scene; only objects active in the hierarchy are found.
    Object* find(std::string_view name) const;
    Object* findWithTag(std::string_view tag) const;
    std::vector<Object*> findAll(std::string_view name) const;
    // Through the scenes' indexes of tags and component types: the result of a walk in scene
    // order, at the cost of the objects of that tag or type.
    template <typename T>
    T* findObjectOfType() const {
        Object* o = firstWithComponent(
            typeid(T), [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
        return o ? o->getComponent<T>() : nullptr;
    }
    // The first object active in the hierarchy, in scene order, that match accepts. The walk
    // stops there and skips inactive subtrees: handlers that look their partners up per command
    // pay for the objects before the first match, not for the whole scene.
    Object* firstActive(const std::function<bool(Object&)>& match) const;
    // The same walk for callers asked every frame: stack is its storage, kept by the caller, so a
    // warmed-up walk allocates nothing. visit returns true to stop there. Objects being destroyed
    // are passed over with their subtrees.
    template <typename Visit>
    Object* walkActive(std::vector<Object*>& stack, Visit&& visit) const {
        for (const auto& scene : scenes_) {
            const auto& roots = scene->roots();
            stack.assign(roots.rbegin(), roots.rend());
            while (!stack.empty()) {
                Object* o = stack.back();
                stack.pop_back();
                if (!o->activeSelf() || o->destroying()) continue;
                if (visit(*o)) return stack.clear(), o;
                stack.insert(stack.end(), o->children().rbegin(), o->children().rend());
            }
        }
        return nullptr;
    }

    // The inbound queue's bounds: a command posted while the queue holds kMaxQueuedCommands, or
    // whose names and text would take it past kMaxQueuedBytes, is dropped; the next step writes
    // one error line with the number dropped since the last.
    static constexpr size_t kMaxQueuedCommands = 65536;
    static constexpr size_t kMaxQueuedBytes = size_t{64} << 20;

    // Host commands: post from any thread; they run at the start of the next step.
    void post(HostCommand command);
    // Calls the operation on every component that has it, on every active object of that name.
    void dispatch(const HostCommand& command);

    void step(float dt);

    // Runs fn; an Abort (or any other exception) is written to the error log as
    // "<where>: <what>". Returns false when fn failed.
    template <typename F>
    bool guard(std::string_view where, F&& fn) {
        try {
            fn();
            return true;
        } catch (const std::exception& e) {
            logFailure(where, e.what());
        }
        return false;
    }

  private:
    friend class Component;
    friend class Object;
    friend class Scene;
    friend class SceneManager;

    struct RoutineSlot {
        Component* owner;
        const TypeInfo* ownerType;  // for failures after a step that destroyed the owner
        Routine::Handle handle;
        bool running = false;
        bool stopped = false;
    };

    void logFailure(std::string_view where, std::string_view what);
    Object* firstWithComponent(std::type_index wanted, bool (*isA)(const Component&)) const;
    void drainCommands();

    // Component lifecycle.
    void registerComponent(Component& c);
    void activate(Component& c);
    void deactivate(Component& c);
    void runStarts();
    void runUpdates(bool late);
    // Sets whether the update passes call c: started, enabled, not going, its object active.
    void refreshRunnable(const Component& c);
    void callback(Component& c, const char* what, void (Component::*fn)());

    // Routines.
    void startRoutine(Component& owner, Routine routine);
    void stopRoutines(Component& owner);
    void resumeRoutine(size_t index);
    void resumeRoutines();

    // Destruction.
    void destroyNow(Object& object);
    void destroyComponentNow(Component& c);
    void renderFrame();
    void finishFrame();
    void compactComponents();

    // Held by pointer, so that this header needs only their names; made in this order.
    std::unique_ptr<Log> log_;
    std::unique_ptr<Time> time_;
    std::unique_ptr<Tweens> tweens_;
    std::unique_ptr<Preferences> prefs_;
    std::unique_ptr<Display> display_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Rig> rig_;
    std::unique_ptr<RuntimeAssets> assets_;
    std::unique_ptr<TextureLoader> textureLoader_;
    std::unique_ptr<RenderHooks> renderHooks_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<PointerEvents> pointerEvents_;
    std::unique_ptr<PointerPresses> pointerPresses_;
    FrameRenderer* renderer_ = nullptr;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::vector<Component*> components_;  // creation order; null where one was destroyed
    // By the same index, what the update passes would otherwise read from each component and
    // its object (two cache misses a component at 100 vehicles), kept on every change: which
    // of the update passes it runs in, none unless started, enabled and active.
    std::vector<uint8_t> runnable_;
    size_t componentHoles_ = 0;  // destroyed since the list was last compacted
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Component*> heldBack_;  // waiting for the end of build()
    int buildDepth_ = 0;
    std::vector<RoutineSlot> routines_;
    std::vector<Ref<Object>> pendingDestroy_;
    std::vector<Ref<Component>> pendingComponentDestroy_;
    std::mutex queueMutex_;  // guards queue_, queuedBytes_ and droppedCommands_
    std::vector<HostCommand> queue_;
    size_t queuedBytes_ = 0;
    size_t droppedCommands_ = 0;
    std::vector<HostCommand> draining_;
    std::unique_ptr<SceneManager> sceneManager_;
};

}  // namespace vz
