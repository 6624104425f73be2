/*
 * Opens the sample package, steps the viewer until the chosen scene has loaded, and reads single
 * figures from Linux's per-process status text.
 */
#include "showroom.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/scene_manager.h"
#include "viewer/viewer.h"

namespace vzbench {

bool loadShowroom(vz::Viewer& viewer, const char* scene) {
    vz::SceneManager& scenes = viewer.engine().sceneManager();
    if (!scenes.loadPackage(VZ_SOURCE_DIR "/assets/samples/vehicle.gltf")) return false;
    auto loading = scenes.loadSceneAsync(scene);
    if (!loading) return false;
    while (!loading->isDone()) viewer.step(kDt);
    return true;
}

long statusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(field);
    // The colon check demands the whole field name: "VmR" doesn't match "VmRSS:". strtol skips the
    // padding before the number and stops at the unit.
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0 && line[length] == ':')
            return std::strtol(line.c_str() + length + 1, nullptr, 10);
    return -1;
}

}  // namespace vzbench
