#pragma once
// Interface controls wired in the scene: a button whose click calls component operations, and a
// text field the focused pointer press types into. Their calls are written in a package as
// {"node": <path>, "component": <type>, "operation": <name>, "argument": <text>} (see
// docs/scene-package.md, "Interface controls"); a call that names no operation the target has,
// or gives an argument of the wrong kind, is refused when the scene loads.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ref.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace vz {

class InputField;

// One operation of a scene component, called by a control.
struct UiCall {
    Ref<Component> target;
    std::string operation;
    std::optional<std::string> argument;  // a fixed text
    Ref<InputField> argumentFrom;         // or the text this field holds at the time of the call
    bool usesField = false;               // argumentFrom was written (it may have gone since)
};

template <>
struct FieldCodec<UiCall> {
    static void decode(UiCall& out, const Value& v, FieldContext& ctx);
    static void remap(UiCall& call, const RemapTable& t);
};

// Calls each operation in order, each failure one error line (an operation's own as
// "<Type>.<operation>: <what>", a gone target as "<where>: [<i>] <operation>: ..."), the
// rest still running. A call without an argument of its own passes text, when given.
void invokeCalls(Engine& engine, const std::vector<UiCall>& calls, std::string_view where,
                 const std::string* text = nullptr);

// The fields every control registers.
template <typename T>
TypeBuilder<T>& selectableFields(TypeBuilder<T>& t) {
    VZ_FIELDS(t, interactable, targetGraphic, normalColor, highlightedColor, pressedColor);
    return t;
}

class Button : public Selectable {
    VZ_COMPONENT(Button)
  public:
    std::vector<UiCall> onClick;

    void click() override;
};

// A one-line text field. Pressing it gives it the focus (a press anywhere else takes it away);
// while focused it takes the frame's typed text and keys: "backspace" removes the last
// character, "return" (or "kp_enter") submits. textComponent shows the text, with a caret
// while focused.
class InputField : public Selectable {
    VZ_COMPONENT(InputField)
  public:
    std::string text;
    Ref<Text> textComponent;
    int characterLimit = 0;        // in characters (code points); 0: none
    std::vector<UiCall> onSubmit;  // each gets the text unless it has an argument of its own

    bool isFocused() const { return focused_; }
    void setFocused(bool focused);
    // Appends what fits within characterLimit, whole characters only.
    void type(std::string_view typed);
    void backspace();
    void submit();

  protected:
    void onEnable() override { show(); }

  private:
    void show();

    bool focused_ = false;
};

}  // namespace vz
