#include "platform/registration.h"

#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/mesh_renderer.h"
#include "platform/post_pass.h"
#include "platform/rig.h"
#include "platform/ui.h"

namespace vz {

void registerPlatformTypes() {
    Image::staticType();
    Text::staticType();
    Toggle::staticType();
    Canvas::staticType();
    EventSystem::staticType();
    VirtualCamera::staticType();
    CameraBrain::staticType();
    Animator::staticType();
    FXAA::staticType();
    Antialiasing::staticType();
    MeshRenderer::staticType();
    Camera::staticType();
}

}  // namespace vz
