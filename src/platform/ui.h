#pragma once
// On-screen interface: elements drawn on screen-space canvases, and the ray test that tells
// which of them lie under a screen point (docs/conventions.md, "Input" for screen positions).
#include <functional>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/texture.h"
#include "platform/tween.h"

namespace vz {

class Camera;
class Display;
class Engine;

// A screen rectangle in pixels, origin at the bottom-left corner.
struct ScreenRect {
    Vec2 min, max;
    bool contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

// What interface elements share: a colour, a rectangle on the screen and whether the ray test
// sees it. The rectangle is anchored to the screen: its corners are fractions of the display
// (anchors) plus pixel offsets, whatever the element's parents.
class Graphic : public Component {
  public:
    Color color = Color::white();
    bool raycastTarget = true;
    Vec2 anchorMin{0, 0};
    Vec2 anchorMax{1, 1};
    Vec2 offsetMin;
    Vec2 offsetMax;

    ScreenRect screenRect(const Display& display) const;
    // Tweens of the colour, or only its alpha; they end with the object.
    Tween tweenColor(Color to, float duration);
    Tween tweenAlpha(float to, float duration);
};

// An image, possibly showing a sprite; the fade masks are images.
class Image : public Graphic {
    VZ_COMPONENT(Image)
  public:
    Ref<Texture> sprite;
};

// A text element.
class Text : public Graphic {
    VZ_COMPONENT(Text)
  public:
    std::string text;
};

// An on/off switch on a canvas; an image beside it on the object shows it. Its value changes
// only through setIsOn; the scene's "isOn" is the starting value and raises nothing.
class Toggle : public Component {
    VZ_COMPONENT(Toggle)
  public:
    using ValueChanged = std::function<void(bool isOn)>;

    Toggle() = default;
    // A copy starts without listeners: those belong to the original's neighbours.
    Toggle(const Toggle& other) : Component(other), isOn_(other.isOn_) {}

    bool isOn() const { return isOn_; }
    // A different value raises value-changed: listeners in the order added, each failure
    // logged as "Toggle.onValueChanged: <what>" without stopping the others.
    void setIsOn(bool on);
    // Dropped once owner is destroyed.
    void addValueChangedListener(const Lifetime& owner, ValueChanged listener);

  private:
    struct Listener {
        Ref<const Lifetime> owner;
        ValueChanged fn;
    };

    bool isOn_ = true;
    std::vector<Listener> listeners_;
};

// A canvas: the elements on objects below it are drawn over the scene, and its ray test finds
// them. A world-space canvas instead lays its elements out in the plane of its object (a label
// on a part of the vehicle): see worldRect.
class Canvas : public Component {
    VZ_COMPONENT(Canvas)
  public:
    int sortingOrder = 0;  // a higher order is drawn over a lower one
    // Drawn behind the vehicle, over the background colour (a backdrop picture) rather than
    // over the scene; such canvases are drawn before, and hit after, every other.
    bool behindScene = false;
    // Drawn in the scene, in the object's local XY plane, centred on its origin, reading
    // correctly from its +Z side (x to the right, y up); it takes no part in screen drawing nor
    // in the screen ray test.
    bool worldSpace = false;
    Vec2 size{1, 1};          // metres, for a world-space canvas: what its elements' anchors divide
    Ref<Camera> worldCamera;  // the event camera of a world-space canvas's pointer events

    // Every active screen-space canvas of the open scenes, first drawn first: those behind the
    // scene, then the rest, each by sorting order, equal orders in scene order.
    static std::vector<Canvas*> inDrawOrder(const Engine& engine);
    // Every active world-space canvas of the open scenes, in scene order.
    static std::vector<Canvas*> inWorld(const Engine& engine);
    // An element's rectangle on this world-space canvas, in metres in the canvas object's local
    // XY plane: anchors are fractions of size from the canvas's lower-left corner (the canvas is
    // centred on the origin), offsets are metres.
    ScreenRect worldRect(const Graphic& graphic) const;
    // The enabled elements of this canvas on active objects, first drawn first (hierarchy
    // order); a nested canvas keeps its own. Empty while the canvas is not active.
    std::vector<Graphic*> graphics() const;
    // The ray-test targets of this canvas under the screen point, topmost first: elements later
    // in the hierarchy are drawn over earlier ones.
    std::vector<Graphic*> raycast(Vec2 screenPoint) const;
};

// The ray test over every canvas, at a screen point or at the pointer.
class EventSystem : public Component {
    VZ_COMPONENT(EventSystem)
  public:
    // Topmost first: canvases by sorting order, then as each canvas orders its own.
    std::vector<Graphic*> raycastAll(Vec2 screenPoint) const;
    // Some ray-test target lies under the pointer.
    bool pointerOverTarget() const;
};

}  // namespace vz
