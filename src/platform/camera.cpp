#include "platform/camera.h"

#include <vector>

#include "platform/engine.h"
#include "platform/scene.h"

namespace vz {

VZ_REGISTER(Camera, "Camera", VZ_FIELDS(t, backgroundColor, fieldOfView, nearClip, farClip))

Camera* Camera::main(const Engine& engine) {
    // Asked every frame: the depth-first walk reuses one stack and allocates nothing.
    thread_local std::vector<Object*> stack;
    for (const auto& scene : engine.scenes()) {
        const auto& roots = scene->roots();
        stack.assign(roots.rbegin(), roots.rend());
        while (!stack.empty()) {
            Object* o = stack.back();
            stack.pop_back();
            if (!o->activeSelf()) continue;
            if (Camera* c =
                    o->getComponentWhere<Camera>([](const Camera& c) { return c.enabled(); }))
                return stack.clear(), c;
            stack.insert(stack.end(), o->children().rbegin(), o->children().rend());
        }
    }
    return nullptr;
}

}  // namespace vz
