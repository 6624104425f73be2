#pragma once
// Textures on the GPU, uploaded once per decoded image (textures sharing pixels share the upload),
// and kept while some platform texture of that image still exists.
#include <map>
#include <memory>
#include <span>
#include <utility>

#include "platform/texture.h"
#include "render/filament/FilamentHeaders.h"

namespace vz {

class Log;

class GpuTextures {
  public:
    // Surface colours are sRGB; overlay images are drawn past the tone mapping, byte for byte.
    enum class Encoding { Srgb, Raw };

    explicit GpuTextures(filament::Engine& engine);
    GpuTextures(const GpuTextures&) = delete;
    GpuTextures& operator=(const GpuTextures&) = delete;
    ~GpuTextures();

    // Null when the image cannot be decoded or uploaded; the reason is logged the first time.
    filament::Texture* get(const std::shared_ptr<Texture>& texture, Encoding encoding, Log& log);
    filament::Texture* get(const Pixels& pixels, Encoding encoding);
    // One white pixel, for surfaces without a map.
    filament::Texture* white() const { return white_; }
    static filament::TextureSampler samplerFor(const Texture::Sampler& sampler);

    // Frees uploads of images no platform texture holds any more.
    void sweep();

  private:
    using Key = std::pair<const uint8_t*, Encoding>;
    struct Entry {
        std::shared_ptr<const void> owner;  // keeps the pixels, and so the key, alive
        filament::Texture* texture = nullptr;
    };

    filament::Texture* upload(int width, int height, std::span<const uint8_t> rgba,
                              Encoding encoding);

    filament::Engine& engine_;
    filament::Texture* white_ = nullptr;
    std::map<Key, Entry> entries_;
    std::map<const Texture*, std::weak_ptr<const Texture>> failed_;  // logged already
};

}  // namespace vz
