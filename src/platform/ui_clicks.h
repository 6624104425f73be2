#pragma once
// Presses and clicks of interface controls, and the typing into the focused text field.
//
// Each frame, right after the pointer-enter and pointer-exit events, every pointer that went down
// (the mouse's primary button while no touch is down, or a touch beginning) is ray-tested
// against the interface (InterfaceRaycast); the nearest object up from the topmost element
// under it that carries an interactable, enabled control is pressed: its controls show their
// pressed look, and the press gives the focus to its text field, or takes the focus away when
// it has none (a press on nothing included). When that pointer comes up over the same object,
// its controls hear click(); coming up anywhere else, or a cancelled touch, only ends the press.
// Then the focused field takes the frame's typed text and its editing keys.
//
// Lifetime: owned by the engine; weak references only. Main thread only. Cost: one ray test per
// press and per release, nothing while no pointer goes down or up.
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace vz {

class Engine;
class InputField;

class PointerPresses {
  public:
    explicit PointerPresses(Engine& engine) : engine_(engine) {}

    void update();
    // The field typed text goes to; null for none.
    InputField* focused() const;

  private:
    static constexpr int kMouse = -1;  // the pointer id of the mouse; touches use their finger
    struct Press {
        int pointer;
        Ref<Object> over;
        std::vector<Ref<Selectable>> pressed;
    };

    void down(int pointer, Vec2 at);
    void up(int pointer, Vec2 at, bool cancelled);
    Object* controlAt(Vec2 at);
    void focus(InputField* field);
    void edit();

    Engine& engine_;
    InterfaceRaycast raycast_;
    std::vector<Press> presses_;
    Ref<InputField> focus_;
};

}  // namespace vz
