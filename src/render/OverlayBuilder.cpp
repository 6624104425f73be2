/*
 * Flattens the canvases into three lists of quads: over the scene, behind it, and in the world.
 * One build() fills them all, taking sprite pictures and text labels from shared helpers. Sprite
 * pictures pass from the previous frame's map to this frame's as they are used, so an unchanged
 * sprite keeps its pointer and an unused one drops out.
 */
#include "render/OverlayBuilder.h"

#include <cmath>

#include "platform/display.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace vz {

namespace {

// Nothing to see; an inverted rectangle would come out mirrored.
bool visible(const Graphic& g, const ScreenRect& rect) {
    // Written as positive tests so that a NaN alpha or edge fails them and the element is left
    // out.
    return g.color.a > 0 && rect.max.x > rect.min.x && rect.max.y > rect.min.y;
}

// A rectangle of the given extent centred on rect.
ScreenRect centred(const ScreenRect& rect, Vec2 extent) {
    const Vec2 centre = (rect.min + rect.max) * 0.5f;
    return {centre - extent * 0.5f, centre + extent * 0.5f};
}

}  // namespace

OverlayBuilder::OverlayBuilder(std::string fontPath) : text_(std::move(fontPath)) {}

const std::vector<OverlayQuad>& OverlayBuilder::build(Engine& engine, const Display& display) {
    quads_.clear();
    behind_.clear();
    spritesNow_.clear();
    std::erase_if(undecodable_, [](const auto& t) { return t.expired(); });
    for (const Canvas* canvas : Canvas::inDrawOrder(engine)) {
        Quads& out = canvas->behindScene ? behind_ : quads_;
        for (const Graphic* g : canvas->graphics()) {
            const ScreenRect rect = g->screenRect(display);
            if (!visible(*g, rect)) continue;
            if (auto* image = dynamic_cast<const Image*>(g)) addImage(engine, *image, rect, out);
            if (auto* text = dynamic_cast<const Text*>(g)) addText(engine, *text, rect, out);
        }
    }
    buildWorld(engine);
    // Has to follow buildWorld(), whose sprites also go into spritesNow_; swapped earlier, they
    // would be missing from the next frame's lookup.
    sprites_.swap(spritesNow_);
    return quads_;
}

void OverlayBuilder::buildWorld(Engine& engine) {
    world_.clear();
    for (const Canvas* canvas : Canvas::inWorld(engine))
        for (const Graphic* g : canvas->graphics()) addWorld(engine, *canvas, *g);
}

void OverlayBuilder::addWorld(Engine& engine, const Canvas& canvas, const Graphic& g) {
    ScreenRect rect = canvas.worldRect(g);
    if (!visible(g, rect)) return;
    std::shared_ptr<const Pixels> pixels;
    if (auto* image = dynamic_cast<const Image*>(&g); image && image->sprite) {
        if (!(pixels = spritePixels(engine, *image->sprite))) return;
    } else if (auto* text = dynamic_cast<const Text*>(&g)) {
        if (!(pixels = textLabel(engine, *text, kWorldTextPixels))) return;
        // The line fills the element's height; the label keeps its proportions.
        const float metresPerPixel = (rect.max.y - rect.min.y) / float(kWorldTextPixels);
        rect = centred(rect, Vec2{float(pixels->width), float(pixels->height)} * metresPerPixel);
    } else if (!image) {
        return;
    }
    const Object& o = canvas.object();
    auto at = [&](float x, float y) { return o.transformPoint({x, y, 0}); };
    world_.push_back({{at(rect.min.x, rect.min.y), at(rect.max.x, rect.min.y),
                       at(rect.max.x, rect.max.y), at(rect.min.x, rect.max.y)},
                      g.color,
                      std::move(pixels)});
}

void OverlayBuilder::addImage(Engine& engine, const Image& image, ScreenRect rect, Quads& out) {
    // Without a sprite an image is a flat colour, as the fade masks are.
    std::shared_ptr<const Pixels> pixels;
    if (const Texture* sprite = image.sprite.get()) {
        pixels = spritePixels(engine, *sprite);
        if (!pixels) return;
    }
    out.push_back({rect, image.color, std::move(pixels)});
}

// Looks in this frame's map, then in the last frame's, and decodes only when both miss. The map is
// keyed by raw address, which is sound because each stored picture shares ownership of its
// texture: the address cannot pass to another texture while the entry exists.
std::shared_ptr<const Pixels> OverlayBuilder::spritePixels(Engine& engine, const Texture& sprite) {
    std::shared_ptr<const Pixels>& now = spritesNow_[&sprite];
    if (now) return now;
    if (auto last = sprites_.find(&sprite); last != sprites_.end()) return now = last->second;
    if (!sprite.decode()) {
        // The set compares owners, so the insertion succeeds, and the error is logged, only the
        // first time this texture fails.
        if (undecodable_.insert(sprite.weak_from_this()).second)
            engine.log().error("overlay: sprite \"" + sprite.name() +
                               "\" cannot be decoded: " + sprite.error());
        // The lookup above already created an empty entry. Left in place, it would be carried over
        // as a null picture and the next frame would return it without trying to decode. The
        // reference now is dead after this.
        spritesNow_.erase(&sprite);
        return nullptr;
    }
    auto pixels = std::make_shared<Pixels>();
    pixels->width = sprite.width();
    pixels->height = sprite.height();
    // Shares the texture's own pixels, which never change once decoded.
    pixels->data =
        std::shared_ptr<const uint8_t[]>(sprite.shared_from_this(), sprite.pixels().data());
    return now = std::move(pixels);
}

void OverlayBuilder::addText(Engine& engine, const Text& text, ScreenRect rect, Quads& out) {
    // The line fills the element's height; the label is centred on the element, on whole pixels
    // so that its glyphs stay sharp.
    const int size = int(std::lround(rect.max.y - rect.min.y));
    std::shared_ptr<const Pixels> label = textLabel(engine, text, size);
    if (!label) return;
    const Vec2 extent{float(label->width), float(label->height)};
    const Vec2 min = centred(rect, extent).min;
    // Only the corner is rounded and the extent is added back whole, so the label is not
    // stretched. An element from x = 10 to 60 with a label 51 pixels wide starts at 35 - 25.5 =
    // 9.5, rounded to 10, and ends at 61.
    const Vec2 whole{std::round(min.x), std::round(min.y)};
    out.push_back({{whole, whole + extent}, text.color, std::move(label)});
}

std::shared_ptr<const Pixels> OverlayBuilder::textLabel(Engine& engine, const Text& text,
                                                        int pixelSize) {
    std::shared_ptr<const Pixels> label = text_.label(text.text, pixelSize);
    if (!text_.fontError().empty() && !fontReported_) {
        fontReported_ = true;
        engine.log().error("overlay: " + text_.fontError() + "; text labels are not drawn");
    }
    return label;
}

}  // namespace vz
