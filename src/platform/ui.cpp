#include "platform/ui.h"

#include <algorithm>
#include <utility>

#include "platform/display.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/scene.h"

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
VZ_REGISTER(Toggle, "Toggle", t.field("isOn", &Toggle::isOn_))
VZ_REGISTER(Canvas, "Canvas", VZ_FIELDS(t, sortingOrder, behindScene, worldSpace, size))
VZ_REGISTER(EventSystem, "EventSystem", (void)t)

ScreenRect Graphic::screenRect(const Display& display) const {
    return {corner(anchorMin, offsetMin, display), corner(anchorMax, offsetMax, display)};
}

Tween Graphic::tweenColor(Color to, float duration) {
    Ref<Graphic> self(this);
    return engine().tweens().color(
        object(), [self] { return self->color; }, [self](Color c) { self->color = c; }, to,
        duration);
}

Tween Graphic::tweenAlpha(float to, float duration) {
    Ref<Graphic> self(this);
    return engine().tweens().alpha(
        object(), [self] { return self->color; }, [self](Color c) { self->color = c; }, to,
        duration);
}

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    // A listener may add listeners or destroy owners; work on what was registered now.
    std::erase_if(listeners_, [](const Listener& l) { return !l.owner; });
    const std::vector<Listener> current = listeners_;
    for (const Listener& l : current)
        if (l.owner) engine().guard("Toggle.onValueChanged", [&] { l.fn(on); });
}

void Toggle::addValueChangedListener(const Lifetime& owner, ValueChanged listener) {
    listeners_.push_back({&owner, std::move(listener)});
}

namespace {

std::vector<Canvas*> activeCanvases(const Engine& engine, bool worldSpace) {
    std::vector<Canvas*> canvases;
    for (const auto& scene : engine.scenes())
        scene->forEachObject([&](Object& o) {
            for (Canvas* c : o.getComponents<Canvas>())
                if (c->isActiveAndEnabled() && !o.destroying() && c->worldSpace == worldSpace)
                    canvases.push_back(c);
        });
    return canvases;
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

std::vector<Canvas*> Canvas::inDrawOrder(const Engine& engine) {
    std::vector<Canvas*> canvases = activeCanvases(engine, false);
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return std::pair(!a->behindScene, a->sortingOrder) <
               std::pair(!b->behindScene, b->sortingOrder);
    });
    return canvases;
}

std::vector<Graphic*> Canvas::graphics() const {
    std::vector<Graphic*> out;
    if (!isActiveAndEnabled()) return out;
    object().visitSubtree([&](Object& o) {
        if (!o.activeSelf()) return false;
        // A nested canvas draws and tests its own elements.
        if (&o != &object() && o.getComponent<Canvas>()) return false;
        for (Graphic* g : o.getComponents<Graphic>())
            if (g->enabled()) out.push_back(g);
        return true;
    });
    return out;
}

std::vector<Graphic*> Canvas::raycast(Vec2 screenPoint) const {
    std::vector<Graphic*> hits;
    const Display& display = engine().display();
    for (Graphic* g : graphics())
        if (g->raycastTarget && g->screenRect(display).contains(screenPoint)) hits.push_back(g);
    std::reverse(hits.begin(), hits.end());
    return hits;
}

std::vector<Graphic*> EventSystem::raycastAll(Vec2 screenPoint) const {
    const std::vector<Canvas*> canvases = Canvas::inDrawOrder(engine());
    std::vector<Graphic*> hits;
    // Topmost first: the canvas drawn last is tested first.
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        auto found = (*c)->raycast(screenPoint);
        hits.insert(hits.end(), found.begin(), found.end());
    }
    return hits;
}

bool EventSystem::pointerOverTarget() const {
    return !raycastAll(engine().input().mousePosition()).empty();
}

}  // namespace vz
