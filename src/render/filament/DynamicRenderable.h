#pragma once
// What the renderer's per-frame drawables share: an entity of one triangle list that is never
// culled and casts and takes no shadow (overlay quads, particle sprites, whose bounds mean
// nothing), and showing an entity in the scene or not, at most once per change.
#include <cstddef>

#include "render/filament/FilamentHeaders.h"

namespace vz {

utils::Entity createDynamicRenderable(filament::Engine& engine, filament::VertexBuffer* vertices,
                                      filament::IndexBuffer* indices, size_t indexCount,
                                      filament::MaterialInstance* material);

// shown is the caller's record of whether the entity is in the scene.
void showEntity(filament::Scene& scene, utils::Entity entity, bool& shown, bool show);

}  // namespace vz
