/*
 * Puts the platform's component types into the registry by calling each one's staticType(), whose
 * first call does the registering.
 */
#include "platform/registration.h"

#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/environment.h"
#include "platform/light.h"
#include "platform/mesh_renderer.h"
#include "platform/particles.h"
#include "platform/post_pass.h"
#include "platform/registry.h"
#include "platform/rig.h"
#include "platform/ui.h"
#include "platform/ui_controls.h"

namespace vz {

void registerPlatformTypes() {
    // A type left out stays unknown to Registry::find until something else calls its staticType().
    registerTypes<Image, Text, Toggle, Button, InputField, Canvas, EventSystem, VirtualCamera,
                  CameraBrain, Animator, FXAA, Antialiasing, MeshRenderer, Camera, BoxCollider,
                  SphereCollider, CapsuleCollider, MeshCollider, ParticleSystem, Light,
                  Environment>();
}

}  // namespace vz
