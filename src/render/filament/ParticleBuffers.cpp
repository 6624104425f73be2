/*
 * Turns batches of particle sprites into triangle renderables, using a pool of slots that is kept
 * between frames. For each batch with sprites, sync takes the next slot and fill grows its
 * buffers, writes the vertices, picks texture and blending, and shows it; slots left over are
 * hidden. New slots make instances of both materials, so ready() must hold before batches are
 * passed in.
 */
#include "render/filament/ParticleBuffers.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "render/filament/DynamicRenderable.h"
#include "render/filament/GpuTextures.h"
#include "render/filament/MaterialPackages.h"
#include "render/filament/SurfaceMaterials.h"

namespace vz {

namespace {

using filament::math::float2;
using filament::math::float3;
using filament::math::float4;

// reserve describes this layout to Filament through offsetof and sizeof, so a changed member needs
// its attribute changed there too.
struct Vertex {
    float3 position;
    float2 uv;
    float4 color;  // linear, straight alpha
};

// Images are uploaded rows top first: the upper edge samples v = 0.
constexpr float2 kUv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
// Counted in sprites: 64 of them take 256 vertices and 384 indices.
constexpr size_t kFirstCapacity = 64;

// Filament calls this once it has finished reading a buffer, which can be well after the call that
// passed it. It matches the malloc in fill and reserve.
void freeBuffer(void* p, size_t, void*) {
    std::free(p);
}

}  // namespace

ParticleBuffers::ParticleBuffers(filament::Engine& engine, GpuTextures& textures,
                                 filament::Scene& scene)
    : engine_(engine), textures_(textures), scene_(scene) {
    // A failed build leaves a null pointer, which ready() reports.
    alpha_ = MaterialPackages::build(engine, MaterialPackages::Kind::Particle);
    additive_ = MaterialPackages::build(engine, MaterialPackages::Kind::ParticleAdditive);
}

ParticleBuffers::~ParticleBuffers() {
    for (Slot& s : slots_) {
        // The renderable goes before the buffers and material instances it refers to, and the
        // instances go before their materials, as Filament requires.
        scene_.remove(s.entity);
        engine_.destroy(s.entity);
        utils::EntityManager::get().destroy(s.entity);
        destroyBuffers(s);
        engine_.destroy(s.alpha);
        engine_.destroy(s.additive);
    }
    if (alpha_) engine_.destroy(alpha_);
    if (additive_) engine_.destroy(additive_);
}

void ParticleBuffers::sync(std::span<const ParticleBatch> batches, Log& log) {
    shown_ = 0;
    for (const ParticleBatch& batch : batches) {
        // An empty batch takes no slot, so used slots stay packed: batches of 5, 0 and 3 sprites
        // fill slots 0 and 1.
        if (batch.sprites.empty()) continue;
        fill(slot(shown_), batch, log);
        ++shown_;
    }
    // Hidden slots keep their buffers, ready for a later frame with more batches.
    for (size_t i = shown_; i < slots_.size(); ++i) setShown(slots_[i], false);
}

void ParticleBuffers::fill(Slot& s, const ParticleBatch& batch, Log& log) {
    const size_t n = batch.sprites.size();
    // Must come before the upload, which relies on n not exceeding the capacity. It may also
    // replace s.vertices and s.indices.
    reserve(s, n);
    auto* data = static_cast<Vertex*>(std::malloc(n * 4 * sizeof(Vertex)));
    // Without memory the slot is hidden, so last frame's sprites do not linger.
    if (!data) return setShown(s, false);
    for (size_t i = 0; i < n; ++i) {
        const ParticleSprite& sprite = batch.sprites[i];
        const float3 rgb = SurfaceMaterials::linear(sprite.color);
        // Alpha is only clamped, not multiplied into the colour. All four corners get the same
        // value.
        const float4 colour{rgb, std::clamp(sprite.color.a, 0.0f, 1.0f)};
        for (size_t c = 0; c < 4; ++c) {
            const Vec3& p = sprite.corners[c];
            data[i * 4 + c] = {{p.x, p.y, p.z}, kUv[c], colour};
        }
    }
    s.vertices->setBufferAt(
        engine_, 0,
        filament::VertexBuffer::BufferDescriptor(data, n * 4 * sizeof(Vertex), freeBuffer));
    // The cache needs a shared pointer to hold on to, so the batch's texture must itself be owned
    // by one.
    filament::Texture* image = batch.texture ? textures_.get(batch.texture->shared_from_this(),
                                                             GpuTextures::Encoding::Srgb, log)
                                             : nullptr;
    // A sprite without a usable image gets the soft dot, and the white pixel if that fails too.
    if (!image) image = textures_.get(ParticleSprites::softDot(), GpuTextures::Encoding::Srgb);
    using Sampler = filament::TextureSampler;
    // The slot owns an instance for each blending, so it can serve an alpha batch in one frame and
    // an additive one in the next.
    filament::MaterialInstance* mi = batch.blend == ParticleBlend::Additive ? s.additive : s.alpha;
    mi->setParameter("image", image ? image : textures_.white(),
                     Sampler(Sampler::MinFilter::LINEAR_MIPMAP_LINEAR, Sampler::MagFilter::LINEAR));
    auto& renderables = engine_.getRenderableManager();
    const auto instance = renderables.getInstance(s.entity);
    renderables.setMaterialInstanceAt(instance, 0, mi);
    // The count limits drawing to this frame's sprites: 10 sprites draw 60 indices, and older
    // vertices beyond them are ignored.
    renderables.setGeometryAt(instance, 0, filament::RenderableManager::PrimitiveType::TRIANGLES,
                              s.vertices, s.indices, 0, n * 6);
    setShown(s, true);
}

// Grows by doubling, so a system that fills up rebuilds its buffers a handful of times at most.
void ParticleBuffers::reserve(Slot& s, size_t sprites) {
    // Buffers are never shrunk.
    if (sprites <= s.capacity) return;
    // A slot at 64 that needs 200 goes to 128, then 256.
    size_t capacity = std::max(s.capacity, kFirstCapacity);
    while (capacity < sprites) capacity *= 2;
    filament::VertexBuffer* oldVertices = s.vertices;
    filament::IndexBuffer* oldIndices = s.indices;
    using Attribute = filament::VertexBuffer::AttributeType;
    s.vertices = filament::VertexBuffer::Builder()
                     .vertexCount(uint32_t(capacity * 4))
                     .bufferCount(1)
                     .attribute(filament::VertexAttribute::POSITION, 0, Attribute::FLOAT3,
                                offsetof(Vertex, position), sizeof(Vertex))
                     .attribute(filament::VertexAttribute::UV0, 0, Attribute::FLOAT2,
                                offsetof(Vertex, uv), sizeof(Vertex))
                     .attribute(filament::VertexAttribute::COLOR, 0, Attribute::FLOAT4,
                                offsetof(Vertex, color), sizeof(Vertex))
                     .build(engine_);
    // Indices are 32 bits wide because large systems outgrow 16: 32768 sprites have 131072
    // vertices.
    s.indices = filament::IndexBuffer::Builder()
                    .indexCount(uint32_t(capacity * 6))
                    .bufferType(filament::IndexBuffer::IndexType::UINT)
                    .build(engine_);
    auto* indices = static_cast<uint32_t*>(std::malloc(capacity * 6 * sizeof(uint32_t)));
    // The pattern never changes, so it is written for the whole capacity once. Sprite 1 starts at
    // vertex 4 and gets 4, 5, 6 and 4, 6, 7.
    for (size_t i = 0; i < capacity; ++i) {
        const uint32_t v = uint32_t(i * 4);
        const uint32_t quad[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
        std::memcpy(indices + i * 6, quad, sizeof quad);
    }
    s.indices->setBuffer(engine_, filament::IndexBuffer::BufferDescriptor(
                                      indices, capacity * 6 * sizeof(uint32_t), freeBuffer));
    s.capacity = capacity;
    auto& renderables = engine_.getRenderableManager();
    // A slot still being created has no old buffers and no renderable yet. Otherwise the
    // renderable is pointed at the new buffers before the old ones are destroyed; the count of 6
    // is provisional, as fill sets the real one.
    if (oldVertices) {
        renderables.setGeometryAt(renderables.getInstance(s.entity), 0,
                                  filament::RenderableManager::PrimitiveType::TRIANGLES, s.vertices,
                                  s.indices, 0, 6);
        engine_.destroy(oldVertices);
        engine_.destroy(oldIndices);
    }
}

ParticleBuffers::Slot& ParticleBuffers::slot(size_t index) {
    // Adding a slot can move the vector's storage, so a returned reference holds only until the
    // next call.
    while (slots_.size() <= index) {
        Slot s;
        // The buffers have to exist before the renderable that is built on them.
        reserve(s, kFirstCapacity);
        s.alpha = alpha_->createInstance();
        s.additive = additive_->createInstance();
        s.entity = createDynamicRenderable(engine_, s.vertices, s.indices, 6, s.alpha);
        slots_.push_back(s);
    }
    return slots_[index];
}

void ParticleBuffers::setShown(Slot& s, bool shown) {
    showEntity(scene_, s.entity, s.shown, shown);
}

void ParticleBuffers::destroyBuffers(Slot& s) {
    engine_.destroy(s.vertices);
    engine_.destroy(s.indices);
}

}  // namespace vz
