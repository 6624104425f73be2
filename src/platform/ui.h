#pragma once
// On-screen interface: elements drawn on screen-space and world-space canvases, and the ray test
// that tells which of them lie under a screen point (docs/conventions.md, "Input" for screen
// positions, "Interface events" for the pointer events built on the ray test).
//
// Main thread only. Elements and canvases live as components of their objects; nothing here owns
// them, and a ray test's results are valid until the hierarchy next changes.
#include <functional>
#include <optional>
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

// An element the pointer presses and clicks (the press pass, platform/ui_clicks.h). It tints its
// graphic while the pointer is over it or presses it; a click is a press and a release over the
// same element. A control that is not interactable ignores presses.
class Selectable : public Component {
  public:
    bool interactable = true;
    Ref<Image> targetGraphic;  // tinted by the looks; unset: none
    Color normalColor = Color::white();
    Color highlightedColor{0.85f, 0.9f, 1, 1};
    Color pressedColor{0.6f, 0.68f, 0.8f, 1};

    bool isHovered() const { return hovers_ > 0; }
    bool isPressed() const { return presses_ > 0; }

    // Press pass: one pointer went down over it, or came up after going down over it.
    void pointerDown();
    void pointerUp();
    // A finished click; what it does is the control's.
    virtual void click() {}

    void onPointerEnter() override;
    void onPointerExit() override;

  protected:
    Selectable() = default;
    // A copy is neither hovered nor pressed.
    Selectable(const Selectable& other);

  private:
    void showLook();

    int hovers_ = 0;  // pointers over it; each pointer enters and leaves on its own
    int presses_ = 0;
};

// An on/off switch on a canvas; graphic (a check mark) shows while it is on. A click flips it;
// the scene's "isOn" is the starting value and raises nothing.
class Toggle : public Selectable {
    VZ_COMPONENT(Toggle)
  public:
    using ValueChanged = std::function<void(bool isOn)>;

    Ref<Image> graphic;

    Toggle() = default;
    // A copy starts without listeners: those belong to the original's neighbours.
    Toggle(const Toggle& other) : Selectable(other), graphic(other.graphic), isOn_(other.isOn_) {}

    bool isOn() const { return isOn_; }
    // A different value raises value-changed: listeners in the order added, each failure
    // logged as "Toggle.onValueChanged: <what>" without stopping the others.
    void setIsOn(bool on);
    // Dropped once owner is destroyed.
    void addValueChangedListener(const Lifetime& owner, ValueChanged listener);
    void click() override { setIsOn(!isOn_); }

  protected:
    void onEnable() override { showState(); }

  private:
    struct Listener {
        Ref<const Lifetime> owner;
        ValueChanged fn;
    };
    void showState();

    bool isOn_ = true;
    std::vector<Listener> listeners_;
};

// A canvas: the elements on objects below it are drawn over the scene, and its ray test finds
// them. A world-space canvas instead lays its elements out in the plane of its object (a label
// on a part of the vehicle): see worldRect; its ray test follows the ray from its event camera
// through the screen point to that plane.
class Canvas : public Component {
    VZ_COMPONENT(Canvas)
  public:
    int sortingOrder = 0;  // a higher order is drawn over a lower one
    // Drawn behind the vehicle, over the background colour (a backdrop picture) rather than
    // over the scene; such canvases are drawn before, and hit after, every other.
    bool behindScene = false;
    // Drawn in the scene, in the object's local XY plane, centred on its origin, reading
    // correctly from its +Z side (x to the right, y up); it takes no part in screen drawing.
    bool worldSpace = false;
    Vec2 size{1, 1};  // metres, for a world-space canvas: what its elements' anchors divide
    // The camera a world-space canvas is hit through; unset (or destroyed): the main camera.
    Ref<Camera> worldCamera;

    // Where the ray from the event camera through a screen point meets a world-space canvas's
    // plane: the point in the object's local XY plane and the distance along the ray.
    struct PlaneHit {
        Vec2 local;
        float distance;
    };
    // Nothing for a screen-space canvas, without a camera, for a ray along the plane, or where
    // the plane lies behind the camera or outside its clip range.
    std::optional<PlaneHit> planeHit(Vec2 screenPoint) const;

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
    // The ray-test targets of this canvas under the screen point (on a world-space canvas, at
    // its planeHit), topmost first: elements later in the hierarchy are drawn over earlier ones.
    std::vector<Graphic*> raycast(Vec2 screenPoint) const;

  private:
    friend class InterfaceRaycast;
    // main stands in for an unset event camera.
    std::optional<PlaneHit> planeHit(Vec2 screenPoint, const Camera* main) const;
    // graphics() into out, walking with stack; both keep their storage.
    void collectGraphics(std::vector<Graphic*>& out, std::vector<Object*>& stack) const;
};

// The ray test over every active canvas of the open scenes, topmost first:
//  1. screen-space canvases drawn over the scene, the one drawn last first (higher sorting
//     order, then later in scene order);
//  2. world-space canvases, nearest first along the ray from each one's event camera (equal
//     distances: later in scene order first);
//  3. canvases behind the scene, as in 1;
// and within a canvas, the element drawn last first. One walk over every object per test; the
// buffers are kept between tests, so a warmed-up test allocates nothing.
class InterfaceRaycast {
  public:
    // Valid until the next test.
    const std::vector<Graphic*>& at(const Engine& engine, Vec2 screenPoint);

  private:
    struct Hit {
        Graphic* graphic;
        int group;    // 0 screen overlay, 1 world space, 2 behind the scene
        float depth;  // distance for world space; minus the sorting order otherwise
        int canvas;   // minus the canvas's place in scene order
        int element;  // minus the element's place on its canvas
    };
    void addCanvas(Canvas& canvas, int index, Vec2 screenPoint, const Camera* main);

    std::vector<Object*> stack_;
    std::vector<Canvas*> canvases_;
    std::vector<Graphic*> graphics_;
    std::vector<Hit> hits_;
    std::vector<Graphic*> result_;
};

// The ray test over every canvas, at a screen point or at the pointer.
class EventSystem : public Component {
    VZ_COMPONENT(EventSystem)
  public:
    // Topmost first, in InterfaceRaycast's order.
    std::vector<Graphic*> raycastAll(Vec2 screenPoint) const;
    // Some ray-test target lies under the pointer.
    bool pointerOverTarget() const;
};

}  // namespace vz
