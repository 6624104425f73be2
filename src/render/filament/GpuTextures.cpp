/*
 * Uploads decoded images to Filament textures and caches them by pixel address and encoding. Both
 * get overloads look in the cache first and go through upload on a miss. A cache entry also holds
 * a shared owner, so the address used as its key cannot be reused while the entry lives. sweep
 * drops entries nobody else owns, after which texture pointers handed out for them are dead.
 */
#include "render/filament/GpuTextures.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "platform/log.h"

namespace vz {

namespace {

using filament::TextureSampler;
using Wrap = TextureSampler::WrapMode;

// The numbers are OpenGL's wrap constants, as glTF uses them; an unknown value falls to REPEAT,
// glTF's default.
Wrap wrapOf(int gl) {
    switch (gl) {
        case 33071:
            return Wrap::CLAMP_TO_EDGE;
        case 33648:
            return Wrap::MIRRORED_REPEAT;
        default:
            return Wrap::REPEAT;
    }
}

}  // namespace

GpuTextures::GpuTextures(filament::Engine& engine) : engine_(engine) {
    static const uint8_t kWhite[4] = {255, 255, 255, 255};
    // 255 means 1.0 in sRGB and in linear alike, so this one texture serves both encodings.
    white_ = upload(1, 1, kWhite, Encoding::Raw);
}

GpuTextures::~GpuTextures() {
    for (auto& [key, entry] : entries_) engine_.destroy(entry.texture);
    engine_.destroy(white_);
}

filament::Texture* GpuTextures::get(const std::shared_ptr<Texture>& texture, Encoding encoding,
                                    Log& log) {
    if (!texture->decode()) {
        // The key is a bare address, which a new texture may get after an old one died. An expired
        // weak pointer reveals that, and the newcomer's error is logged as its own.
        auto [it, fresh] = failed_.try_emplace(texture.get(), texture);
        if (!fresh && it->second.expired()) it->second = texture, fresh = true;
        if (fresh)
            log.error("renderer: texture \"" + texture->name() + "\": " + texture->error() +
                      "; not drawn");
        return nullptr;
    }
    // The encoding is part of the key because it sets the texture's format: the same pixels asked
    // for as Srgb and as Raw become two uploads.
    const Key key{texture->pixels().data(), encoding};
    auto it = entries_.find(key);
    if (it != entries_.end()) return it->second.texture;
    filament::Texture* uploaded =
        upload(texture->width(), texture->height(), texture->pixels(), encoding);
    entries_.emplace(key, Entry{texture, uploaded});
    return uploaded;
}

filament::Texture* GpuTextures::get(const Pixels& pixels, Encoding encoding) {
    if (!pixels.data || pixels.width <= 0 || pixels.height <= 0) return nullptr;
    const Key key{pixels.data.get(), encoding};
    auto it = entries_.find(key);
    if (it != entries_.end()) return it->second.texture;
    filament::Texture* uploaded = upload(pixels.width, pixels.height, pixels.rgba(), encoding);
    entries_.emplace(key, Entry{pixels.data, uploaded});
    return uploaded;
}

TextureSampler GpuTextures::samplerFor(const Texture::Sampler& sampler) {
    constexpr int kNearest = 9728, kNearestMipNearest = 9984;
    const auto mag = sampler.magFilter == kNearest ? TextureSampler::MagFilter::NEAREST
                                                   : TextureSampler::MagFilter::LINEAR;
    // The mip chain is always used: the two nearest filters take one texel of one level, and the
    // rest, 9985 for example, become trilinear.
    const auto min = sampler.minFilter == kNearest || sampler.minFilter == kNearestMipNearest
                         ? TextureSampler::MinFilter::NEAREST_MIPMAP_NEAREST
                         : TextureSampler::MinFilter::LINEAR_MIPMAP_LINEAR;
    return TextureSampler(min, mag, wrapOf(sampler.wrapS), wrapOf(sampler.wrapT), Wrap::REPEAT);
}

void GpuTextures::sweep() {
    std::erase_if(entries_, [this](auto& item) {
        // A count of 1 is the cache's own reference, so nothing outside holds the image.
        if (item.second.owner.use_count() > 1) return false;
        engine_.destroy(item.second.texture);
        return true;
    });
    std::erase_if(failed_, [](auto& item) { return item.second.expired(); });
}

filament::Texture* GpuTextures::upload(int width, int height, std::span<const uint8_t> rgba,
                                       Encoding encoding) {
    const auto w = uint32_t(width), h = uint32_t(height);
    // Length of the full mip chain: for 1024 x 512, bit_width(1024) is 11, the levels from 1024
    // down to 1.
    const uint8_t levels = uint8_t(std::bit_width(std::max(w, h)));
    filament::Texture* texture =
        filament::Texture::Builder()
            .width(w)
            .height(h)
            .levels(levels)
            .sampler(filament::Texture::Sampler::SAMPLER_2D)
            .format(encoding == Encoding::Srgb ? filament::Texture::InternalFormat::SRGB8_A8
                                               : filament::Texture::InternalFormat::RGBA8)
            .build(engine_);
    // Filament reads the pixels after setImage has returned, so it gets a copy of its own, which
    // the callback deletes when the upload is done.
    auto* copy = new std::vector<uint8_t>(rgba.begin(), rgba.end());
    texture->setImage(
        engine_, 0,
        filament::Texture::PixelBufferDescriptor(
            copy->data(), copy->size(), filament::Texture::Format::RGBA,
            filament::Texture::Type::UBYTE,
            [](void*, size_t, void* user) { delete static_cast<std::vector<uint8_t>*>(user); },
            copy));
    texture->generateMipmaps(engine_);
    return texture;
}

}  // namespace vz
