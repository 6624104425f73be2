#include "platform/camera.h"

#include "platform/engine.h"

namespace vz {

VZ_REGISTER(Camera, "Camera",
            t.field("backgroundColor", &Camera::backgroundColor)
                .field("fieldOfView", &Camera::fieldOfView)
                .field("nearClip", &Camera::nearClip)
                .field("farClip", &Camera::farClip))

Camera* Camera::main(const Engine& engine) {
    for (const auto& scene : engine.scenes())
        for (Object* root : scene->roots()) {
            Camera* found = nullptr;
            root->visitSubtree([&](Object& o) {
                if (found || !o.activeSelf()) return false;
                for (Camera* c : o.getComponents<Camera>())
                    if (c->enabled()) {
                        found = c;
                        break;
                    }
                return !found;
            });
            if (found) return found;
        }
    return nullptr;
}

}  // namespace vz
