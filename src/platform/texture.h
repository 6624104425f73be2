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

#include "platform/ref.h"
#include "platform/registry.h"

namespace vz {

// Decoded RGBA8 pixels, rows top to bottom. Immutable once made, so that every texture of one
// image can hold the same pixels.
struct Pixels {
    int width = 0;
    int height = 0;
    std::shared_ptr<const uint8_t[]> data;  // width x height x 4 bytes; null without pixels
    std::string error;                      // why there are no pixels; empty when decoded

    std::span<const uint8_t> rgba() const {
        return {data.get(), data ? size_t(width) * size_t(height) * 4 : 0};
    }
};

class Texture : public Lifetime, public std::enable_shared_from_this<Texture> {
    struct Key {};  // construction goes through the factories, so shared_from_this always works

  public:
    // Encoded PNG or JPEG bytes and what keeps them alive, or why there are none.
    struct Encoded {
        std::span<const uint8_t> data;
        std::shared_ptr<const void> storage;
        std::string error;

        bool ok() const { return error.empty(); }
    };
    // Filters and wrap modes as GL enums: 9728 nearest, 9729 linear, 9984-9987 the mipmapped
    // minifications (0: unset); 33071 clamp, 33648 mirrored repeat, 10497 repeat.
    struct Sampler {
        int magFilter = 0;
        int minFilter = 0;
        int wrapS = 10497;
        int wrapT = 10497;
    };
    // Gives the encoded bytes; called once, when the pixels are first needed.
    using Source = std::function<Encoded()>;
    // Gives decoded pixels, possibly shared with other textures; called once, like Source.
    using PixelSource = std::function<std::shared_ptr<const Pixels>()>;
    // Asked for the size in bytes of the decoded pixels before decoding; a non-empty answer
    // refuses them and says why.
    using Admit = std::function<std::string(uint64_t bytes)>;

    static std::shared_ptr<Texture> fromEncoded(std::string name, Source source);
    static std::shared_ptr<Texture> fromPixelSource(std::string name, PixelSource source);
    // Pixels already decoded: width x height RGBA8, rows top to bottom.
    static std::shared_ptr<Texture> fromPixels(std::string name, int width, int height,
                                               std::vector<uint8_t> rgba);
    // Decodes PNG or JPEG bytes; on failure the pixels are empty and their error says why.
    static std::shared_ptr<const Pixels> decodeImage(std::span<const uint8_t> bytes,
                                                     const Admit& admit = {});

    Texture(Key, std::string name, PixelSource source);

    const std::string& name() const { return name_; }
    // As the package's sampler gives them.
    Sampler sampler;

    // Decodes when that has not happened yet; false, with error() saying why, when the image
    // cannot be decoded. Safe to call from several threads.
    bool decode() const;
    // Whether decoding has been attempted (successfully or not).
    bool decoded() const { return done_.load(std::memory_order_acquire); }
    // Size in pixels once decoded; 0 before, or when decoding failed.
    int width() const { return decoded() ? pixels_->width : 0; }
    int height() const { return decoded() ? pixels_->height : 0; }
    // RGBA8 rows top to bottom, decoding on first use; empty when the image cannot be decoded.
    std::span<const uint8_t> pixels() const;
    // Why decoding failed; empty when it succeeded or has not been attempted.
    std::string error() const;

  private:
    void settle(std::shared_ptr<const Pixels> pixels) const;

    std::string name_;
    PixelSource source_;
    mutable std::once_flag once_;
    mutable std::atomic<bool> done_{false};
    mutable std::shared_ptr<const Pixels> pixels_;
};

// {"texture": <name or index>}, or {"sprite": ...}: a sprite is a texture.
template <>
struct FieldCodec<Ref<Texture>> {
    static void decode(Ref<Texture>& out, const Value& v, FieldContext& ctx) {
        AssetFieldCodec<Texture>::decode(out, v, ctx, v.member("sprite") ? "sprite" : "texture");
    }
};

}  // namespace vz
