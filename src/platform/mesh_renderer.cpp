/*
 * Registers MeshRenderer by name, listing mesh and materials as its fields.
 */
#include "platform/mesh_renderer.h"

namespace vz {

VZ_REGISTER(MeshRenderer, "MeshRenderer", VZ_FIELDS(t, mesh); VZ_FIELDS(t, materials))

}  // namespace vz
