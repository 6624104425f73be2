#pragma once
// The platform's own component types: interface elements, cameras and their rig, animators,
// post passes and mesh renderers.

namespace vz {

void registerPlatformTypes();

}  // namespace vz
