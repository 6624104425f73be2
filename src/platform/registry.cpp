/*
 * Looks up component types by name and decodes typed values into their fields. Registry::find
 * leads to a TypeInfo, whose field binding runs a FieldCodec on the component's member. The codecs
 * here check a value through the detail helpers, which throw FieldError, and assign the output
 * last, so a rejected value leaves the field as it was.
 */
#include "platform/registry.h"

namespace vz {

const FieldBinding* TypeInfo::field(std::string_view n) const {
    auto it = fields.find(n);
    return it == fields.end() ? nullptr : &it->second;
}

const OperationBinding* TypeInfo::operation(std::string_view n) const {
    auto it = operations.find(n);
    return it == operations.end() ? nullptr : &it->second;
}

// The first call constructs it, once even with concurrent callers; add and find take no lock.
Registry& Registry::instance() {
    static Registry registry;
    return registry;
}

// The map owns each TypeInfo through a unique_ptr and drops none, so the result stays valid as
// more types join.
const TypeInfo* Registry::find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

std::vector<std::string> Registry::names() const {
    std::vector<std::string> out;
    for (auto& [name, _] : types_) out.push_back(name);
    return out;
}

namespace detail {

double numberOf(const Value& v) {
    if (!v.asNumber()) throw FieldError(std::string("expected a number, got ") + v.typeName());
    return *v.asNumber();
}

const std::string& textOf(const Value& v) {
    if (!v.asString()) throw FieldError(std::string("expected a text, got ") + v.typeName());
    return *v.asString();
}

const Value::Array& arrayOf(const Value& v) {
    if (!v.asArray()) throw FieldError(std::string("expected an array, got ") + v.typeName());
    return *v.asArray();
}

// Both bounds are inclusive: with 3 and 4, two numbers fail as "expected 3 to 4 numbers, got 2".
std::vector<float> floatsOf(const Value& v, size_t minCount, size_t maxCount) {
    const auto& a = arrayOf(v);
    if (a.size() < minCount || a.size() > maxCount)
        throw FieldError("expected " + std::to_string(minCount) +
                         (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) +
                         " numbers, got " + std::to_string(a.size()));
    std::vector<float> out;
    for (auto& e : a) out.push_back(static_cast<float>(numberOf(e)));
    return out;
}

Component* componentOn(Object& node, const Value& reference,
                       const std::function<bool(Component&)>& fits) {
    const Value* typeName = reference.member("component");
    for (auto& c : node.components()) {
        if (!fits(*c)) continue;
        // The name must equal the component's own registered name, so naming a base type does not
        // match a derived one. A "component" that is not a text is ignored.
        if (typeName && typeName->asString() && c->typeInfo().name != *typeName->asString())
            continue;
        return c.get();
    }
    throw FieldError("node \"" + node.path() + "\" has no component of the field's type");
}

}  // namespace detail

void FieldCodec<Vec2>::decode(Vec2& out, const Value& v, FieldContext&) {
    auto f = detail::floatsOf(v, 2, 2);
    out = {f[0], f[1]};
}

void FieldCodec<Vec3>::decode(Vec3& out, const Value& v, FieldContext&) {
    auto f = detail::floatsOf(v, 3, 3);
    out = {f[0], f[1], f[2]};
}

void FieldCodec<Quat>::decode(Quat& out, const Value& v, FieldContext&) {
    auto f = detail::floatsOf(v, 4, 4);
    // The four numbers need not have unit length: 0, 0, 0, 2 is stored as 0, 0, 0, 1.
    out = Quat{f[0], f[1], f[2], f[3]}.normalized();
}

void FieldCodec<Color>::decode(Color& out, const Value& v, FieldContext&) {
    auto f = detail::floatsOf(v, 3, 4);
    out = {f[0], f[1], f[2], f.size() == 4 ? f[3] : 1.0f};
}

void FieldCodec<Curve>::decode(Curve& out, const Value& v, FieldContext&) {
    const Value* keys = v.member("curve");
    if (!keys) throw FieldError("expected {\"curve\": [[time, value, in, out], ...]}");
    std::vector<Keyframe> frames;
    for (auto& k : detail::arrayOf(*keys)) {
        auto f = detail::floatsOf(k, 2, 4);
        // A key may stop early: [1, 5] gets 0 for in and out, [1, 5, 2] gets in 2 and out 0.
        frames.push_back({f[0], f[1], f.size() > 2 ? f[2] : 0, f.size() > 3 ? f[3] : 0});
    }
    out = Curve(std::move(frames));
}

}  // namespace vz
