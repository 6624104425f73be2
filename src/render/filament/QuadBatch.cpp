/*
 * Draws a list of coloured, textured quads, later ones over earlier ones. sync gives quad i slot
 * i, place uploads its corners and sets its colour, image and order, and slots beyond the list are
 * hidden but kept for reuse. The slots share one material and one index buffer, while vertices and
 * material instance are their own. The material must have been built before any quad is synced.
 */
#include "render/filament/QuadBatch.h"

#include "render/filament/DynamicRenderable.h"

namespace vz {

namespace {

using filament::math::float2;
using filament::math::float3;
using filament::math::float4;

// Also the vertex layout: slot passes its offsets and size to Filament.
struct Corner {
    float3 position;
    float2 uv;
};
using Corners = std::array<Corner, 4>;

// Images are uploaded rows top first: the upper edge samples v = 0.
Corners corners(const QuadBatch::Quad& quad) {
    // Corners are expected in the order lower left, lower right, upper right, upper left; another
    // order would turn or mirror the image.
    const auto& c = quad.corners;
    return {{{c[0], {0, 1}}, {c[1], {1, 1}}, {c[2], {1, 0}}, {c[3], {0, 0}}}};
}

}  // namespace

QuadBatch::QuadBatch(filament::Engine& engine, GpuTextures& textures, filament::Scene& scene,
                     MaterialPackages::Kind kind, GpuTextures::Encoding encoding,
                     filament::TextureSampler sampler)
    : engine_(engine), textures_(textures), scene_(scene), encoding_(encoding), sampler_(sampler) {
    material_ = MaterialPackages::build(engine, kind);
    // Without a material no index buffer is made either, which is why the destructor stops at the
    // same test.
    if (!material_) return;
    static const uint16_t kIndices[6] = {0, 1, 2, 0, 2, 3};
    indices_ = filament::IndexBuffer::Builder()
                   .indexCount(6)
                   .bufferType(filament::IndexBuffer::IndexType::USHORT)
                   .build(engine);
    // The array is static, so it is still there when Filament reads it later, and no release
    // callback is needed.
    indices_->setBuffer(engine, {kIndices, sizeof kIndices});
}

QuadBatch::~QuadBatch() {
    for (Slot& s : slots_) {
        // Renderables go first, then what they use; the shared index buffer and material follow
        // after the last slot.
        scene_.remove(s.entity);
        engine_.destroy(s.entity);
        utils::EntityManager::get().destroy(s.entity);
        engine_.destroy(s.vertices);
        engine_.destroy(s.instance);
    }
    if (!material_) return;
    engine_.destroy(indices_);
    engine_.destroy(material_);
}

void QuadBatch::sync(const std::vector<Quad>& quads) {
    shown_ = 0;
    for (const Quad& quad : quads) {
        place(slot(shown_), quad, uint16_t(shown_));
        ++shown_;
    }
    for (size_t i = shown_; i < slots_.size(); ++i) setShown(slots_[i], false);
}

void QuadBatch::place(Slot& s, const Quad& quad, uint16_t order) {
    // Filament reads the corners after this call returns, so they live on the heap until the
    // callback deletes them.
    auto* data = new Corners(corners(quad));
    s.vertices->setBufferAt(
        engine_, 0,
        filament::VertexBuffer::BufferDescriptor(data, sizeof(Corners), [](void* p, size_t, void*) {
            delete static_cast<Corners*>(p);
        }));
    filament::Texture* image = quad.image ? textures_.get(*quad.image, encoding_) : nullptr;
    s.instance->setParameter("color",
                             float4{quad.color.r, quad.color.g, quad.color.b, quad.color.a});
    // With the white pixel in place of a missing image, the quad shows its plain colour.
    s.instance->setParameter("image", image ? image : textures_.white(), sampler_);
    auto& renderables = engine_.getRenderableManager();
    // Blended primitives are otherwise sorted by distance; the explicit order makes the list
    // position decide.
    renderables.setBlendOrderAt(renderables.getInstance(s.entity), 0, order);
    setShown(s, true);
}

QuadBatch::Slot& QuadBatch::slot(size_t index) {
    // Growth may move the slots, so the reference is good only until the next call; sync uses it
    // at once.
    while (slots_.size() <= index) {
        Slot s;
        using Attribute = filament::VertexBuffer::AttributeType;
        s.vertices = filament::VertexBuffer::Builder()
                         .vertexCount(4)
                         .bufferCount(1)
                         .attribute(filament::VertexAttribute::POSITION, 0, Attribute::FLOAT3,
                                    offsetof(Corner, position), sizeof(Corner))
                         .attribute(filament::VertexAttribute::UV0, 0, Attribute::FLOAT2,
                                    offsetof(Corner, uv), sizeof(Corner))
                         .build(engine_);
        // Colour and image are parameters of the instance, so quads cannot share one.
        s.instance = material_->createInstance();
        s.entity = createDynamicRenderable(engine_, s.vertices, indices_, 6, s.instance);
        slots_.push_back(s);
    }
    return slots_[index];
}

void QuadBatch::setShown(Slot& s, bool shown) {
    showEntity(scene_, s.entity, s.shown, shown);
}

}  // namespace vz
