/*
 * Turns a read glTF document into a package of shared assets and answers lookups in it by name or
 * index. Loading has a fixed order: the document moves into the package, the parent table is
 * filled from the child lists, then the assets are made. Scenes are not built here; the calls by
 * name find the scene's index and hand over to beginScene by index. Problems travel as text lines,
 * and those that only repeat a buffer's missing data are folded into one count. A check takes the
 * same path in an engine of its own and adds what decoding textures and meshes brings out.
 */
#include "platform/loader/package.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/loader/gltf_problems.h"
#include "platform/log.h"
#include "platform/parse.h"

namespace vz {

// The name wins over the number: with three materials, one of them named "2", the text "2" finds
// the one of that name. Without such a name it means index 2, while "3" finds nothing.
std::optional<size_t> AssetNames::find(std::string_view nameOrIndex, size_t count) const {
    if (auto it = byName_.find(nameOrIndex); it != byName_.end()) return it->second;
    try {
        int32_t i = parseInt(nameOrIndex);
        if (i >= 0 && size_t(i) < count) return size_t(i);
    } catch (const ParseError&) {
    }
    return std::nullopt;
}

std::optional<size_t> AssetNames::index(double n, size_t count) {
    // NaN fails the first comparison. The range is tested before the cast because converting a
    // double that does not fit size_t is undefined. With count 2, 1.0 gives 1, while 1.5 and 2
    // give nullopt.
    if (n >= 0 && n < double(count) && n == std::trunc(n)) return size_t(n);
    return std::nullopt;
}

std::optional<size_t> AssetNames::byName(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? std::nullopt : std::optional<size_t>(it->second);
}

std::shared_ptr<Package> Package::load(const std::filesystem::path& path,
                                       std::vector<std::string>& problems) {
    return fromResult(gltf::load(path), path, problems);
}

std::shared_ptr<Package> Package::load(std::shared_ptr<const gltf::Blob> file,
                                       const std::filesystem::path& name,
                                       std::vector<std::string>& problems) {
    return fromResult(gltf::load(std::move(file), name), name, problems);
}

std::shared_ptr<Package> Package::fromResult(gltf::Result read, const std::filesystem::path& path,
                                             std::vector<std::string>& problems) {
    // Appended before the document is tested, so a load that returns nullptr still tells why.
    problems.insert(problems.end(), read.problems.begin(), read.problems.end());
    if (!read.document) return nullptr;
    // make_shared needs a public constructor; the private Key keeps outside code from naming it.
    // The shared_ptr is also what beginScene's shared_from_this relies on.
    auto package = std::make_shared<Package>(Key{}, path, std::move(*read.document));
    gltf::Problems found;
    package->makeAssets(found);
    package->list(found.take(), problems);
    return package;
}

// Members initialise in the order the class declares them: data_ takes document_ and path_, and
// parents_ takes its size from document_, so those declarations must keep their order.
Package::Package(Key, std::filesystem::path path, gltf::Document document)
    : path_(std::move(path)),
      document_(std::make_shared<const gltf::Document>(std::move(document))),
      data_(std::make_shared<const PackageData>(document_, path_)),
      parents_(document_->nodes.size(), gltf::kNone) {
    // Turns child lists into parent links: node 0 with children 1 and 2 gives kNone, 0, 0. Child
    // indices are used unchecked, so they must be in range; roots keep kNone.
    for (size_t i = 0; i < document_->nodes.size(); ++i)
        for (gltf::Index c : document_->nodes[i].children) parents_[size_t(c)] = gltf::Index(i);
}

std::vector<std::string> Package::sceneNames() const {
    std::vector<std::string> names;
    for (const gltf::Scene& s : document_->scenes) names.push_back(s.name);
    return names;
}

std::optional<size_t> Package::sceneIndex(std::string_view name) const {
    const auto& scenes = document_->scenes;
    auto it = std::find_if(scenes.begin(), scenes.end(),
                           [&](const gltf::Scene& s) { return s.name == name; });
    return it == scenes.end() ? std::nullopt : std::optional<size_t>(it - scenes.begin());
}

// Climbs from the node to its root, then joins the names backwards: lamp, hall, house becomes
// "house/hall/lamp". The climb ends only because the hierarchy has no cycles.
std::string Package::nodePath(gltf::Index node) const {
    std::vector<const std::string*> names;
    for (gltf::Index n = node; n != gltf::kNone; n = parents_[size_t(n)])
        names.push_back(&document_->nodes[size_t(n)].name);
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (it != names.rbegin()) path += '/';
        path += **it;
    }
    return path;
}

namespace {

// The index is not checked here, so it must come from a lookup in the same list. The result is a
// plain pointer; ownership stays with the list.
template <typename Items>
auto* itemAt(const Items& items, std::optional<size_t> i) {
    return i ? items[*i].get() : nullptr;
}

}  // namespace

Material* Package::material(std::string_view nameOrIndex) const {
    return itemAt(materials_.items, materials_.names.find(nameOrIndex, materials_.items.size()));
}

Texture* Package::texture(std::string_view nameOrIndex) const {
    return itemAt(textures_.items, textures_.names.find(nameOrIndex, textures_.items.size()));
}

AnimationClip* Package::clip(std::string_view nameOrIndex) const {
    return itemAt(clips_.items, clips_.names.find(nameOrIndex, clips_.items.size()));
}

Mesh* Package::mesh(std::string_view nameOrIndex) const {
    return itemAt(meshes_.items, meshes_.names.find(nameOrIndex, meshes_.items.size()));
}

Material* Package::materialAt(gltf::Index index) const {
    return index >= 0 && size_t(index) < materials_.items.size()
               ? materials_.items[size_t(index)].get()
               : nullptr;
}

Mesh* Package::meshAt(gltf::Index index) const {
    return index >= 0 && size_t(index) < meshes_.items.size() ? meshes_.items[size_t(index)].get()
                                                              : nullptr;
}

Lifetime* Package::asset(std::string_view kind, const Value& key, std::string& error) const {
    auto pick = [&](const auto& assets) -> Lifetime* {
        std::optional<size_t> i;
        // Text is only a name here: unlike material() and its siblings, "2" is not tried as an
        // index.
        if (const std::string* name = key.asString()) {
            i = assets.names.byName(*name);
            if (!i) error = "no " + std::string(kind) + " \"" + *name + "\"";
        } else if (const double* n = key.asNumber()) {
            i = AssetNames::index(*n, assets.items.size());
            if (!i)
                error = std::string(kind) + " index " + formatFloat(float(*n)) + " out of range";
        } else {
            error = std::string("expected a ") + std::string(kind) + " name or index, got " +
                    key.typeName();
        }
        return itemAt(assets.items, i);
    };
    if (kind == "material") return pick(materials_);
    // A sprite comes from the texture list, but an error line still names the kind that was asked
    // for.
    if (kind == "texture" || kind == "sprite") return pick(textures_);
    if (kind == "clip") return pick(clips_);
    if (kind == "mesh") return pick(meshes_);
    error = "unknown kind of reference \"" + std::string(kind) + "\"";
    return nullptr;
}

void Package::buildScene(std::string_view name, Scene& target) const {
    if (auto build = beginScene(name, target))
        build->finish();
    else
        target.engine().log().error("package \"" + path_.filename().string() +
                                    "\" has no scene \"" + std::string(name) + "\"");
}

std::unique_ptr<Package::SceneBuild> Package::beginScene(std::string_view name,
                                                         Scene& target) const {
    auto index = sceneIndex(name);
    if (!index) return nullptr;
    Log& log = target.engine().log();
    // The sink holds a reference to the engine's log for as long as the build lives, so the engine
    // must outlive the build.
    return beginScene(*index, target, [&log](const std::string& line) { log.error(line); });
}

std::vector<std::string> Package::check(const std::filesystem::path& path,
                                        const std::function<void(const Scene&)>& inspect) {
    std::vector<std::string> problems;
    auto package = load(path, problems);
    if (!package) return problems;
    package->checkAssets(problems);
    auto collect = [&](const std::string& line) { problems.push_back(line); };
    Engine engine;
    // Closing each scene inside the build destroys its components before any of them wakes.
    engine.build([&] {
        // Goes by index, not by name, so that scenes sharing a name are each checked.
        for (size_t s = 0; s < package->document_->scenes.size(); ++s) {
            Scene& scene = engine.createScene(package->document_->scenes[s].name);
            package->beginScene(s, scene, collect)->finish();
            if (inspect) inspect(scene);
            engine.closeScene(scene);
        }
    });
    return problems;
}

std::string Package::missingDataFollowers(size_t count) {
    return std::to_string(count) + " more problems follow from the missing buffer data";
}

// Matches on the wording of the line, so that wording must stay the same wherever it is written.
// The words after the number keep buffer 1 from matching a line about buffer 12.
bool Package::followsFromMissingData(std::string_view problem) const {
    const auto& buffers = document_->buffers;
    for (size_t i = 0; i < buffers.size(); ++i)
        if (buffers[i].present < buffers[i].byteLength &&
            problem.find("buffer " + std::to_string(i) + " holds only ") != std::string_view::npos)
            return true;
    return false;
}

// Five lines of which three follow from missing data become two lines and a count of 3, which
// comes last.
void Package::list(std::vector<std::string> found, std::vector<std::string>& problems) const {
    size_t followers = 0;
    for (std::string& p : found) {
        if (followsFromMissingData(p))
            ++followers;
        else
            problems.push_back(std::move(p));
    }
    if (followers) problems.push_back(missingDataFollowers(followers));
}

// Covers only meshes and textures: faults in materials and clips were already listed when
// makeAssets ran.
void Package::checkAssets(std::vector<std::string>& problems) const {
    gltf::Problems found;
    for (auto& m : meshes_.items)
        for (const std::string& p : m->problems()) found.add(p);
    for (auto& t : textures_.items)
        if (!t->decode()) found.add(t->error());
    list(found.take(), problems);
}

}  // namespace vz
