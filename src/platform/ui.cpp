#include "platform/ui.h"

#include <algorithm>

#include "platform/display.h"
#include "platform/engine.h"

namespace vz {

namespace {

Vec2 corner(Vec2 anchor, Vec2 offset, const Display& d) {
    return {anchor.x * float(d.width()) + offset.x, anchor.y * float(d.height()) + offset.y};
}

// The fields every element type registers.
template <typename T>
TypeBuilder<T>& graphicFields(TypeBuilder<T>& t) {
    return t.field("color", &T::color)
        .field("raycastTarget", &T::raycastTarget)
        .field("anchorMin", &T::anchorMin)
        .field("anchorMax", &T::anchorMax)
        .field("offsetMin", &T::offsetMin)
        .field("offsetMax", &T::offsetMax);
}

}  // namespace

VZ_REGISTER(Image, "Image", graphicFields(t).field("sprite", &Image::sprite))
VZ_REGISTER(Text, "Text", graphicFields(t).field("text", &Text::text))
VZ_REGISTER(Canvas, "Canvas", t.field("sortingOrder", &Canvas::sortingOrder))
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

std::vector<Graphic*> Canvas::raycast(Vec2 screenPoint) const {
    std::vector<Graphic*> hits;
    if (!isActiveAndEnabled()) return hits;
    const Display& display = engine().display();
    object().visitSubtree([&](Object& o) {
        if (!o.activeSelf()) return false;
        // A nested canvas tests its own elements.
        if (&o != &object() && o.getComponent<Canvas>()) return false;
        for (Graphic* g : o.getComponents<Graphic>())
            if (g->enabled() && g->raycastTarget && g->screenRect(display).contains(screenPoint))
                hits.push_back(g);
        return true;
    });
    std::reverse(hits.begin(), hits.end());
    return hits;
}

std::vector<Graphic*> EventSystem::raycastAll(Vec2 screenPoint) const {
    std::vector<const Canvas*> canvases;
    for (const auto& scene : engine().scenes())
        scene->forEachObject([&](Object& o) {
            for (Canvas* c : o.getComponents<Canvas>())
                if (c->isActiveAndEnabled() && !o.destroying()) canvases.push_back(c);
        });
    // Of equal orders, the later canvas is drawn over the earlier.
    std::reverse(canvases.begin(), canvases.end());
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder > b->sortingOrder;
    });
    std::vector<Graphic*> hits;
    for (const Canvas* c : canvases) {
        auto found = c->raycast(screenPoint);
        hits.insert(hits.end(), found.begin(), found.end());
    }
    return hits;
}

bool EventSystem::pointerOverTarget() const {
    return !raycastAll(engine().input().mousePosition()).empty();
}

}  // namespace vz
