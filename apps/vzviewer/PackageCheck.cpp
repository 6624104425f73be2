/*
 * Gathers what a scene package check has to say. vz::Package::check returns the problems, and the
 * callback given to it adds camera warnings for each scene it passes in. Only the problems decide
 * whether lines ends in "ok".
 */
#include "vzviewer/PackageCheck.h"

#include "platform/camera.h"
#include "platform/loader/package.h"
#include "platform/parse.h"
#include "platform/scene.h"

namespace vzviewer {

namespace {

// Scenes open one at a time, so a scene that opens without a camera of its own draws nothing.
void warnAboutCamera(const vz::Scene& scene, std::vector<std::string>& warnings) {
    const std::string where = "warning: scene \"" + scene.name() + "\": ";
    const vz::Camera* camera = vz::Camera::mainOf(scene);
    // mainOf can return a camera that is not usable, so no camera and an unusable one are told
    // apart and get their own wording.
    if (!camera)
        return warnings.push_back(where +
                                  "no usable camera: it draws nothing (declare a Camera, or give "
                                  "a node a glTF perspective camera)");
    if (!camera->usable())
        warnings.push_back(where + "no usable camera: the first, on \"" + camera->object().path() +
                           "\", has a field of view of " + vz::formatFloat(camera->fieldOfView) +
                           " degrees, so it draws nothing");
}

}  // namespace

std::vector<std::string> PackageCheck::lines() const {
    std::vector<std::string> out = problems;
    out.insert(out.end(), warnings.begin(), warnings.end());
    if (problems.empty()) out.push_back("ok");
    return out;
}

PackageCheck checkPackage(const std::filesystem::path& path) {
    PackageCheck check;
    // The callback fills check.warnings while the returned list becomes check.problems.
    check.problems = vz::Package::check(
        path, [&](const vz::Scene& scene) { warnAboutCamera(scene, check.warnings); });
    return check;
}

}  // namespace vzviewer
