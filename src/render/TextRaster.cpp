/*
 * Turns one line of text into a white image with its coverage in alpha, using a font file mapped
 * on first need. label() is the way in: it looks the text and size up among the kept labels, and
 * on a miss goes through loadFont(), rasterise() and keep(). Rasterising takes two passes, one
 * that places the glyphs and finds how wide the line is, and one that draws them into a buffer of
 * that size. The cache is a list in order of use plus an index whose keys point into the list's
 * entries, so the two must change together.
 */
#include "render/TextRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/mapped_file.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace vz {

struct TextRaster::Font {
    std::optional<MappedFile> file;  // mapped, not copied: the CJK fonts are large
    // Points into the mapped bytes, so it can be used only while file stays open; the two live and
    // die together.
    stbtt_fontinfo info{};
};

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The code point at s[at], moving at past it. An ill-formed sequence gives U+FFFD and is left
// after its longest well-formed start, so a bad byte never swallows the character after it.
char32_t decodeAt(std::string_view s, size_t& at) {
    // Plain char may be signed, and bytes from 0x80 up would then compare as negative numbers.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned lead = byte(at++);
    if (lead < 0x80) return lead;
    int more = 0;
    char32_t cp = 0;
    unsigned low = 0x80, high = 0xBF;  // narrowed for the first continuation byte only
    if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1, cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2, cp = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3, cp = lead & 0x07;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
    } else {
        // A stray continuation byte, C0, C1 or anything from F5 up starts no character; just that
        // one byte is consumed.
        return kReplacement;
    }
    // Each continuation byte adds six bits: E4 B8 AD goes 0x4, 0x138, 0x4E2D. A byte that does not
    // fit is not consumed, so the next call reads it as a lead byte.
    for (; more > 0; --more, low = 0x80, high = 0xBF) {
        if (at >= s.size() || byte(at) < low || byte(at) > high) return kReplacement;
        cp = (cp << 6) | (byte(at++) & 0x3F);
    }
    return cp;
}

// Big-endian, as font files store numbers; the caller makes sure that four bytes are there.
uint32_t readU32(std::span<const uint8_t> d, size_t at) {
    return uint32_t(d[at]) << 24 | uint32_t(d[at + 1]) << 16 | uint32_t(d[at + 2]) << 8 | d[at + 3];
}

// The font reader trusts its input: check that the table directory and every table it lists
// lie inside the file, so a truncated or foreign file is refused instead of read past its end.
bool tablesInside(std::span<const uint8_t> d, size_t offset) {
    if (offset + 12 > d.size()) return false;
    const size_t tables = size_t(d[offset + 4]) << 8 | d[offset + 5];
    if (offset + 12 + tables * 16 > d.size()) return false;
    for (size_t i = 0; i < tables; ++i) {
        const size_t entry = offset + 12 + i * 16;
        // Table offsets count from the start of the file, also in a collection. The sum is taken
        // in 64 bits, since two 32-bit values could wrap round to a small one and pass.
        const uint64_t start = readU32(d, entry + 8), length = readU32(d, entry + 12);
        if (start + length > d.size()) return false;
    }
    return tables > 0;
}

// A glyph placed on the line: its box in whole pixels relative to the pen's origin.
struct Placed {
    int glyph;
    float pen;
    // Counted from the whole part of pen and from the baseline, y growing downwards, so what rises
    // above the baseline has a negative y0.
    int x0, y0, x1, y1;
};

}  // namespace

TextRaster::TextRaster(std::string fontPath) : TextRaster(std::move(fontPath), Limits{}) {}

TextRaster::TextRaster(std::string fontPath, Limits limits)
    : fontPath_(std::move(fontPath)), limits_(limits) {}

TextRaster::~TextRaster() = default;

std::shared_ptr<const Pixels> TextRaster::label(std::string_view text, int pixelSize) {
    if (text.empty() || pixelSize < 1) return nullptr;
    // Clamped before the key is made, so all sizes above the limit share one entry.
    pixelSize = std::min(pixelSize, limits_.pixelSize);
    // The line break ends the size: without it, size 1 with "2a" and size 12 with "a" would share
    // a key.
    std::string key = std::to_string(pixelSize) + '\n' + std::string(text);
    if (auto hit = index_.find(key); hit != index_.end()) {
        // splice moves the node itself, so the index's iterator and its view of the key stay
        // valid.
        lru_.splice(lru_.begin(), lru_, hit->second);
        return hit->second->pixels;
    }
    if (!loadFont()) return nullptr;
    std::shared_ptr<const Pixels> pixels = rasterise(text, pixelSize);
    // A null result is kept too, so a text that gives no pixels is not rasterised again while its
    // entry lasts.
    keep(std::move(key), pixels);
    return pixels;
}

bool TextRaster::loadFont() {
    // One attempt per object: a failure is remembered, and the file is not opened again for each
    // label.
    if (fontTried_) return font_ != nullptr;
    fontTried_ = true;
    auto font = std::make_unique<Font>();
    std::string why;
    font->file = MappedFile::open(fontPath_, why);
    if (!font->file || font->file->bytes().empty()) {
        fontError_ =
            "cannot read the font file \"" + fontPath_ + "\"" + (why.empty() ? "" : ": " + why);
        return false;
    }
    const std::span<const uint8_t> data = font->file->bytes();
    // Of a collection, the first face: the regular one.
    const bool collection = data.size() >= 16 && readU32(data, 0) == 0x74746366;
    const size_t offset = collection ? readU32(data, 12) : 0;
    // The tables are checked first because stbtt_InitFont does no bounds checks of its own.
    if (!tablesInside(data, offset) || !stbtt_InitFont(&font->info, data.data(), int(offset))) {
        fontError_ = "the font file \"" + fontPath_ + "\" is not a usable font";
        return false;
    }
    font_ = std::move(font);
    return true;
}

std::shared_ptr<const Pixels> TextRaster::rasterise(std::string_view text, int pixelSize) const {
    const stbtt_fontinfo& info = font_->info;
    const float scale = stbtt_ScaleForPixelHeight(&info, float(pixelSize));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // With ascent 800, descent -224 and size 32 the scale is 1/32, which puts the baseline at row
    // 25 of 32.
    const int baseline = int(std::lround(float(ascent) * scale));
    const int height = std::max(1, int(std::ceil(float(ascent - descent) * scale)));

    std::vector<Placed> line;
    float pen = 0;
    int left = 0, right = 0, previous = -1;
    for (size_t at = 0; at < text.size();) {
        // A character the font lacks gets glyph 0, the font's missing-glyph box.
        const int glyph = stbtt_FindGlyphIndex(&info, int(decodeAt(text, at)));
        if (previous >= 0) pen += scale * float(stbtt_GetGlyphKernAdvance(&info, previous, glyph));
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
        Placed p{glyph, pen, 0, 0, 0, 0};
        const float whole = std::floor(pen);
        // The pen's fraction shifts the outline, so the box is right only for a bitmap drawn with
        // the same fraction, as the second pass does.
        stbtt_GetGlyphBitmapBoxSubpixel(&info, glyph, scale, scale, pen - whole, 0, &p.x0, &p.y0,
                                        &p.x1, &p.y1);
        const float end = pen + scale * float(advance);
        const int nextLeft = std::min(left, int(whole) + p.x0);
        // The advance counts as well as the ink, so spaces at the end widen the label.
        const int nextRight = std::max({right, int(whole) + p.x1, int(std::ceil(end))});
        // Tested before anything is stored, so the line ends on a whole glyph. If the first one is
        // already too wide, the width stays 0 and the result is null.
        if (nextRight - nextLeft > limits_.width) break;
        left = nextLeft, right = nextRight;
        line.push_back(p);
        pen = end;
        previous = glyph;
    }
    const int width = right - left;
    if (width <= 0) return nullptr;

    std::vector<uint8_t> coverage(size_t(width) * size_t(height), 0);
    std::vector<unsigned char> glyphBits;
    for (const Placed& p : line) {
        const int w = p.x1 - p.x0, h = p.y1 - p.y0;
        if (w <= 0 || h <= 0) continue;
        glyphBits.assign(size_t(w) * size_t(h), 0);
        const float whole = std::floor(p.pen);
        stbtt_MakeGlyphBitmapSubpixel(&info, glyphBits.data(), w, h, w, scale, scale, p.pen - whole,
                                      0, p.glyph);
        // Subtracting left moves the leftmost ink to column 0: pen 10.4, x0 -1 and left -2 give
        // 11.
        const int ox = int(whole) + p.x0 - left, oy = baseline + p.y0;
        for (int y = std::max(0, -oy); y < h && oy + y < height; ++y)
            for (int x = std::max(0, -ox); x < w && ox + x < width; ++x) {
                uint8_t& c = coverage[size_t(oy + y) * size_t(width) + size_t(ox + x)];
                // Neighbouring glyphs may overlap; their coverage adds up and stops at 255 instead
                // of wrapping.
                c = uint8_t(std::min(255, c + glyphBits[size_t(y) * size_t(w) + size_t(x)]));
            }
    }

    std::shared_ptr<uint8_t[]> rgba(new uint8_t[coverage.size() * 4]);
    for (size_t i = 0; i < coverage.size(); ++i) {
        std::fill_n(rgba.get() + i * 4, 3, uint8_t(255));
        rgba[i * 4 + 3] = coverage[i];
    }
    auto out = std::make_shared<Pixels>();
    out->width = width;
    out->height = height;
    out->data = std::move(rgba);
    return out;
}

void TextRaster::keep(std::string key, std::shared_ptr<const Pixels> pixels) {
    bytes_ += pixels ? pixels->rgba().size() : 0;
    lru_.push_front({std::move(key), std::move(pixels)});
    // The key is a view of the string inside the list entry, so the entry has to be in place
    // first.
    index_.emplace(lru_.front().key, lru_.begin());
    while (lru_.size() > 1 && (lru_.size() > limits_.labels || bytes_ > limits_.bytes)) {
        const Entry& oldest = lru_.back();
        bytes_ -= oldest.pixels ? oldest.pixels->rgba().size() : 0;
        // Erased before pop_back, which destroys the string that the index's key views.
        index_.erase(oldest.key);
        lru_.pop_back();
    }
}

}  // namespace vz
