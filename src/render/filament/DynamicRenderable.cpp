/*
 * Builds renderables of a single triangle list and moves entities in and out of a scene, while the
 * caller owns the entity and the flag that records where it is.
 */
#include "render/filament/DynamicRenderable.h"

namespace vz {

utils::Entity createDynamicRenderable(filament::Engine& engine, filament::VertexBuffer* vertices,
                                      filament::IndexBuffer* indices, size_t indexCount,
                                      filament::MaterialInstance* material) {
    utils::Entity entity = utils::EntityManager::get().create();
    filament::RenderableManager::Builder(1)
        .boundingBox({{0, 0, 0}, {1, 1, 1}})
        .geometry(0, filament::RenderableManager::PrimitiveType::TRIANGLES, vertices, indices, 0,
                  indexCount)
        .material(0, material)
        .culling(false)
        .castShadows(false)
        .receiveShadows(false)
        .build(engine, entity);
    return entity;
}

void showEntity(filament::Scene& scene, utils::Entity entity, bool& shown, bool show) {
    // A null entity leaves shown untouched, so one made later is still added on the next call.
    if (entity.isNull() || shown == show) return;
    if (show)
        scene.addEntity(entity);
    else
        scene.remove(entity);
    shown = show;
}

}  // namespace vz
