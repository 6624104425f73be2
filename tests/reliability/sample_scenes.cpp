/*
 * Lists scenes from the package files on disk and commands from the objects of an engine's open
 * scenes, each in a repeatable order.
 */
#include "reliability/sample_scenes.h"

#include <algorithm>
#include <set>

#include "platform/engine.h"
#include "platform/loader/gltf.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace vzrel {

namespace fs = std::filesystem;

std::vector<SampleScene> sampleScenes() {
    std::vector<fs::path> packages;
    // Looks at the folder's own entries only, not at subfolders, and throws if the folder is
    // missing.
    for (const auto& e : fs::directory_iterator(fs::path(VZ_SOURCE_DIR) / "assets" / "samples"))
        if (e.path().extension() == ".gltf" || e.path().extension() == ".glb")
            packages.push_back(e.path());
    // Directory iteration has no specified order; without the sort a soak seed could pick other
    // scenes on another machine.
    std::sort(packages.begin(), packages.end());
    // A package that yields no document adds no scenes.
    std::vector<SampleScene> out;
    for (const fs::path& package : packages)
        if (auto read = vz::gltf::load(package); read.document)
            for (const auto& scene : read.document->scenes) out.push_back({package, scene.name});
    return out;
}

void PrintTo(const SampleScene& s, std::ostream* out) {
    *out << s.package.filename().string() << "|" << s.scene;
}

std::vector<Target> targets(vz::Engine& engine) {
    // Objects sharing a name and operation collapse into one target, and the set's order is what
    // the sweep's binary_search relies on.
    std::set<Target> found;
    for (const auto& scene : engine.scenes())
        scene->forEachObject([&](vz::Object& o) {
            if (!o.activeInHierarchy()) return;
            for (const auto& c : o.components())
                for (const auto& [op, binding] : c->typeInfo().operations)
                    found.insert({o.name(), op});
        });
    return {found.begin(), found.end()};
}

}  // namespace vzrel
