/*
 * Interface elements laid out on canvases, and the search for what lies under a screen point.
 * Anchors and offsets become rectangles, in display pixels for a screen canvas and in the canvas's
 * own plane for a world-space one. A raycast gathers the enabled canvases of active objects, walks
 * each one's elements in draw order, tests them against the point or the ray's hit on the plane,
 * and lists hits front to back. Toggles pass state changes to listeners tied to an owner's
 * lifetime.
 */
#include "platform/ui.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "platform/camera.h"
#include "platform/display.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/ui_controls.h"

namespace vz {

namespace {

Vec2 corner(Vec2 anchor, Vec2 offset, const Display& d) {
    return {anchor.x * float(d.width()) + offset.x, anchor.y * float(d.height()) + offset.y};
}

// The fields every element type registers.
template <typename T>
TypeBuilder<T>& graphicFields(TypeBuilder<T>& t) {
    VZ_FIELDS(t, color, raycastTarget, anchorMin, anchorMax, offsetMin, offsetMax);
    return t;
}

}  // namespace

VZ_REGISTER(Image, "Image", graphicFields(t).field("sprite", &Image::sprite))
VZ_REGISTER(Text, "Text", graphicFields(t).field("text", &Text::text))
VZ_REGISTER(Toggle, "Toggle", selectableFields(t).field("isOn", &Toggle::isOn_);
            VZ_FIELDS(t, graphic))
VZ_REGISTER(Canvas, "Canvas",
            VZ_FIELDS(t, sortingOrder, behindScene, worldSpace, size, worldCamera))
VZ_REGISTER(EventSystem, "EventSystem", (void)t)

ScreenRect Graphic::screenRect(const Display& display) const {
    return {corner(anchorMin, offsetMin, display), corner(anchorMax, offsetMax, display)};
}

// The start colour is read when the tween first advances, not here. Since object() is the target,
// the tween ends silently when that object is destroyed.
Tween Graphic::tweenColor(Color to, float duration) {
    Ref<Graphic> self(this);
    return engine().tweens().color(
        object(), [self] { return self->color; }, [self](Color c) { self->color = c; }, to,
        duration);
}

// An alpha tween reads the colour afresh before each write and replaces only its alpha, so red,
// green and blue may be changed while it runs.
Tween Graphic::tweenAlpha(float to, float duration) {
    Ref<Graphic> self(this);
    return engine().tweens().alpha(
        object(), [self] { return self->color; }, [self](Color c) { self->color = c; }, to,
        duration);
}

// Setting the current value again notifies nobody. The new state is stored and shown first, so a
// listener already reads it.
void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    showState();
    // A listener may add listeners or destroy owners; work on what was registered now.
    std::erase_if(listeners_, [](const Listener& l) { return !l.owner; });
    // Iterating a copy keeps the loop valid when a listener registers another, which is first
    // called at the next change. The owner is tested again before each call, as an earlier
    // listener may have ended it.
    const std::vector<Listener> current = listeners_;
    for (const Listener& l : current)
        if (l.owner) engine().guard("Toggle.onValueChanged", [&] { l.fn(on); });
}

void Toggle::showState() {
    if (Image* g = graphic.get()) g->setEnabled(isOn_);
}

// Entries whose owner is gone are dropped at the next change of value. Adding the same listener
// twice gets it called twice.
void Toggle::addValueChangedListener(const Lifetime& owner, ValueChanged listener) {
    listeners_.push_back({&owner, std::move(listener)});
}

namespace {

// The enabled canvases of active objects, in scene order, into out.
void collectCanvases(const Engine& engine, std::vector<Object*>& stack, std::vector<Canvas*>& out) {
    out.clear();
    engine.walkActive(stack, [&](Object& o) {
        // The predicate gathers every canvas of the object without a list of its own.
        o.getComponentWhere<Canvas>([&](Canvas& c) {
            if (c.enabled()) out.push_back(&c);
            return false;
        });
        return false;
    });
}

std::vector<Canvas*> activeCanvases(const Engine& engine, bool worldSpace) {
    std::vector<Object*> stack;
    std::vector<Canvas*> canvases;
    collectCanvases(engine, stack, canvases);
    std::erase_if(canvases, [&](const Canvas* c) { return c->worldSpace != worldSpace; });
    return canvases;
}

// Whether an element of canvas lies under the screen point; on a world-space canvas, under
// where the ray meets its plane.
bool under(const Canvas& canvas, const Graphic& g, Vec2 screenPoint,
           const std::optional<Canvas::PlaneHit>& plane) {
    if (!g.raycastTarget) return false;
    if (canvas.worldSpace) return plane && canvas.worldRect(g).contains(plane->local);
    return g.screenRect(canvas.engine().display()).contains(screenPoint);
}

}  // namespace

std::vector<Canvas*> Canvas::inWorld(const Engine& engine) {
    return activeCanvases(engine, true);
}

ScreenRect Canvas::worldRect(const Graphic& g) const {
    auto at = [&](Vec2 anchor, Vec2 offset) {
        return Vec2{(anchor.x - 0.5f) * size.x, (anchor.y - 0.5f) * size.y} + offset;
    };
    return {at(g.anchorMin, g.offsetMin), at(g.anchorMax, g.offsetMax)};
}

std::optional<Canvas::PlaneHit> Canvas::planeHit(Vec2 screenPoint) const {
    return planeHit(screenPoint, Camera::main(engine()));
}

// The canvas's own worldCamera wins over main. A screen canvas, or one with no camera at all, has
// no hit.
std::optional<Canvas::PlaneHit> Canvas::planeHit(Vec2 screenPoint, const Camera* main) const {
    const Camera* camera = worldCamera ? worldCamera.get() : main;
    if (!worldSpace || !camera) return std::nullopt;
    const Ray ray = camera->screenPointToRay(screenPoint);
    // In the canvas's own space the plane is z = 0; the map is affine, so the ray keeps its
    // parameter, which is the world distance along the unit direction.
    const Object& o = object();
    const Vec3 from = o.inverseTransformPoint(ray.origin);
    const Vec3 along = o.inverseTransformPoint(ray.origin + ray.direction) - from;
    // Edge on (within rounding of the canvas's rotation) the plane shows nothing.
    if (!(std::abs(along.z) > 1e-6f * along.magnitude())) return std::nullopt;
    // On a canvas scaled by one half, a camera 5 units straight in front gives from.z -10 and
    // along.z 2, so t is 5, the world distance.
    const float t = -from.z / along.z;
    // Also refuses the NaN of a canvas scaled to nothing.
    if (!(t >= camera->nearClip && t <= camera->farClip)) return std::nullopt;
    return PlaneHit{{from.x + along.x * t, from.y + along.y * t}, t};
}

std::vector<Canvas*> Canvas::inDrawOrder(const Engine& engine) {
    std::vector<Canvas*> canvases = activeCanvases(engine, false);
    // Back to front: false sorts before true, so behindScene canvases come first whatever their
    // sortingOrder, then lower orders. The stable sort leaves ties in scene order.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return std::pair(!a->behindScene, a->sortingOrder) <
               std::pair(!b->behindScene, b->sortingOrder);
    });
    return canvases;
}

// Fills out in draw order, a parent before its children. An inactive object hides its whole
// subtree, while a disabled element is left out alone and its children are still visited. Both
// vectors are the caller's, so their storage can be reused.
void Canvas::collectGraphics(std::vector<Graphic*>& out, std::vector<Object*>& stack) const {
    out.clear();
    if (!isActiveAndEnabled()) return;
    stack.assign(1, &object());
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        if (!o->activeSelf()) continue;
        // A nested canvas draws and tests its own elements.
        if (o != &object() && o->getComponent<Canvas>()) continue;
        o->getComponentWhere<Graphic>([&](Graphic& g) {
            if (g.enabled()) out.push_back(&g);
            return false;
        });
        // Pushed in reverse because the stack pops from its end: children A, B go in as B, A, so A
        // and all its descendants come before B.
        stack.insert(stack.end(), o->children().rbegin(), o->children().rend());
    }
}

std::vector<Graphic*> Canvas::graphics() const {
    std::vector<Graphic*> out;
    std::vector<Object*> stack;
    collectGraphics(out, stack);
    return out;
}

std::vector<Graphic*> Canvas::raycast(Vec2 screenPoint) const {
    std::vector<Graphic*> hits;
    std::optional<PlaneHit> plane;
    if (worldSpace && !(plane = planeHit(screenPoint))) return hits;
    for (Graphic* g : graphics())
        if (under(*this, *g, screenPoint, plane)) hits.push_back(g);
    // Later elements are drawn on top, so reversing puts the frontmost hit first.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

// The returned list belongs to this object and is overwritten by the next call.
const std::vector<Graphic*>& InterfaceRaycast::at(const Engine& engine, Vec2 screenPoint) {
    collectCanvases(engine, stack_, canvases_);
    hits_.clear();
    const Camera* main = nullptr;
    bool mainFound = false;
    for (size_t i = 0; i < canvases_.size(); ++i) {
        Canvas& canvas = *canvases_[i];
        // The main camera is looked up only when a canvas needs it, and once per call even if none
        // is found.
        if (canvas.worldSpace && !canvas.worldCamera && !mainFound) {
            main = Camera::main(engine);
            mainFound = true;
        }
        addCanvas(canvas, int(i), screenPoint, main);
    }
    // Canvas and element indices make every key distinct, so the order is fixed although std::sort
    // is not stable.
    std::sort(hits_.begin(), hits_.end(), [](const Hit& a, const Hit& b) {
        return std::tie(a.group, a.depth, a.canvas, a.element) <
               std::tie(b.group, b.depth, b.canvas, b.element);
    });
    result_.clear();
    for (const Hit& h : hits_) result_.push_back(h.graphic);
    return result_;
}

void InterfaceRaycast::addCanvas(Canvas& canvas, int index, Vec2 screenPoint, const Camera* main) {
    std::optional<Canvas::PlaneHit> plane;
    if (canvas.worldSpace && !(plane = canvas.planeHit(screenPoint, main))) return;
    canvas.collectGraphics(graphics_, stack_);
    // Smaller sorts nearer the front: ordinary screen canvases, then world-space ones, then those
    // behind the scene.
    const int group = canvas.worldSpace ? 1 : (canvas.behindScene ? 2 : 0);
    // World canvases rank by distance, nearest first, and ignore sortingOrder. Screen canvases
    // negate it, so order 3 becomes -3 and comes ahead of order 1. The indices are negated below
    // for the same reason: on a tie, what is drawn later is in front.
    const float depth = plane ? plane->distance : -float(canvas.sortingOrder);
    for (size_t e = 0; e < graphics_.size(); ++e)
        if (under(canvas, *graphics_[e], screenPoint, plane))
            hits_.push_back({graphics_[e], group, depth, -index, -int(e)});
}

std::vector<Graphic*> EventSystem::raycastAll(Vec2 screenPoint) const {
    InterfaceRaycast ray;
    // Copied into the return value, since the list it refers to dies with ray.
    return ray.at(engine(), screenPoint);
}

// Canvases in the world and behind the scene count too, but only elements with raycastTarget set.
bool EventSystem::pointerOverTarget() const {
    return !raycastAll(engine().input().mousePosition()).empty();
}

}  // namespace vz
