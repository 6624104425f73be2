#include "render/filament/OverlayPass.h"

#include <algorithm>
#include <array>

#include "render/filament/GpuTextures.h"
#include "render/filament/MaterialPackages.h"

namespace vz {

namespace {

using filament::math::float2;
using filament::math::float3;
using filament::math::float4;

struct Corner {
    float3 clip;
    float2 uv;
};
using Quad = std::array<Corner, 4>;

// The image's first row goes to the rect's top edge.
Quad corners(const ScreenRect& rect, float width, float height) {
    const float x0 = rect.min.x / width * 2 - 1, x1 = rect.max.x / width * 2 - 1;
    const float y0 = rect.min.y / height * 2 - 1, y1 = rect.max.y / height * 2 - 1;
    constexpr float z = 0.5f;
    return {{{{x0, y0, z}, {0, 1}},
             {{x1, y0, z}, {1, 1}},
             {{x1, y1, z}, {1, 0}},
             {{x0, y1, z}, {0, 0}}}};
}

}  // namespace

OverlayPass::OverlayPass(filament::Engine& engine, GpuTextures& textures, const char* name)
    : engine_(engine), textures_(textures) {
    material_ = MaterialPackages::build(engine, MaterialPackages::Kind::Overlay);
    if (!material_) return;
    static const uint16_t kIndices[6] = {0, 1, 2, 0, 2, 3};
    indices_ = filament::IndexBuffer::Builder()
                   .indexCount(6)
                   .bufferType(filament::IndexBuffer::IndexType::USHORT)
                   .build(engine);
    indices_->setBuffer(engine, {kIndices, sizeof kIndices});
    scene_ = engine.createScene();
    view_ = engine.createView();
    cameraEntity_ = utils::EntityManager::get().create();
    camera_ = engine.createCamera(cameraEntity_);
    view_->setName(name);
    view_->setScene(scene_);
    view_->setCamera(camera_);
    view_->setBlendMode(filament::View::BlendMode::TRANSLUCENT);
    view_->setPostProcessingEnabled(false);
    view_->setShadowingEnabled(false);
    view_->setFrustumCullingEnabled(false);
}

OverlayPass::~OverlayPass() {
    for (Slot& s : slots_) {
        engine_.destroy(s.entity);
        utils::EntityManager::get().destroy(s.entity);
        engine_.destroy(s.vertices);
        engine_.destroy(s.instance);
    }
    if (!material_) return;
    engine_.destroyCameraComponent(cameraEntity_);
    utils::EntityManager::get().destroy(cameraEntity_);
    engine_.destroy(view_);
    engine_.destroy(scene_);
    engine_.destroy(indices_);
    engine_.destroy(material_);
}

void OverlayPass::sync(const std::vector<OverlayQuad>& quads, const Display& display,
                       const filament::Viewport& viewport) {
    view_->setViewport(viewport);
    const float width = float(std::max(display.width(), 1));
    const float height = float(std::max(display.height(), 1));
    shown_ = 0;
    for (const OverlayQuad& quad : quads) {
        Slot& s = slot(shown_);
        place(s, quad, width, height, uint16_t(shown_));
        ++shown_;
    }
    for (size_t i = shown_; i < slots_.size(); ++i) setShown(slots_[i], false);
}

void OverlayPass::place(Slot& s, const OverlayQuad& quad, float width, float height,
                        uint16_t order) {
    auto* data = new Quad(corners(quad.rect, width, height));
    s.vertices->setBufferAt(
        engine_, 0,
        filament::VertexBuffer::BufferDescriptor(
            data, sizeof(Quad), [](void* p, size_t, void*) { delete static_cast<Quad*>(p); }));
    filament::Texture* image =
        quad.image ? textures_.get(*quad.image, GpuTextures::Encoding::Raw) : nullptr;
    s.instance->setParameter("color",
                             float4{quad.color.r, quad.color.g, quad.color.b, quad.color.a});
    s.instance->setParameter("image", image ? image : textures_.white(),
                             filament::TextureSampler(filament::TextureSampler::MagFilter::LINEAR));
    auto& renderables = engine_.getRenderableManager();
    renderables.setBlendOrderAt(renderables.getInstance(s.entity), 0, order);
    setShown(s, true);
}

OverlayPass::Slot& OverlayPass::slot(size_t index) {
    while (slots_.size() <= index) {
        Slot s;
        using Attribute = filament::VertexBuffer::AttributeType;
        s.vertices = filament::VertexBuffer::Builder()
                         .vertexCount(4)
                         .bufferCount(1)
                         .attribute(filament::VertexAttribute::POSITION, 0, Attribute::FLOAT3,
                                    offsetof(Corner, clip), sizeof(Corner))
                         .attribute(filament::VertexAttribute::UV0, 0, Attribute::FLOAT2,
                                    offsetof(Corner, uv), sizeof(Corner))
                         .build(engine_);
        s.instance = material_->createInstance();
        s.entity = utils::EntityManager::get().create();
        filament::RenderableManager::Builder(1)
            .boundingBox({{0, 0, 0}, {1, 1, 1}})
            .geometry(0, filament::RenderableManager::PrimitiveType::TRIANGLES, s.vertices,
                      indices_, 0, 6)
            .material(0, s.instance)
            .culling(false)
            .castShadows(false)
            .receiveShadows(false)
            .build(engine_, s.entity);
        slots_.push_back(s);
    }
    return slots_[index];
}

void OverlayPass::setShown(Slot& s, bool shown) {
    if (s.shown == shown) return;
    if (shown)
        scene_->addEntity(s.entity);
    else
        scene_->remove(s.entity);
    s.shown = shown;
}

}  // namespace vz
