#pragma once
// Images as textures: the encoded bytes stay where they are until the pixels are first asked
// for, so a package with many images loads without decoding any of them.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "platform/gltf.h"
#include "platform/ref.h"
#include "platform/registry.h"

namespace vz {

class Texture : public Lifetime, public std::enable_shared_from_this<Texture> {
    struct Key {};  // construction goes through the factories, so shared_from_this always works

  public:
    // Gives the encoded PNG or JPEG bytes; called once, when the pixels are first needed.
    using Source = std::function<gltf::Bytes()>;

    static std::shared_ptr<Texture> fromEncoded(std::string name, Source source);
    // Pixels already decoded: width x height RGBA8, rows top to bottom.
    static std::shared_ptr<Texture> fromPixels(std::string name, int width, int height,
                                               std::vector<uint8_t> rgba);

    Texture(Key, std::string name, Source source);

    const std::string& name() const { return name_; }
    // Filters and wrap modes, as the package's sampler gives them.
    gltf::Sampler sampler;

    // Decodes when that has not happened yet; false, with error() saying why, when the image
    // cannot be decoded. Safe to call from several threads.
    bool decode() const;
    // Whether decoding has been attempted (successfully or not).
    bool decoded() const { return done_.load(std::memory_order_acquire); }
    // Size in pixels once decoded; 0 before, or when decoding failed.
    int width() const { return decoded() ? width_ : 0; }
    int height() const { return decoded() ? height_ : 0; }
    // RGBA8 rows top to bottom, decoding on first use; empty when the image cannot be decoded.
    std::span<const uint8_t> pixels() const;
    // Why decoding failed; empty when it succeeded or has not been attempted.
    std::string error() const { return decoded() ? error_ : std::string(); }

  private:
    void decodeOnce() const;
    // Why the PNG or JPEG bytes cannot be decoded; empty when the pixels are in place.
    std::string decodeImage(std::span<const uint8_t> bytes) const;

    std::string name_;
    Source source_;
    mutable std::once_flag once_;
    mutable std::atomic<bool> done_{false};
    mutable int width_ = 0;
    mutable int height_ = 0;
    mutable std::vector<uint8_t> pixels_;
    mutable std::string error_;
};

// {"texture": <name or index>}, or {"sprite": ...}: a sprite is a texture.
template <>
struct FieldCodec<Ref<Texture>> {
    static void decode(Ref<Texture>& out, const Value& v, FieldContext& ctx) {
        AssetFieldCodec<Texture>::decode(out, v, ctx, v.member("sprite") ? "sprite" : "texture");
    }
};

}  // namespace vz
