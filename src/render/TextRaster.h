#pragma once
// Rasterises one line of UTF-8 text into RGBA8 pixels: white, with the glyph coverage in alpha
// (straight, not premultiplied), so that a label is tinted when drawn. Labels are kept by text
// and pixel size, least recently used going first, so a label that stays the same is made once
// and one that changes every frame cannot fill the memory.
#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/texture.h"

namespace vz {

class TextRaster {
  public:
    // Debian's CJK font: it covers Latin and the Chinese characters of plates and messages.
    static constexpr const char* defaultFontPath =
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

    struct Limits {
        size_t labels = 256;       // labels kept
        size_t bytes = 32u << 20;  // pixel bytes kept; the newest label always stays
        int pixelSize = 512;       // larger sizes are drawn at this one
        int width = 4096;          // glyphs past this many pixels are left out
    };

    explicit TextRaster(std::string fontPath = defaultFontPath);
    TextRaster(std::string fontPath, Limits limits);
    ~TextRaster();
    TextRaster(const TextRaster&) = delete;
    TextRaster& operator=(const TextRaster&) = delete;

    // The label for text with a line height of pixelSize pixels; null when there is nothing to
    // draw (empty text, a size below 1, or no font). Ill-formed UTF-8 shows as U+FFFD, a
    // character the font lacks as its missing-glyph box.
    std::shared_ptr<const Pixels> label(std::string_view text, int pixelSize);

    // Why no font could be loaded; empty before the first label and while the font works.
    const std::string& fontError() const { return fontError_; }
    size_t cachedLabels() const { return lru_.size(); }
    size_t cachedBytes() const { return bytes_; }

  private:
    struct Font;
    struct Entry {
        std::string key;
        std::shared_ptr<const Pixels> pixels;
    };

    bool loadFont();
    std::shared_ptr<const Pixels> rasterise(std::string_view text, int pixelSize) const;
    void keep(std::string key, std::shared_ptr<const Pixels> pixels);

    std::string fontPath_;
    Limits limits_;
    std::unique_ptr<Font> font_;
    bool fontTried_ = false;
    std::string fontError_;
    std::list<Entry> lru_;  // most recently used first
    std::unordered_map<std::string_view, std::list<Entry>::iterator> index_;
    size_t bytes_ = 0;
};

}  // namespace vz
