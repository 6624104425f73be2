#include "showroom.h"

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

}  // namespace vzbench
