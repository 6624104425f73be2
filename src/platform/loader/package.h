#pragma once
// Scene packages: a glTF file whose scenes become scenes of objects with components, and whose
// materials, textures, meshes and animations become shared assets. docs/scene-package.md
// describes the format.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clip.h"
#include "platform/loader/gltf.h"
#include "platform/loader/package_data.h"
#include "platform/loader/package_mesh.h"
#include "platform/material.h"
#include "platform/scene.h"
#include "platform/texture.h"

namespace vz {

namespace gltf {
class Problems;
}

// Finds one of a package's assets by its glTF name (the first of that name) or its index.
class AssetNames {
  public:
    void add(const std::string& name, size_t index) { byName_.emplace(name, index); }
    std::optional<size_t> byName(std::string_view name) const;
    // A name first; else a decimal index below count.
    std::optional<size_t> find(std::string_view nameOrIndex, size_t count) const;
    // A number written as an index into a list of count items; nullopt when it is none.
    static std::optional<size_t> index(double n, size_t count);

  private:
    std::map<std::string, size_t, std::less<>> byName_;
};

class Package : public std::enable_shared_from_this<Package> {
    struct Key {};  // construction goes through load()

  public:
    // Reads the file (.gltf/.glb); problems are appended; nullptr when no usable glTF at all.
    static std::shared_ptr<Package> load(const std::filesystem::path& path,
                                         std::vector<std::string>& problems);
    // From bytes in memory, named name (its path()); file URIs in it are refused.
    static std::shared_ptr<Package> load(std::shared_ptr<const gltf::Blob> file,
                                         const std::filesystem::path& name,
                                         std::vector<std::string>& problems);
    Package(Key, std::filesystem::path path, gltf::Document document);
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // glTF scene names in file order; the first of equal names is the one found.
    std::vector<std::string> sceneNames() const;
    bool hasScene(std::string_view name) const { return sceneIndex(name).has_value(); }

    // Builds a scene's objects into an empty target scene, spread over as many calls as the
    // caller likes. Problems go to the engine log as error lines naming the node path; the rest
    // of the scene loads. The target scene must outlive the build.
    class SceneBuild {
      public:
        struct State;
        explicit SceneBuild(std::unique_ptr<State> state);
        ~SceneBuild();

        // Creates up to nodeBudget more objects; true when all exist.
        bool advance(size_t nodeBudget);
        // Fraction of the objects created so far; 1 once finished.
        float progress() const;
        // Creates what is left, then the components and their fields inside Engine::build, so
        // onCreate and onEnable run once the whole scene is complete. Later calls do nothing.
        void finish();

      private:
        std::unique_ptr<State> state_;
    };
    // nullptr when the package has no scene of that name.
    std::unique_ptr<SceneBuild> beginScene(std::string_view name, Scene& target) const;
    // beginScene, then finish at once; an unknown name is an error line.
    void buildScene(std::string_view name, Scene& target) const;

    // Every problem of the file, of its assets and of binding each of its scenes, with node
    // paths. No scene is kept and no component wakes; inspect, when given, sees each scene built.
    static std::vector<std::string> check(const std::filesystem::path& path,
                                          const std::function<void(const Scene&)>& inspect = {});

    // Assets by glTF name or index; nullptr when there is none.
    Material* material(std::string_view nameOrIndex) const;
    Texture* texture(std::string_view nameOrIndex) const;
    AnimationClip* clip(std::string_view nameOrIndex) const;
    Mesh* mesh(std::string_view nameOrIndex) const;
    // An asset by reference kind ("material", "texture", "sprite", "clip", "mesh") and key (a
    // name as text or an index as number); nullptr, with error set, when there is none.
    Lifetime* asset(std::string_view kind, const Value& key, std::string& error) const;

  private:
    static std::shared_ptr<Package> fromResult(gltf::Result read, const std::filesystem::path& path,
                                               std::vector<std::string>& problems);
    using ProblemSink = std::function<void(const std::string&)>;
    template <typename T>
    struct Assets {
        std::vector<T> items;
        AssetNames names;
    };

    // Assets from the document's materials, textures, meshes and animations.
    void makeAssets(gltf::Problems& problems);
    void makeMaterial(size_t index, gltf::Problems& problems);
    // Key times already checked, by accessor: channels sharing one are checked once.
    using CheckedTimes = std::map<gltf::Index, std::string>;
    void makeClip(size_t index, gltf::Problems& problems, CheckedTimes& checkedTimes);
    Material::Property propertyValue(const Value& v) const;
    Material* materialAt(gltf::Index index) const;
    Mesh* meshAt(gltf::Index index) const;
    // A glTF node's path of names from its scene root.
    std::string nodePath(gltf::Index node) const;
    std::optional<size_t> sceneIndex(std::string_view name) const;
    std::unique_ptr<SceneBuild> beginScene(size_t scene, Scene& target, ProblemSink sink) const;
    void checkAssets(std::vector<std::string>& problems) const;
    // Whether problem only repeats that a buffer's data is missing or short, which that
    // buffer's own problem line said: such lines are counted, not listed.
    bool followsFromMissingData(std::string_view problem) const;
    // The line that counts them.
    static std::string missingDataFollowers(size_t count);
    // Appends found to problems, those that follow from missing data counted in one line.
    void list(std::vector<std::string> found, std::vector<std::string>& problems) const;

    std::filesystem::path path_;
    std::shared_ptr<const gltf::Document> document_;
    std::shared_ptr<const PackageData> data_;  // decoded once, shared by the assets
    std::vector<gltf::Index> parents_;         // per glTF node
    Assets<std::shared_ptr<Texture>> textures_;
    Assets<std::unique_ptr<Material>> materials_;
    Assets<std::unique_ptr<PackageMesh>> meshes_;
    Assets<std::unique_ptr<AnimationClip>> clips_;
};

}  // namespace vz
