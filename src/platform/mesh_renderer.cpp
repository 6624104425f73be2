#include "platform/mesh_renderer.h"

namespace vz {

VZ_REGISTER(MeshRenderer, "MeshRenderer", t.field("mesh", &MeshRenderer::mesh);
            t.field("materials", &MeshRenderer::materials))

}  // namespace vz
