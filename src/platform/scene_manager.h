#pragma once
// Scene management: scene packages loaded from files, and scenes opened from them or from the
// built-in scenes. Loads run in single mode: when a scene opens, every scene open until then
// closes. Asynchronous requests are handed over in order at the end of a frame; a package scene
// is built a few nodes per frame beforehand, out of sight of lookups, commands and updates. An
// opened scene's components wake and start as it opens.
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vz {

class Engine;
class Package;
namespace gltf {
class Blob;
}
class Scene;

// The handle of an asynchronous scene load or unload.
class SceneOperation {
  public:
    // Fraction done, from 0 to 1.
    float progress() const { return progress_; }
    // The scene has opened (or closed); also true once the request was cancelled.
    bool isDone() const { return done_; }

  private:
    friend class SceneManager;
    float progress_ = 0;
    bool done_ = false;
};

class SceneManager {
  public:
    // Objects of a package scene created per frame while it loads: a showroom of a few hundred
    // nodes opens in the frame after its request, a very large scene over several.
    static constexpr size_t kDefaultNodeBudget = 512;

    explicit SceneManager(Engine& engine);
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;
    ~SceneManager();

    // Loads the package at path, or returns the one already loaded from that file. Its problems
    // are error lines; nullptr when the file holds no usable glTF. A package stays loaded until
    // unloadAllPackages.
    std::shared_ptr<Package> loadPackage(const std::filesystem::path& path);
    // The same for a package the host holds in memory (read from a descriptor), known by name
    // from then on: a LoadScene of name opens its scenes. A name already loaded is reused.
    std::shared_ptr<Package> loadPackage(const std::filesystem::path& name,
                                         std::shared_ptr<const gltf::Blob> file);
    // Forgets every package, cancels the loads from them and closes the scenes opened from them
    // (their objects go at once, as destroyed objects do; the scenes at the end of the frame).
    void unloadAllPackages();
    size_t packageCount() const { return packages_.size(); }

    // Build index of the built-in scene of that name; -1 when there is none.
    static int buildIndex(std::string_view name);
    // At once: closes every open scene, then builds the built-in scene and starts its
    // components; false when no scene has that index.
    bool openScene(int buildIndex);

    // Single-mode loads, opened at the end of a frame in the order requested. By name: the most
    // recently loaded package that holds the scene, else the built-in scene of that name.
    // nullptr, with an error line, when the load cannot start.
    std::shared_ptr<const SceneOperation> loadSceneAsync(std::string_view name);
    std::shared_ptr<const SceneOperation> loadSceneAsync(int buildIndex);
    // Closes the scene of that name that is open now, when its turn comes; nullptr, with an error
    // line, when none is open.
    std::shared_ptr<const SceneOperation> unloadSceneAsync(std::string_view name);
    // Opens the active scene afresh from where it came from; nullptr when that is unknown.
    std::shared_ptr<const SceneOperation> reloadActiveScene();
    // Empty when no scene is open.
    std::string activeSceneName() const;

    void setNodeBudget(size_t nodesPerFrame);

  private:
    friend class Engine;

    using PackageReader =
        std::function<std::shared_ptr<Package>(std::vector<std::string>& problems)>;
    std::shared_ptr<Package> loadPackageWith(const std::filesystem::path& path,
                                             const PackageReader& read);

    struct Origin {
        std::shared_ptr<Package> package;  // empty for a built-in scene
        std::string scene;
        int buildIndex = -1;
    };
    struct Request;

    // Engine hooks.
    void sceneClosed(const Scene& scene);
    void endOfFrame();
    void discardPending();

    std::shared_ptr<const SceneOperation> enqueue(Origin origin);
    std::string knownScenes() const;
    // One frame of work on the request; true when it is done.
    bool work(Request& r);
    bool buildPackageScene(Request& r);
    void openPackageScene(Request& r);
    // Runs start() of the components the opened scene woke, before anything else reaches them.
    void startOpened();
    void cancel(Request& r);

    Engine& engine_;
    size_t nodeBudget_ = kDefaultNodeBudget;
    struct Loaded {
        std::filesystem::path key;  // the file, for reuse
        std::shared_ptr<Package> package;
    };
    std::vector<Loaded> packages_;  // oldest first
    std::deque<std::unique_ptr<Request>> queue_;
    std::unordered_map<const Scene*, Origin> origins_;  // of the open scenes
    std::vector<Scene*> closing_;                       // open scenes of unloaded packages
};

}  // namespace vz
