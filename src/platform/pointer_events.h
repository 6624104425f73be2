#pragma once
// Pointer-enter and pointer-exit events of interface elements (docs/conventions.md, "Interface
// events").
//
// Each frame, after the starts and before the updates, every pointer (the mouse, once a mouse
// move has been fed, and each touch) is ray-tested against the interface (InterfaceRaycast); the
// topmost target under it is its hovered element. When that changes, the components of the
// objects the pointer leaves hear onPointerExit, from the old element's object up its
// parents to, not including, the nearest object the old and new chains share; then those of
// the objects it comes over hear onPointerEnter, from the new element's object up to that same
// ancestor. Within an object, components in their order.
//
// Pairing: a component hears onPointerEnter only while enabled on an active object, and every
// component that heard it hears exactly one onPointerExit for it, when the pointer leaves its
// object, even if it has been disabled or its object deactivated since (so a hover effect is
// undone); one that is destroyed, or whose destroy was requested, hears nothing more. A touch
// enters in its Began frame and leaves in its Ended or Cancelled frame. A failing handler is
// logged as "<Type>.onPointerEnter: <what>" (or onPointerExit) and the others still run.
//
// Lifetime: owned by the engine; holds weak references only, so closing scenes needs no notice.
// Main thread only. Cost: one interface ray test per pointer per frame (a walk over the objects
// of the open scenes) while any pointer exists, nothing otherwise; no allocation once warmed up.
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace vz {

class Component;
class Engine;
class Object;

class PointerEvents {
  public:
    explicit PointerEvents(Engine& engine) : engine_(engine) {}

    // Engine side: the frame's pointer pass.
    void update();

  private:
    // One pointer's hover: the objects it is over, the hovered element's first, and the
    // components that heard its enter, in that order.
    struct Hover {
        std::vector<Ref<Object>> chain;
        std::vector<Ref<Component>> entered;
    };
    struct TouchHover {
        int fingerId;
        bool down;  // among the frame's touches and not ending
        Hover hover;
    };

    // Moves hover onto the chain of target (nothing: off every element).
    void moveTo(Hover& hover, Object* target);
    void exitLeft(Hover& hover);
    void enterNew(Hover& hover);
    Object* hoveredAt(Vec2 screenPoint);
    TouchHover& touchHover(int fingerId);

    Engine& engine_;
    InterfaceRaycast raycast_;
    Hover mouse_;
    std::vector<TouchHover> touches_;
    std::vector<Ref<Object>> next_;      // the chain being moved to
    std::vector<Ref<Component>> calls_;  // the handlers of one step, taken before any runs
};

}  // namespace vz
