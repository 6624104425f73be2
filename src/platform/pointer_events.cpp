/*
 * Turns pointer positions into onPointerEnter and onPointerExit calls, for the mouse and each
 * finger separately. Every update finds the object under a pointer, lists it with its parents in
 * next_, and compares that with the pointer's previous chain; exits are sent before enters. next_
 * and calls_ are scratch lists shared by all pointers, so each move must finish before another
 * begins.
 */
#include "platform/pointer_events.h"

#include <algorithm>
#include <string>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace vz {

namespace {

bool holds(const std::vector<Ref<Object>>& chain, const Object* o) {
    return std::any_of(chain.begin(), chain.end(),
                       [&](const Ref<Object>& r) { return r.get() == o; });
}

bool ending(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
}

}  // namespace

void PointerEvents::update() {
    const Input& input = engine_.input();
    if (input.hasMouse()) moveTo(mouse_, hoveredAt(input.mouseOwnPosition()));

    for (TouchHover& t : touches_) t.down = false;
    for (int i = 0; i < input.touchCount(); ++i) {
        const Touch& touch = input.getTouch(i);
        // This reference holds only until the next touchHover() call, which may grow the list.
        TouchHover& t = touchHover(touch.fingerId);
        moveTo(t.hover, ending(touch.phase) ? nullptr : hoveredAt(touch.position));
        t.down = !ending(touch.phase);
    }
    // Every touch shows its end before it goes, so an ended touch has left already.
    std::erase_if(touches_, [](const TouchHover& t) { return !t.down; });
}

PointerEvents::TouchHover& PointerEvents::touchHover(int fingerId) {
    for (TouchHover& t : touches_)
        if (t.fingerId == fingerId) return t;
    return touches_.emplace_back(TouchHover{fingerId, true, {}});
}

Object* PointerEvents::hoveredAt(Vec2 screenPoint) {
    const std::vector<Graphic*>& hits = raycast_.at(engine_, screenPoint);
    return hits.empty() ? nullptr : &hits.front()->object();
}

void PointerEvents::moveTo(Hover& hover, Object* target) {
    next_.clear();
    // Parents count as hovered too: going from one child of a panel to another exits and enters
    // the children, while the panel stays entered.
    for (Object* o = target; o; o = o->parent()) next_.push_back(o);
    // An unchanged chain makes no calls, so a component added or enabled under a resting pointer
    // gets no enter.
    if (next_ == hover.chain) return;
    exitLeft(hover);
    enterNew(hover);
}

void PointerEvents::exitLeft(Hover& hover) {
    // Handlers may change the hierarchy or destroy components: the calls are settled first.
    calls_.clear();
    for (const Ref<Object>& o : hover.chain) {
        if (!o || holds(next_, o.get())) continue;
        // Only components that were entered are owed an exit.
        for (const Ref<Component>& c : hover.entered)
            if (c && &c->object() == o.get()) calls_.push_back(c);
    }
    // Taken off the list before any handler runs, so an exit is not sent twice.
    std::erase_if(hover.entered, [&](const Ref<Component>& c) {
        return !c || std::find(calls_.begin(), calls_.end(), c) != calls_.end();
    });
    for (const Ref<Component>& c : calls_)
        if (c && !c->going())
            engine_.guard(c->typeInfo().name + ".onPointerExit", [&] { c->onPointerExit(); });
}

void PointerEvents::enterNew(Hover& hover) {
    calls_.clear();
    for (const Ref<Object>& o : next_) {
        if (!o || holds(hover.chain, o.get())) continue;
        for (const auto& c : o->components()) calls_.push_back(c.get());
    }
    // Must follow the comparison above, which needs the old chain, and precede the handlers, so
    // they run with the new one in place.
    hover.chain.swap(next_);
    for (const Ref<Component>& c : calls_) {
        // An earlier handler may have disabled, deactivated or destroyed a later component.
        if (!c || c->going() || !c->isActiveAndEnabled()) continue;
        // Recorded before the call, so the matching exit is owed however the handler ends.
        hover.entered.push_back(c);
        engine_.guard(c->typeInfo().name + ".onPointerEnter", [&] { c->onPointerEnter(); });
    }
}

}  // namespace vz
