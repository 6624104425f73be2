#pragma once
// The screen-space interface as a flat list of quads, independent of any graphics API: every
// active image and text under every active canvas, in the order they are drawn.
#include <array>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math.h"
#include "platform/texture.h"
#include "platform/ui.h"
#include "render/TextRaster.h"

namespace vz {

class Display;
class Engine;

// One textured or flat rectangle, blended over what was drawn before it.
struct OverlayQuad {
    ScreenRect rect;  // pixels, origin at the bottom-left corner of the display
    Color color;      // multiplies the image; its alpha is the quad's opacity
    // RGBA8, straight alpha, rows top to bottom, stretched over rect with its first row at
    // rect.max.y; null: a flat quad of color. A text label is white with the glyph coverage in
    // alpha, one label pixel per screen pixel. The same picture keeps the same pointer from
    // frame to frame, so a backend can key its own textures on it.
    std::shared_ptr<const Pixels> image;
};

// One rectangle of a world-space canvas, drawn in the scene: its corners in world coordinates
// (lower left, lower right, upper right, upper left as seen from the canvas's front), the
// image's first row along the upper edge; colour and image as for an OverlayQuad.
struct WorldQuad {
    std::array<Vec3, 4> corners;
    Color color;
    std::shared_ptr<const Pixels> image;
};

class OverlayBuilder {
  public:
    explicit OverlayBuilder(std::string fontPath = TextRaster::defaultFontPath);

    // This frame's quads drawn over the scene, first drawn first: canvases by sorting order
    // (equal orders in scene order), then the elements of each canvas in hierarchy order. Fully
    // transparent elements, empty or inverted rectangles and images whose sprite cannot be
    // decoded are left out (one error line per texture). Valid until the next call.
    const std::vector<OverlayQuad>& build(Engine& engine, const Display& display);
    // The quads of the canvases behind the scene, from the same call, in the same order.
    const std::vector<OverlayQuad>& behindScene() const { return behind_; }
    // The elements of the world-space canvases, from the same call, canvases in scene order and
    // each one's elements in hierarchy order. Text labels are rasterised at kWorldTextPixels
    // per line whatever their size in metres, so that they stay sharp up close.
    const std::vector<WorldQuad>& worldQuads() const { return world_; }
    static constexpr int kWorldTextPixels = 64;

  private:
    using Quads = std::vector<OverlayQuad>;
    void addImage(Engine& engine, const Image& image, ScreenRect rect, Quads& out);
    void addText(Engine& engine, const Text& text, ScreenRect rect, Quads& out);
    void buildWorld(Engine& engine);
    void addWorld(Engine& engine, const Canvas& canvas, const Graphic& graphic);
    std::shared_ptr<const Pixels> textLabel(Engine& engine, const Text& text, int pixelSize);
    std::shared_ptr<const Pixels> spritePixels(Engine& engine, const Texture& sprite);

    Quads quads_;
    Quads behind_;
    std::vector<WorldQuad> world_;
    TextRaster text_;
    bool fontReported_ = false;
    // Sprites drawn last frame and this one; a texture leaves once no element shows it.
    std::unordered_map<const Texture*, std::shared_ptr<const Pixels>> sprites_, spritesNow_;
    std::set<std::weak_ptr<const Texture>, std::owner_less<>> undecodable_;
};

}  // namespace vz
