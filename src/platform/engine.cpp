/*
 * Drives scenes, components, routines and host commands from step(), called once a frame; post()
 * hands commands over from other threads under a lock. Each registered component has a slot_ that
 * indexes both components_ and runnable_, so the update passes read a flag before they touch the
 * component. Destruction is split: destroy() marks a subtree and clears its flags, and
 * finishFrame() later runs the callbacks, frees the memory and closes the gaps in the slots.
 * build() delays waking, so that a group of objects is complete before its first onCreate().
 * Callbacks may create, destroy or disable nearly anything, so lists are moved out, counted
 * beforehand or held as Refs before they are worked through.
 */
#include "platform/engine.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/assets.h"
#include "platform/camera.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/pointer_events.h"
#include "platform/prefs.h"
#include "platform/registry.h"
#include "platform/render_hooks.h"
#include "platform/rig.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "platform/texture_loader.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "platform/ui_clicks.h"

namespace vz {

namespace {

// A function-local static is constructed on first use, so scenes can register from static
// initialisers in other sources whatever order those run in.
std::vector<Engine::BuiltinScene>& builtinRegistry() {
    static std::vector<Engine::BuiltinScene> scenes(1);  // slot 0 waits for the base scene
    return scenes;
}

// The update list's flags: the passes a component takes part in.
constexpr uint8_t kRunsUpdate = 1, kRunsAfterUpdate = 2;

// A type with neither callback gives 0, so its components are skipped in both passes even once
// started.
uint8_t passesOf(const TypeInfo& type) {
    return uint8_t((type.updates ? kRunsUpdate : 0) | (type.afterUpdates ? kRunsAfterUpdate : 0));
}

// Names and texts from the host may be huge or binary; logs show a bounded excerpt.
std::string excerpt(std::string_view text) {
    constexpr size_t kMax = 80;
    // The limit counts bytes before the dots: 80 bytes pass unchanged, 81 become 80 plus three
    // dots.
    return text.size() <= kMax ? std::string(text) : std::string(text.substr(0, kMax)) + "...";
}

// Flattens the subtree into a list that stays fixed while callers change flags or run callbacks on
// its objects.
void collectSubtree(Object& o, std::vector<Object*>& out) {
    o.visitSubtree([&](Object& each) {
        out.push_back(&each);
        return true;
    });
}

}  // namespace

// Members are initialised in declaration order: log_ comes before tweens_ and prefs_, which take a
// reference to it, and assets_ before textureLoader_. The parts given *this receive an engine
// whose later members are still null, so their constructors must not reach for those.
Engine::Engine()
    : log_(std::make_unique<Log>()),
      time_(std::make_unique<Time>()),
      tweens_(std::make_unique<Tweens>(*log_)),
      prefs_(std::make_unique<Preferences>(*log_)),
      display_(std::make_unique<Display>()),
      input_(std::make_unique<Input>()),
      rig_(std::make_unique<Rig>(*this)),
      assets_(std::make_unique<RuntimeAssets>()),
      textureLoader_(std::make_unique<TextureLoader>(*assets_)),
      renderHooks_(std::make_unique<RenderHooks>(*this)),
      physics_(std::make_unique<Physics>()),
      pointerEvents_(std::make_unique<PointerEvents>(*this)),
      pointerPresses_(std::make_unique<PointerPresses>(*this)),
      sceneManager_(std::make_unique<SceneManager>(*this)) {}

Engine::~Engine() {
    sceneManager_->discardPending();
    // Closed here, not left to the members' own destruction: closing a scene runs callbacks and
    // uses tweens_, log_ and sceneManager_, and sceneManager_, declared last, would be destroyed
    // first.
    closeAllScenes();
}

void Engine::logFailure(std::string_view where, std::string_view what) {
    log_->error(std::string(where) + ": " + std::string(what));
}

// ---- scenes ----

void Engine::registerBuiltinScene(std::string name, SceneBuilder builder) {
    auto& scenes = builtinRegistry();
    // The search skips slot 0, so the base scene can't be replaced from here; the first scene
    // registered this way gets index 1.
    auto known = std::find_if(scenes.begin() + 1, scenes.end(),
                              [&](const BuiltinScene& s) { return s.name == name; });
    if (known != scenes.end()) {
        known->build = std::move(builder);
    } else {
        scenes.push_back({std::move(name), std::move(builder)});
    }
}

void Engine::registerBaseScene(std::string name, SceneBuilder builder) {
    builtinRegistry().front() = {std::move(name), std::move(builder)};
}

const std::vector<Engine::BuiltinScene>& Engine::builtinScenes() {
    return builtinRegistry();
}

bool Engine::openBuiltinScene(std::string_view name) {
    return sceneManager_->openScene(sceneManager_->buildIndex(name));
}

Scene& Engine::createScene(std::string name) {
    // Scenes are held by pointer, so the reference returned stays good while the list grows, until
    // closeScene() frees the scene.
    scenes_.push_back(std::make_unique<Scene>(*this, std::move(name)));
    return *scenes_.back();
}

void Engine::closeScene(Scene& scene) {
    // The scene goes whole: taking its roots first spares each root's removal from the list.
    auto roots = std::move(scene.roots_);
    scene.roots_.clear();
    scene.clearIndexes();  // likewise each object's removal from the indexes
    for (Object* r : roots) destroyNow(*r);
    // After the objects' callbacks, but before the next line frees the scene and leaves the
    // parameter dangling.
    sceneManager_->sceneClosed(scene);
    std::erase_if(scenes_, [&](const auto& s) { return s.get() == &scene; });
}

// Works from the back, so activeScene(), the front one, stays the same until it is closed itself.
void Engine::closeAllScenes() {
    while (!scenes_.empty()) closeScene(*scenes_.back());
}

// ---- building, copies and destruction ----

void Engine::build(const std::function<void()>& fn) {
    // Builds nest: only the outermost one, whose end brings the depth back to 0, wakes the
    // components held back.
    ++buildDepth_;
    std::exception_ptr failure;
    try {
        fn();
    } catch (...) {
        // Kept until the depth is restored and the components are awake; thrown straight through,
        // it would leave every later component held back.
        failure = std::current_exception();
    }
    // What a failed build made stays in the scene, so it wakes like the rest.
    if (--buildDepth_ == 0) {
        // Moved out first, as an onCreate() may run a build() of its own, which fills and empties
        // heldBack_ again.
        auto held = std::move(heldBack_);
        heldBack_.clear();
        for (Component* c : held) activate(*c);
    }
    if (failure) std::rethrow_exception(failure);
}

namespace {

// Copies parents before children and notes each original with its copy, objects and components
// alike. References are left for remapTree(), since a component may point at an object further on
// that has no copy yet.
Object& copyTree(const Object& from, Scene& scene, Object* parent, RemapTable& map) {
    Object& to = scene.createObject(from.name(), parent);
    map[&from] = &to;
    to.setTag(from.tag());
    to.setActive(from.activeSelf());
    to.setLocalPosition(from.localPosition());
    to.setLocalRotation(from.localRotation());
    to.setLocalScale(from.localScale());
    for (auto& c : from.components()) {
        Component& copy = to.attach(c->clone());
        map[c.get()] = &copy;
    }
    for (Object* child : from.children()) copyTree(*child, scene, &to, map);
    return to;
}

// Second pass over the finished copy, when the table holds the whole subtree.
void remapTree(Object& o, const RemapTable& map) {
    for (auto& c : o.components())
        for (auto& [name, field] : c->typeInfo().fields)
            if (field.remap) field.remap(*c, map);
    for (Object* child : o.children()) remapTree(*child, map);
}

}  // namespace

Object& Engine::instantiate(const Object& original, Object* parent) {
    Scene& scene = parent ? parent->scene() : original.scene();
    Object* copy = nullptr;
    build([&] {
        RemapTable map;
        copy = &copyTree(original, scene, parent, map);
        remapTree(*copy, map);
    });
    // A failure leaves through build(), so copy is set whenever this line is reached.
    return *copy;
}

void Engine::destroy(Object& object) {
    // Covers a second call as well as a descendant of an object already marked, which goes with
    // it.
    if (object.destroying_) return;
    std::vector<Object*> subtree;
    collectSubtree(object, subtree);
    for (Object* o : subtree) {
        // Every object is marked, not just the top one, so that lookups can test an object without
        // climbing to its parents. The mark precedes the refresh, which works from the state as it
        // then is.
        o->destroying_ = true;
        for (auto& c : o->components_) refreshRunnable(*c);
    }
    // A Ref, because closing the scene may free the object before the frame ends.
    pendingDestroy_.push_back(Ref<Object>(object));
}

// Undoes only what happened: onDisable() follows a call to onEnable(), onDestroy() a call to
// onCreate(), and a component that never woke gets neither. The caller frees the memory
// afterwards.
void Engine::destroyComponentNow(Component& c) {
    if (c.enableCalled_) {
        // Cleared before the callback, so that a deactivate() reached from inside it doesn't call
        // onDisable() twice.
        c.enableCalled_ = false;
        callback(c, "onDisable", &Component::onDisable);
    }
    if (c.created_) callback(c, "onDestroy", &Component::onDestroy);
    // After the callbacks, so that routines started by them end too.
    stopRoutines(c);
    c.object_->scene().componentRemoved(c);
    c.endLife();
    // Left as a hole, not erased: a pass may be running over the list, and the other components'
    // slots must keep their meaning.
    components_[c.slot_] = nullptr;
    ++componentHoles_;
    runnable_[c.slot_] = 0;
    // heldBack_ holds plain pointers, so one left here would dangle when the build ends.
    std::erase(heldBack_, &c);
}

// Goes over the subtree in stages, so that each callback runs while all of its objects are still
// in memory: mark all, call back, end lives, then release.
void Engine::destroyNow(Object& object) {
    std::vector<Object*> subtree;
    collectSubtree(object, subtree);
    // closeScene() comes here without destroy(), so the marks may not be set yet.
    for (Object* o : subtree) o->destroying_ = true;
    for (Object* o : subtree)
        for (auto& c : o->components_) destroyComponentNow(*c);
    for (Object* o : subtree) {
        tweens_->onObjectDestroyed(*o);
        o->endLife();
    }
    object.detachFromParent();
    // Taken before the loop, which releases object itself.
    Scene& scene = object.scene();
    // Children first, so that no object outlives the memory of its parent.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) scene.release(**it);
}

void Engine::finishFrame() {
    // Moved out, so that components queued by a callback in this loop wait for the end of the next
    // frame.
    auto components = std::move(pendingComponentDestroy_);
    pendingComponentDestroy_.clear();
    for (auto& ref : components) {
        Component* c = ref.get();
        if (!c) continue;
        destroyComponentNow(*c);
        auto& list = c->object_->components_;
        std::erase_if(list, [c](const auto& p) { return p.get() == c; });
    }
    // Taken only now, so objects destroyed by the callbacks above still go this frame; those
    // destroyed in the loop below wait for the next.
    auto objects = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& ref : objects)
        if (Object* o = ref.get()) destroyNow(*o);
    // Last, and outside the update passes, since it changes slots.
    compactComponents();
}

void Engine::compactComponents() {
    // Most frames destroy nothing: the pass over every component is for those that did.
    if (componentHoles_ == 0) return;
    componentHoles_ = 0;
    size_t kept = 0;
    // Slides survivors down in creation order, flags alongside, and rewrites slot_, by which the
    // flags are later found. With A, a hole and C, C moves from slot 2 to 1 and both lists shrink
    // to 2.
    for (size_t i = 0; i < components_.size(); ++i) {
        if (!components_[i]) continue;
        components_[kept] = components_[i];
        runnable_[kept] = runnable_[i];
        components_[kept]->slot_ = kept;
        ++kept;
    }
    components_.resize(kept);
    runnable_.resize(kept);
}

// ---- lookups ----

Object* Engine::find(std::string_view name) const {
    for (auto& scene : scenes_)
        for (Object* o : scene->named(name))
            if (o->activeInHierarchy() && !o->destroying()) return o;
    return nullptr;
}

Object* Engine::findWithTag(std::string_view tag) const {
    // An empty tag asks for an untagged object, found by walking the scenes instead of through the
    // tag index.
    if (tag.empty()) return firstActive([](Object& o) { return o.tag().empty(); });
    for (auto& scene : scenes_)
        if (Object* o = scene->firstTagged(tag)) return o;
    return nullptr;
}

// Takes both a type and a test because the type names one class exactly, while the test also
// accepts classes derived from it.
Object* Engine::firstWithComponent(std::type_index wanted, bool (*isA)(const Component&)) const {
    for (auto& scene : scenes_)
        if (Object* o = scene->firstWithComponent(wanted, isA)) return o;
    return nullptr;
}

Object* Engine::firstActive(const std::function<bool(Object&)>& match) const {
    // Its own stack: a match may look something up in turn.
    std::vector<Object*> stack;
    return walkActive(stack, match);
}

std::vector<Object*> Engine::findAll(std::string_view name) const {
    std::vector<Object*> found;
    for (auto& scene : scenes_)
        for (Object* o : scene->named(name))
            if (o->activeInHierarchy() && !o->destroying()) found.push_back(o);
    return found;
}

// ---- host commands ----

void Engine::post(HostCommand command) {
    const size_t bytes = command.object.size() + command.operation.size() +
                         (command.text ? command.text->size() : 0);
    std::lock_guard lock(queueMutex_);
    // Subtracting can't wrap, as queuedBytes_ never exceeds the limit, whereas adding a huge size
    // could. With 60 MiB queued, a 5 MiB command is dropped, yet a later one of 3 MiB still fits.
    if (queue_.size() >= kMaxQueuedCommands || bytes > kMaxQueuedBytes - queuedBytes_) {
        ++droppedCommands_;
        return;
    }
    queuedBytes_ += bytes;
    queue_.push_back(std::move(command));
}

void Engine::drainCommands() {
    size_t dropped = 0;
    {
        std::lock_guard lock(queueMutex_);
        // Swapped so that dispatch runs without the lock: an operation may itself post(), and its
        // command waits for the next step. The emptied vector goes back as the queue with its
        // capacity.
        draining_.swap(queue_);
        queuedBytes_ = 0;
        dropped = std::exchange(droppedCommands_, 0);
    }
    // Written here, on the main thread, and once a frame however many were dropped.
    if (dropped > 0)
        log_->error("host command queue full: " + std::to_string(dropped) +
                    " dropped (it holds at most " + std::to_string(kMaxQueuedCommands) +
                    " commands or " + std::to_string(kMaxQueuedBytes >> 20) + " MiB)");
    for (auto& command : draining_) {
        log_->setErrorContext(command.origin);
        dispatch(command);
    }
    log_->setErrorContext({});
    draining_.clear();
}

void Engine::dispatch(const HostCommand& command) {
    auto found = findAll(command.object);
    if (found.empty()) {
        log_->error("no active object named \"" + excerpt(command.object) + "\" for " +
                    excerpt(command.operation));
        return;
    }
    // An operation may destroy, hide or (closing the scene) free the later targets.
    std::vector<Ref<Object>> objects(found.begin(), found.end());
    bool handled = false;
    for (auto& object : objects) {
        Object* o = object.get();
        if (!o || o->destroying() || !o->activeInHierarchy()) continue;
        std::vector<Ref<Component>> targets;
        for (auto& c : o->components())
            if (c->typeInfo().operation(command.operation)) targets.emplace_back(c.get());
        for (auto& ref : targets) {
            Component* c = ref.get();
            if (!c || c->going()) continue;
            // Set before the call, so an operation that throws reports its own failure and not a
            // missing operation as well.
            handled = true;
            const OperationBinding& op = *c->typeInfo().operation(command.operation);
            // Not guard(): the failure's "<Type>.<operation>" is built only on failure, not for
            // each of the thousands of targets a command frame may reach.
            try {
                op(*c, command.text);
            } catch (const std::exception& e) {
                logFailure(c->typeInfo().name + "." + command.operation, e.what());
            }
        }
    }
    if (!handled)
        log_->error("no operation \"" + excerpt(command.operation) + "\" on object \"" +
                    excerpt(command.object) + "\"");
}

// ---- lifecycle ----

void Engine::callback(Component& c, const char* what, void (Component::*fn)()) {
    // Called for every component every frame: the failure text is built only on failure.
    try {
        (c.*fn)();
    } catch (const std::exception& e) {
        logFailure(c.typeInfo().name + "." + what, e.what());
    }
}

void Engine::registerComponent(Component& c) {
    // The index of the entry about to be appended; both lists must grow together.
    c.slot_ = components_.size();
    components_.push_back(&c);
    runnable_.push_back(0);  // not started yet
    if (buildDepth_ > 0) {
        heldBack_.push_back(&c);
    } else {
        activate(c);
    }
}

void Engine::activate(Component& c) {
    // Components already created pass, so they can still be enabled during a build.
    if (buildDepth_ > 0 && !c.created_) return;  // wakes when the build ends
    if (c.destroying_ || !c.object_->activeInHierarchy()) return;
    if (!c.created_) {
        // Set before the callback, so that activate() reached from onCreate() doesn't run it
        // again.
        c.created_ = true;
        callback(c, "onCreate", &Component::onCreate);
    }
    // Activity is tested again because onCreate() may have hidden the object.
    if (c.enabled_ && !c.enableCalled_ && c.object_->activeInHierarchy()) {
        c.enableCalled_ = true;
        callback(c, "onEnable", &Component::onEnable);
        // Enabling twice before the start queues two entries; runStarts() drops the second.
        if (!c.started_) pendingStart_.emplace_back(c);
    }
}

void Engine::deactivate(Component& c) {
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        callback(c, "onDisable", &Component::onDisable);
    }
    stopRoutines(c);
}

void Engine::runStarts() {
    auto pending = std::move(pendingStart_);
    // Components enabled by a start() land in the fresh list and start next frame.
    pendingStart_.clear();
    for (auto& ref : pending) {
        Component* c = ref.get();
        // One disabled meanwhile loses its entry here, and activate() queues it again when it is
        // next enabled.
        if (!c || c->started_ || c->going() || !c->isActiveAndEnabled()) continue;
        // Set before the call, so a start() that throws isn't repeated and the component still
        // gets its updates.
        c->started_ = true;
        refreshRunnable(*c);
        callback(*c, "start", &Component::start);
    }
}

void Engine::refreshRunnable(const Component& c) {
    if (c.slot_ >= components_.size() || components_[c.slot_] != &c) return;  // not registered
    const bool runs = c.started_ && !c.going() && c.isActiveAndEnabled();
    runnable_[c.slot_] = runs ? passesOf(c.typeInfo()) : 0;
}

void Engine::runUpdates(bool late) {
    // Components created during this pass wait for their start in the next frame. The flags
    // follow every change an update makes, so a component disabled or destroyed by an earlier
    // one in the pass is skipped.
    size_t count = components_.size();
    const uint8_t pass = late ? kRunsAfterUpdate : kRunsUpdate;
    for (size_t i = 0; i < count; ++i) {
        // Tested before the pointer is read: a destroyed component has flag 0 and a null entry. A
        // flag of 3 runs in both passes; a flag of 1 gives 0 against the late pass's 2.
        if (!(runnable_[i] & pass)) continue;
        Component* c = components_[i];
        if (late) {
            callback(*c, "afterUpdate", &Component::afterUpdate);
        } else {
            callback(*c, "update", &Component::update);
        }
    }
}

// ---- routines ----

void Engine::startRoutine(Component& owner, Routine routine) {
    // From here the engine owns the coroutine and must destroy the handle on every path.
    Routine::Handle h = routine.release();
    if (!h) return;
    if (!owner.object_->activeInHierarchy()) {
        h.destroy();
        log_->error(owner.typeInfo().name + ": routine not started, its object is inactive");
        return;
    }
    routines_.push_back({&owner, &owner.typeInfo(), h});
    // Counted before the first step, which runs within this call and may already finish the
    // routine and count it off.
    ++owner.liveRoutines_;
    resumeRoutine(routines_.size() - 1);
}

void Engine::stopRoutines(Component& owner) {
    if (owner.liveRoutines_ == 0) return;
    owner.liveRoutines_ = 0;
    for (auto& slot : routines_) {
        if (slot.owner != &owner || !slot.handle || slot.stopped) continue;
        if (slot.running) {
            // A coroutine may be destroyed only while suspended, and this one is on the call
            // stack, perhaps stopping itself.
            slot.stopped = true;  // ends when it next suspends
        } else {
            slot.handle.destroy();
            // The empty slot stays until resumeRoutines() sweeps, so indices in use remain valid.
            slot.handle = nullptr;
        }
    }
}

// Works by index and a copied handle, because a routine may start others and so move the slots.
void Engine::resumeRoutine(size_t index) {
    Routine::Handle h = routines_[index].handle;
    routines_[index].running = true;
    h.resume();
    // The vector may have grown while the routine ran.
    RoutineSlot& slot = routines_[index];
    slot.running = false;
    auto& promise = h.promise();
    if (promise.failure) {
        try {
            std::rethrow_exception(promise.failure);
        } catch (const std::exception& e) {
            logFailure(slot.ownerType->name + " routine", e.what());
        } catch (...) {
            logFailure(slot.ownerType->name + " routine", "unknown failure");
        }
    }
    if (h.done() || slot.stopped) {
        // A stopped one was counted off when it was stopped; its owner may be gone since.
        if (!slot.stopped) --slot.owner->liveRoutines_;
        h.destroy();
        slot.handle = nullptr;
        return;
    }
    // Keeps it to one resume a frame: a routine that suspends in update() of frame 7 is passed
    // over later in frame 7 and goes on in frame 8.
    promise.sinceFrame = time_->frameCount;
}

// Includes a routine stopped in mid-run until it suspends and its handle is destroyed.
size_t Engine::liveRoutines() const {
    return std::ranges::count_if(routines_, [](const RoutineSlot& s) { return bool(s.handle); });
}

void Engine::resumeRoutines() {
    // Routines started during the loop have had their first step already, so they are left out.
    size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineSlot& slot = routines_[i];
        // The handle is tested first: when it is null, the owner may no longer exist.
        if (!slot.handle || slot.owner->going()) continue;
        auto& p = slot.handle.promise();
        if (p.sinceFrame >= time_->frameCount) continue;
        if (p.wait == Routine::Wait::Seconds) {
            // Waiting 0.05 s at 0.02 s a frame leaves 0.03, 0.01, then -0.01, so it resumes on the
            // third frame; the overshoot isn't carried over.
            p.remaining -= time_->delta(p.unscaled);
            if (p.remaining > 0) continue;
        }
        resumeRoutine(i);
    }
    std::erase_if(routines_, [](const RoutineSlot& s) { return !s.handle; });
}

// ---- the frame ----

void Engine::renderFrame() {
    if (renderer_) {
        // Guarded, so that a drawing failure is logged and the frame still reaches its deferred
        // destroys.
        guard("render", [&] { renderer_->renderFrame(*this); });
        return;
    }
    if (renderHooks_->empty()) return;  // spares the camera search
    if (Camera* main = Camera::main(*this)) renderHooks_->notify(*main, true);
}

void Engine::step(float dt) {
    prefs_->reportFailures();
    // Before time advances, so operations see the previous frame's time, and a routine started by
    // one can resume again in this same step.
    drainCommands();

    time_->advance(dt);
    input_->beginFrame();
    // Ahead of the updates, so a component gets its first update() in the frame it starts.
    runStarts();
    pointerEvents_->update();
    pointerPresses_->update();
    runUpdates(false);
    resumeRoutines();
    tweens_->advance(time_->deltaTime, time_->unscaledDeltaTime);
    runUpdates(true);
    rig_->update();
    renderFrame();
    finishFrame();
    sceneManager_->endOfFrame();
    textureLoader_->endOfFrame();
}

}  // namespace vz
