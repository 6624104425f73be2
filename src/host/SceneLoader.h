#pragma once
// The host's way to open scenes: it loads a scene package from a file and opens one of its
// scenes, reporting progress once per frame; it also returns to the base scene and unloads the
// packages. Every loader announces the active scene when it is created.
#include <string>

#include "base/BaseMonBehaviour.h"
#include "platform/registry.h"

class SceneLoader : public BaseMonBehaviour {
    VZ_COMPONENT(SceneLoader)
  public:
    // Makes the viewer's base scene "Base", build index 0, one that carries a loader on an object
    // named "SceneLoader", so that the host can open its first package.
    static void registerBaseScene();

    // "<package path>|<scene name>": loads the package, then opens the scene in single mode.
    // Any other number of '|' is ignored.
    void LoadScene(const std::string& pathAndName);
    // Switches to the base scene, then unloads the scene of that name.
    void UnLoadScene(const std::string& name);
    // Switches to the base scene, then unloads every package with everything loaded from it.
    void UnLoadAllScene(const std::string& name);

  protected:
    void onCreate() override;

  private:
    vz::Routine loadSequence(std::string path, std::string name);

    std::string currentSceneName;  // of the last accepted LoadScene; nothing reads it
};
