#include "platform/scene_manager.h"

#include <algorithm>
#include <system_error>

#include "platform/engine.h"
#include "platform/loader/package.h"
#include "platform/log.h"
#include "platform/scene.h"

namespace vz {

struct SceneManager::Request {
    std::shared_ptr<SceneOperation> op = std::make_shared<SceneOperation>();
    Origin origin;            // what a load opens
    bool unload = false;      // else a load
    Scene* target = nullptr;  // what an unload closes; cleared when it closes before its turn
    // A package scene being built; outside the engine's scenes, no lookup, command or update
    // sees it.
    std::unique_ptr<Scene> scene;
    std::unique_ptr<Package::SceneBuild> build;
};

namespace {

// Another spelling of the same file's path names the same package.
std::filesystem::path fileKey(const std::filesystem::path& path) {
    std::error_code error;
    auto key = std::filesystem::weakly_canonical(path, error);
    return error ? path.lexically_normal() : key;
}

bool isBuildIndex(int index) {
    const auto& scenes = Engine::builtinScenes();
    return index >= 0 && size_t(index) < scenes.size() && scenes[size_t(index)].build;
}

}  // namespace

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}

SceneManager::~SceneManager() = default;

// ---- packages ----

std::shared_ptr<Package> SceneManager::loadPackage(const std::filesystem::path& path) {
    return loadPackageWith(
        path, [&](std::vector<std::string>& problems) { return Package::load(path, problems); });
}

std::shared_ptr<Package> SceneManager::loadPackage(const std::filesystem::path& name,
                                                   std::shared_ptr<const gltf::Blob> file) {
    return loadPackageWith(name, [&](std::vector<std::string>& problems) {
        return Package::load(std::move(file), name, problems);
    });
}

std::shared_ptr<Package> SceneManager::loadPackageWith(const std::filesystem::path& path,
                                                       const PackageReader& read) {
    auto key = fileKey(path);
    auto known = std::find_if(packages_.begin(), packages_.end(),
                              [&](const Loaded& l) { return l.key == key; });
    if (known != packages_.end()) {
        // The newest package wins a scene name; loading one again makes it the newest.
        std::rotate(known, known + 1, packages_.end());
        return packages_.back().package;
    }
    std::vector<std::string> problems;
    auto package = read(problems);
    const std::string where = "package \"" + path.filename().string() + "\": ";
    for (const std::string& p : problems) engine_.log().error(where + p);
    if (package) packages_.push_back({key, package});
    return package;
}

void SceneManager::unloadAllPackages() {
    packages_.clear();
    for (auto& r : queue_)
        if (r->origin.package) cancel(*r);
    for (auto& scene : engine_.scenes()) {
        auto it = origins_.find(scene.get());
        if (it == origins_.end() || !it->second.package) continue;
        if (std::find(closing_.begin(), closing_.end(), scene.get()) != closing_.end()) continue;
        for (Object* root : scene->roots()) engine_.destroy(*root);
        closing_.push_back(scene.get());
    }
}

// ---- opening scenes ----

int SceneManager::buildIndex(std::string_view name) {
    const auto& scenes = Engine::builtinScenes();
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].build && scenes[i].name == name) return int(i);
    return -1;
}

bool SceneManager::openScene(int buildIndex) {
    if (!isBuildIndex(buildIndex)) return false;
    // A copy: a builder may register scenes, which moves the registry.
    Engine::BuiltinScene entry = Engine::builtinScenes()[size_t(buildIndex)];
    engine_.closeAllScenes();
    Scene& scene = engine_.createScene(entry.name);
    origins_[&scene] = {nullptr, entry.name, buildIndex};
    engine_.build([&] { entry.build(scene); });
    startOpened();
    return true;
}

std::shared_ptr<const SceneOperation> SceneManager::loadSceneAsync(std::string_view name) {
    for (auto it = packages_.rbegin(); it != packages_.rend(); ++it)
        if (it->package->hasScene(name)) return enqueue({it->package, std::string(name)});
    if (int index = buildIndex(name); index >= 0)
        return enqueue({nullptr, std::string(name), index});
    engine_.log().error("no loaded package holds a scene \"" + std::string(name) + "\"" +
                        knownScenes());
    return nullptr;
}

// What a wrong scene name could have meant: the scenes of the loaded packages, newest first.
std::string SceneManager::knownScenes() const {
    std::vector<std::string> names;
    for (auto it = packages_.rbegin(); it != packages_.rend(); ++it)
        for (std::string& scene : it->package->sceneNames())
            if (std::find(names.begin(), names.end(), scene) == names.end())
                names.push_back(std::move(scene));
    if (names.empty()) return "";
    std::string list;
    for (const std::string& scene : names) list += (list.empty() ? "" : ", ") + scene;
    return " (the loaded packages hold: " + list + ")";
}

std::shared_ptr<const SceneOperation> SceneManager::loadSceneAsync(int buildIndex) {
    if (!isBuildIndex(buildIndex)) {
        engine_.log().error("no built-in scene has build index " + std::to_string(buildIndex));
        return nullptr;
    }
    return enqueue({nullptr, Engine::builtinScenes()[size_t(buildIndex)].name, buildIndex});
}

std::shared_ptr<const SceneOperation> SceneManager::unloadSceneAsync(std::string_view name) {
    for (auto& scene : engine_.scenes()) {
        if (scene->name() != name) continue;
        auto r = std::make_unique<Request>();
        r->unload = true;
        r->target = scene.get();
        auto op = r->op;
        queue_.push_back(std::move(r));
        return op;
    }
    engine_.log().error("no open scene \"" + std::string(name) + "\" to unload");
    return nullptr;
}

std::shared_ptr<const SceneOperation> SceneManager::reloadActiveScene() {
    Scene* active = engine_.activeScene();
    if (!active) {
        engine_.log().error("no active scene to reload");
        return nullptr;
    }
    if (auto it = origins_.find(active); it != origins_.end()) return enqueue(it->second);
    return loadSceneAsync(active->name());
}

std::string SceneManager::activeSceneName() const {
    Scene* active = engine_.activeScene();
    return active ? active->name() : std::string();
}

void SceneManager::setNodeBudget(size_t nodesPerFrame) {
    nodeBudget_ = std::max<size_t>(nodesPerFrame, 1);
}

std::shared_ptr<const SceneOperation> SceneManager::enqueue(Origin origin) {
    auto r = std::make_unique<Request>();
    r->origin = std::move(origin);
    auto op = r->op;
    queue_.push_back(std::move(r));
    return op;
}

// ---- the hand-over ----

void SceneManager::sceneClosed(const Scene& scene) {
    origins_.erase(&scene);
    std::erase(closing_, &scene);
    for (auto& r : queue_)
        if (r->target == &scene) r->target = nullptr;
}

void SceneManager::endOfFrame() {
    auto closing = closing_;
    for (Scene* scene : closing) engine_.closeScene(*scene);
    // What opening a scene requests waits for the next frame, so that no scene can keep a frame
    // from ending by loading itself when it wakes.
    for (size_t count = queue_.size(); count > 0; --count) {
        Request& r = *queue_.front();
        if (!r.op->done_ && !work(r)) break;
        r.op->done_ = true;
        queue_.pop_front();
    }
}

bool SceneManager::work(Request& r) {
    if (r.unload) {
        if (r.target) engine_.closeScene(*r.target);
    } else if (r.origin.package) {
        if (!buildPackageScene(r)) return false;
        openPackageScene(r);
    } else {
        engine_.guard("scene \"" + r.origin.scene + "\"", [&] { openScene(r.origin.buildIndex); });
    }
    r.op->progress_ = 1;
    return true;
}

bool SceneManager::buildPackageScene(Request& r) {
    if (!r.build) {
        r.scene = std::make_unique<Scene>(engine_, r.origin.scene);
        r.build = r.origin.package->beginScene(r.origin.scene, *r.scene);
    }
    bool built = r.build->advance(nodeBudget_);
    r.op->progress_ = r.build->progress();
    return built;
}

void SceneManager::openPackageScene(Request& r) {
    // Out of the request first: a component waking in the new scene may cancel it.
    auto build = std::move(r.build);
    auto scene = std::move(r.scene);
    Origin origin = r.origin;
    engine_.closeAllScenes();
    Scene& opened = *scene;
    engine_.scenes_.push_back(std::move(scene));
    origins_[&opened] = std::move(origin);
    // Objects exist; components and their fields come now, and wake once all are bound.
    engine_.guard("scene \"" + opened.name() + "\"", [&] { build->finish(); });
    startOpened();
}

void SceneManager::startOpened() {
    // The scene has announced itself as it woke; the host's answer may come in the very next
    // frame's commands, which run before that frame's starts.
    engine_.runStarts();
}

void SceneManager::cancel(Request& r) {
    r.build.reset();
    if (r.scene) {
        engine_.closeScene(*r.scene);
        r.scene.reset();
    }
    r.origin.package.reset();
    r.op->done_ = true;
}

void SceneManager::discardPending() {
    for (auto& r : queue_) cancel(*r);
    queue_.clear();
}

}  // namespace vz
