/*
 * Turns the frame's mouse and touch changes into presses, clicks and keyboard focus. A pointer
 * going down looks up the control's object under it, moves the focus and records a press; the same
 * pointer coming up ends that record and clicks if the release finds the same object. Presses and
 * focus last between frames as weak references, so controls may be destroyed while held.
 */
#include "platform/ui_clicks.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/ui_controls.h"

namespace vz {

namespace {

bool pressable(const Selectable& s) {
    return s.interactable && s.isActiveAndEnabled();
}

bool holdsControl(Object& o) {
    return o.getComponentWhere<Selectable>(pressable) != nullptr;
}

}  // namespace

void PointerPresses::update() {
    const Input& input = engine_.input();
    // A touch also drives the primary button: it counts as itself only.
    if (input.touchCount() == 0 && input.hasMouse()) {
        if (input.getMouseButtonDown(0)) down(kMouse, input.mouseOwnPosition());
        if (input.getMouseButtonUp(0)) up(kMouse, input.mouseOwnPosition(), false);
    }
    for (int i = 0; i < input.touchCount(); ++i) {
        const Touch& t = input.getTouch(i);
        if (t.phase == TouchPhase::Began) down(t.fingerId, t.position);
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled)
            up(t.fingerId, t.position, t.phase == TouchPhase::Cancelled);
    }
    // Runs last, so a field pressed this frame already takes this frame's text.
    edit();
}

InputField* PointerPresses::focused() const {
    InputField* field = focus_.get();
    return field && field->isActiveAndEnabled() ? field : nullptr;
}

Object* PointerPresses::controlAt(Vec2 at) {
    // Only the topmost element counts: one with no control on itself or its parents hides the
    // controls beneath it.
    const std::vector<Graphic*>& hits = raycast_.at(engine_, at);
    if (hits.empty()) return nullptr;
    for (Object* o = &hits.front()->object(); o; o = o->parent())
        if (holdsControl(*o)) return o;
    return nullptr;
}

void PointerPresses::down(int pointer, Vec2 at) {
    Object* target = controlAt(at);
    InputField* field = target ? target->getComponentWhere<InputField>(pressable) : nullptr;
    focus(field);
    if (!target) return;
    Press press{pointer, target, {}};
    for (const auto& c : target->components())
        if (auto* s = dynamic_cast<Selectable*>(c.get()); s && pressable(*s))
            press.pressed.emplace_back(s);
    for (const Ref<Selectable>& s : press.pressed) s->pointerDown();
    presses_.push_back(std::move(press));
}

void PointerPresses::up(int pointer, Vec2 at, bool cancelled) {
    auto it = std::find_if(presses_.begin(), presses_.end(),
                           [&](const Press& p) { return p.pointer == pointer; });
    if (it == presses_.end()) return;
    // The record leaves the list before any control's code runs.
    const Press press = std::move(*it);
    presses_.erase(it);
    for (const Ref<Selectable>& s : press.pressed)
        if (s) s->pointerUp();
    // This second lookup skips controls disabled while held, so the release can resolve to a
    // parent or to nothing, and then no click follows.
    if (cancelled || !press.over || controlAt(at) != press.over.get()) return;
    for (const Ref<Selectable>& s : press.pressed)
        // An earlier control's click may have disabled or destroyed a later one.
        if (s && pressable(*s)) engine_.guard(s->typeInfo().name + ".click", [&] { s->click(); });
}

void PointerPresses::focus(InputField* field) {
    // Pressing the field that already has the focus does not drop it in between.
    if (InputField* old = focus_.get(); old && old != field) old->setFocused(false);
    focus_ = field;
    if (field) field->setFocused(true);
}

void PointerPresses::edit() {
    InputField* field = focused();
    if (!field) return;
    const Input& input = engine_.input();
    // Text goes in before the keys act, so a submit in the same frame includes it.
    if (!input.typedText().empty()) field->type(input.typedText());
    if (input.getKeyDown("backspace")) field->backspace();
    if (input.getKeyDown("return") || input.getKeyDown("kp_enter")) field->submit();
}

}  // namespace vz
