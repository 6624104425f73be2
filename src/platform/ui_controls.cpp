/*
 * Loads the calls written for a control, runs them on a click or submit, and keeps the looks and
 * text of the controls. Decoding binds each call to a component that has the named operation, so
 * most mistakes surface at load; running a call only has to cope with targets and fields destroyed
 * since. Pointer events change counters, and the tint is worked out again from them after each
 * change. Text is edited by whole UTF-8 characters, and each edit refreshes the shown copy.
 */
#include "platform/ui_controls.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/suggest.h"

namespace vz {

VZ_REGISTER(Button, "Button", selectableFields(t); VZ_FIELDS(t, onClick))
VZ_REGISTER(InputField, "InputField", selectableFields(t);
            VZ_FIELDS(t, text, textComponent, characterLimit, onSubmit))

namespace {

// In UTF-8 each byte after a character's first has the top bits 10, which the mask 0xC0 isolates.
bool continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Counts the bytes that start a character: "é" is two bytes but counts as 1.
size_t characters(std::string_view s) {
    return size_t(std::count_if(s.begin(), s.end(), [](char c) { return !continuation(c); }));
}

// The component on node that has the operation: the one "component" names, or the first.
Component& callTarget(Object& node, const Value& v, const std::string& operation) {
    // Without a component name, the first component having the operation wins, so component order
    // matters. With a name, others are skipped, and the search goes on past a match that lacks the
    // operation. The names gathered on the way feed the suggestion in the error.
    const Value* type = v.member("component");
    if (type && !type->isString())
        throw FieldError(std::string("component: expected a text, got ") + type->typeName());
    const std::string* typeName = type ? type->asString() : nullptr;
    std::vector<std::string> operations;
    bool typeFound = false;
    for (auto& c : node.components()) {
        const TypeInfo& info = c->typeInfo();
        if (typeName && info.name != *typeName) continue;
        typeFound = true;
        if (info.operation(operation)) return *c;
        for (const auto& entry : info.operations) operations.push_back(entry.first);
    }
    const std::string quoted = "\"" + operation + "\"" + didYouMean(operation, operations);
    if (!typeName)
        throw FieldError("no component of \"" + node.path() + "\" has an operation " + quoted);
    // A missing component and a component lacking the operation get different messages.
    if (!typeFound) throw FieldError("node \"" + node.path() + "\" has no " + *typeName);
    throw FieldError(*typeName + " has no operation " + quoted);
}

}  // namespace

// The result is built in a local call and moved to out at the end, so a throw leaves out as it
// was.
void FieldCodec<UiCall>::decode(UiCall& out, const Value& v, FieldContext& ctx) {
    if (!v.isObject()) throw FieldError(std::string("expected a call object, got ") + v.typeName());
    // Unknown keys are refused, so a misspelt "argument" cannot pass unnoticed as a call without
    // one.
    for (const auto& [key, value] : *v.asObject())
        if (key != "node" && key != "component" && key != "operation" && key != "argument" &&
            key != "argumentFrom")
            throw FieldError("unknown call key \"" + key + "\"");
    const Value* operation = v.member("operation");
    if (!operation || !operation->isString()) throw FieldError("a call needs an operation text");
    UiCall call;
    call.operation = *operation->asString();
    Object* node = ctx.resolveNode(v);
    if (!node) {
        out = std::move(call);  // unresolved, already reported: its click writes an error line
        return;
    }
    Component& target = callTarget(*node, v, call.operation);
    // An operation with no entry in takesText counts as taking a text; only an entry of false
    // forbids an argument.
    const bool takesText = target.typeInfo().takesText.count(call.operation) == 0 ||
                           target.typeInfo().takesText.at(call.operation);
    const Value* argument = v.member("argument");
    const Value* from = v.member("argumentFrom");
    if (argument && from) throw FieldError("a call takes argument or argumentFrom, not both");
    if ((argument || from) && !takesText)
        throw FieldError(target.typeInfo().name + "." + call.operation + " takes no argument");
    if (argument) {
        if (!argument->isString())
            throw FieldError(std::string("argument: expected a text, got ") + argument->typeName());
        call.argument = *argument->asString();
    }
    if (from) {
        // Set apart from the reference, so that a field destroyed later is told from one never
        // written.
        call.usesField = true;
        try {
            FieldCodec<Ref<InputField>>::decode(call.argumentFrom, *from, ctx);
        } catch (const FieldError& e) {
            throw FieldError(std::string("argumentFrom: ") + e.what());
        }
    }
    call.target = &target;
    out = std::move(call);
}

// Only the two references need remapping; the rest of a call is plain data.
void FieldCodec<UiCall>::remap(UiCall& call, const RemapTable& t) {
    FieldCodec<Ref<Component>>::remap(call.target, t);
    FieldCodec<Ref<InputField>>::remap(call.argumentFrom, t);
}

void invokeCalls(Engine& engine, const std::vector<UiCall>& calls, std::string_view where,
                 const std::string* text) {
    // A call may destroy controls or change their lists: work on a copy.
    const std::vector<UiCall> current = calls;
    for (size_t i = 0; i < current.size(); ++i) {
        const UiCall& call = current[i];
        // Looked up just before each call, because an earlier call in the list may have destroyed
        // this target.
        Component* target = call.target.get();
        const std::string label =
            std::string(where) + ": [" + std::to_string(i) + "] " + call.operation;
        if (!target) {
            engine.log().error(label + ": its target is missing or destroyed");
            continue;
        }
        // The argument is chosen in order: the fixed text, then the named field's current text,
        // then the caller's text. Decoding refuses the first two together. For a button, which
        // passes no text, it may stay unset.
        std::optional<std::string> argument = call.argument;
        if (call.usesField) {
            if (!call.argumentFrom) {
                engine.log().error(label + ": its text field is missing or destroyed");
                continue;
            }
            argument = call.argumentFrom->text;
        }
        if (!argument && text) argument = *text;
        // The dereference relies on decoding having found this operation on the target.
        const OperationBinding& op = *target->typeInfo().operation(call.operation);
        engine.guard(target->typeInfo().name + "." + call.operation,
                     [&] { op(*target, argument); });
    }
}

// ---- Selectable ----

Selectable::Selectable(const Selectable& other)
    : Component(other),
      interactable(other.interactable),
      targetGraphic(other.targetGraphic),
      normalColor(other.normalColor),
      highlightedColor(other.highlightedColor),
      pressedColor(other.pressedColor) {}

void Selectable::onPointerEnter() {
    // A count, not a flag: with two pointers over the control, one leaving takes it from 2 to 1
    // and it stays highlighted.
    ++hovers_;
    showLook();
}

void Selectable::onPointerExit() {
    // Clamped at zero, so an exit without a counted enter cannot cancel out the next enter.
    hovers_ = std::max(0, hovers_ - 1);
    showLook();
}

void Selectable::pointerDown() {
    ++presses_;
    showLook();
}

void Selectable::pointerUp() {
    presses_ = std::max(0, presses_ - 1);
    showLook();
}

void Selectable::showLook() {
    Image* g = targetGraphic.get();
    if (!g) return;
    // Pressed outranks hovered, so a control keeps its pressed colour when the pointer slides off
    // while held.
    g->color = isPressed() ? pressedColor : isHovered() ? highlightedColor : normalColor;
}

// ---- Button ----

void Button::click() {
    invokeCalls(engine(), onClick, "Button.onClick");
}

// ---- InputField ----

void InputField::setFocused(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    show();
}

void InputField::type(std::string_view typed) {
    const size_t held = characters(text);
    // Room is counted in characters. Without a limit it is the byte count of the typed text, which
    // is never less than its characters, so everything fits. With limit 5 and "abc" held, room is
    // 2.
    size_t room = characterLimit <= 0             ? typed.size()
                  : size_t(characterLimit) > held ? size_t(characterLimit) - held
                                                  : 0;
    size_t end = 0;
    // Each round takes one character: its first byte, then its continuation bytes. With room 2,
    // "éxy" gives "éx", which is three bytes.
    for (; end < typed.size() && room > 0; --room) do
            ++end;
        while (end < typed.size() && continuation(typed[end]));
    text.append(typed.substr(0, end));
    show();
}

// Continuation bytes go first, then the byte that starts the character, so no partial character is
// left behind.
void InputField::backspace() {
    while (!text.empty() && continuation(text.back())) text.pop_back();
    if (!text.empty()) text.pop_back();
    show();
}

void InputField::submit() {
    invokeCalls(engine(), onSubmit, "InputField.onSubmit", &text);
}

void InputField::show() {
    // The caret is added only to the shown copy; text itself never holds it, so it is not
    // submitted.
    if (Text* shown = textComponent.get()) shown->text = focused_ ? text + "|" : text;
}

}  // namespace vz
