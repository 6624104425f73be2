/*
 * Opens scenes for the host. LoadScene splits the text and starts a routine that loads the
 * package, requests the scene and reports progress frame by frame until it is done or the loader's
 * scene ends. The unload commands first request the base scene, whose own loader then announces
 * itself and can take the next request.
 */
#include "host/SceneLoader.h"

#include "base/VZNativeCaller.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/parse.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"

VZ_REGISTER(SceneLoader, "SceneLoader", VZ_OPS(t, LoadScene, UnLoadScene, UnLoadAllScene))

namespace {

constexpr int kBaseScene = 0;

void buildBaseScene(vz::Scene& scene) {
    scene.createObject("SceneLoader").addComponent<SceneLoader>();
}

}  // namespace

void SceneLoader::registerBaseScene() {
    vz::Engine::registerBaseScene("Base", buildBaseScene);
}

void SceneLoader::onCreate() {
    VZNativeCaller::CallNative("SceneLoader:loaded:" + engine().sceneManager().activeSceneName());
}

void SceneLoader::LoadScene(const std::string& pathAndName) {
    auto pieces = vz::split(pathAndName, "|");
    // A malformed text is dropped without a log line or a reply to the host.
    if (pieces.size() != 2) return;
    currentSceneName = pieces[1];
    engine().log().info("path: " + pieces[0]);
    StartRoutine(loadSequence(pieces[0], pieces[1]));
}

// The texts are taken by value because the routine outlives LoadScene, whose pieces are gone after
// the first suspension.
vz::Routine SceneLoader::loadSequence(std::string path, std::string name) {
    vz::Log& log = engine().log();
    vz::SceneManager& scenes = engine().sceneManager();
    log.info("LOAD SCENE: doLoad 0 ");
    scenes.loadPackage(path);  // the platform keeps it; whether it loaded is not checked
    log.info("LOAD SCENE: doLoad 1 ");
    auto loading = scenes.loadSceneAsync(name);
    log.info("LOAD SCENE: doLoad 2 ");
    if (!loading) co_return;
    // Normally cut off by the end of the loader's own scene when the new one opens.
    while (!loading->isDone()) {
        std::string progress = vz::formatFloat(loading->progress());
        log.info("LOAD SCENE: Progress: " + progress);
        VZNativeCaller::CallNative("SceneLoader:loading:" + progress);
        // Gives the frame back between reports; without it the loop would repeat the same report
        // within one frame.
        co_await vz::NextFrame{};
    }
}

void SceneLoader::UnLoadScene(const std::string& name) {
    vz::SceneManager& scenes = engine().sceneManager();
    // Neither request's handle is kept, so no progress or completion is reported from here.
    scenes.loadSceneAsync(kBaseScene);
    scenes.unloadSceneAsync(name);
}

void SceneLoader::UnLoadAllScene(const std::string& name) {
    vz::SceneManager& scenes = engine().sceneManager();
    scenes.loadSceneAsync(kBaseScene);
    scenes.unloadAllPackages();
}
