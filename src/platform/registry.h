#pragma once
// The registry of component types: each type's fields are settable by name from typed values,
// and its host operations are callable by name with one text or none.
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/curve.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/value.h"

namespace vz {

// A value that does not fit the field it is bound to.
class FieldError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Resolves references written in field values ({"node": ...} and the like).
class FieldContext {
  public:
    virtual ~FieldContext() = default;
    // The node a reference names; nullptr (and a reported problem) when it does not resolve.
    virtual Object* resolveNode(const Value& reference) = 0;
    // A shared asset named by {"<kind>": <name or index>} (kind: "material", "texture",
    // "sprite", "clip", ...); nullptr (and a reported problem) when it does not resolve.
    virtual Lifetime* resolveAsset(std::string_view kind, const Value& reference) {
        return nullptr;
    }
};

// Field codec for a reference to a shared asset type T (deriving from Lifetime), written as
// {"<kind>": <name or index>}; an asset's header specialises FieldCodec<Ref<T>> with it.
template <typename T>
struct AssetFieldCodec {
    static void decode(Ref<T>& out, const Value& v, FieldContext& ctx, std::string_view kind) {
        out = v.isNull() ? nullptr : dynamic_cast<T*>(ctx.resolveAsset(kind, v));
    }
};

// Maps objects of a template to their copies, for references inside an instantiated subtree.
using RemapTable = std::unordered_map<const Lifetime*, Lifetime*>;

// Names of an enumeration's values, in order of their numbers; specialise per enum.
template <typename E>
struct EnumNames;

template <typename M, typename = void>
struct FieldCodec;

namespace detail {
double numberOf(const Value& v);
const std::string& textOf(const Value& v);
const Value::Array& arrayOf(const Value& v);
std::vector<float> floatsOf(const Value& v, size_t minCount, size_t maxCount);
Component* componentOn(Object& node, const Value& reference,
                       const std::function<bool(Component&)>& fits);
}  // namespace detail

template <>
struct FieldCodec<bool> {
    static void decode(bool& out, const Value& v, FieldContext&) {
        if (!v.asBool()) throw FieldError(std::string("expected a boolean, got ") + v.typeName());
        out = *v.asBool();
    }
};

template <typename M>
struct FieldCodec<M, std::enable_if_t<std::is_arithmetic_v<M> && !std::is_same_v<M, bool>>> {
    static void decode(M& out, const Value& v, FieldContext&) {
        double n = detail::numberOf(v);
        if constexpr (std::is_integral_v<M>) {
            // Range first: converting NaN or an out-of-range number to an integer is undefined.
            const double limit = std::ldexp(1.0, std::numeric_limits<M>::digits);
            const double low = std::is_signed_v<M> ? -limit : 0.0;
            if (!(n >= low && n < limit) || n != std::trunc(n))
                throw FieldError("expected an integer in range");
        }
        out = static_cast<M>(n);
    }
};

template <>
struct FieldCodec<std::string> {
    static void decode(std::string& out, const Value& v, FieldContext&) { out = detail::textOf(v); }
};

template <>
struct FieldCodec<Vec2> {
    static void decode(Vec2& out, const Value& v, FieldContext&);
};
template <>
struct FieldCodec<Vec3> {
    static void decode(Vec3& out, const Value& v, FieldContext&);
};
template <>
struct FieldCodec<Quat> {
    static void decode(Quat& out, const Value& v, FieldContext&);
};
template <>
struct FieldCodec<Color> {
    static void decode(Color& out, const Value& v, FieldContext&);
};
template <>
struct FieldCodec<Curve> {
    static void decode(Curve& out, const Value& v, FieldContext&);
};

// Enumerations: the value's name as text, or its number.
template <typename E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void decode(E& out, const Value& v, FieldContext&) {
        const auto& names = EnumNames<E>::names;
        if (auto* s = v.asString()) {
            for (size_t i = 0; i < names.size(); ++i)
                if (*s == names[i]) {
                    out = static_cast<E>(i);
                    return;
                }
            throw FieldError("unknown value \"" + *s + "\"");
        }
        double n = detail::numberOf(v);
        if (!(n >= 0 && n < double(names.size())) || n != std::trunc(n))
            throw FieldError("enumeration value out of range");
        out = static_cast<E>(int(n));
    }
};

template <>
struct FieldCodec<Ref<Object>> {
    static void decode(Ref<Object>& out, const Value& v, FieldContext& ctx) {
        out = v.isNull() ? nullptr : ctx.resolveNode(v);
    }
    static void remap(Ref<Object>& r, const RemapTable& t) {
        if (auto it = t.find(r.get()); it != t.end()) r = static_cast<Object*>(it->second);
    }
};

// A component reference: the node, then the first component of the field's type on it
// (or the one "component" names).
template <typename T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void decode(Ref<T>& out, const Value& v, FieldContext& ctx) {
        out = nullptr;
        if (v.isNull()) return;
        Object* node = ctx.resolveNode(v);
        if (!node) return;
        Component* c = detail::componentOn(
            *node, v, [](Component& c) { return dynamic_cast<T*>(&c) != nullptr; });
        out = dynamic_cast<T*>(c);
    }
    static void remap(Ref<T>& r, const RemapTable& t) {
        if (auto it = t.find(r.get()); it != t.end()) r = dynamic_cast<T*>(it->second);
    }
};

template <typename E>
struct FieldCodec<std::vector<E>> {
    static void decode(std::vector<E>& out, const Value& v, FieldContext& ctx) {
        const auto& a = detail::arrayOf(v);
        std::vector<E> items(a.size());
        for (size_t i = 0; i < a.size(); ++i) {
            try {
                FieldCodec<E>::decode(items[i], a[i], ctx);
            } catch (const FieldError& e) {
                throw FieldError("[" + std::to_string(i) + "]: " + e.what());
            }
        }
        out = std::move(items);
    }
    static void remap(std::vector<E>& items, const RemapTable& t) {
        if constexpr (requires(E & e) { FieldCodec<E>::remap(e, t); })
            for (auto& e : items) FieldCodec<E>::remap(e, t);
    }
};

template <typename M>
struct IsRef : std::false_type {};
template <typename T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <typename M>
struct IsList : std::false_type {};
template <typename E>
struct IsList<std::vector<E>> : std::true_type {
    using Item = E;
};

// How a field's value is written, in words, for listings ("number", "list of node", ...).
template <typename M>
std::string fieldKind() {
    if constexpr (std::is_same_v<M, bool>) {
        return "boolean";
    } else if constexpr (std::is_enum_v<M>) {
        std::string names;
        for (const auto& name : EnumNames<M>::names)
            names += (names.empty() ? "" : "|") + std::string(name);
        return "one of " + names;
    } else if constexpr (std::is_integral_v<M>) {
        return "integer";
    } else if constexpr (std::is_floating_point_v<M>) {
        return "number";
    } else if constexpr (std::is_same_v<M, std::string>) {
        return "text";
    } else if constexpr (std::is_same_v<M, Vec2> || std::is_same_v<M, Vec3>) {
        return std::to_string(sizeof(M) / sizeof(float)) + " numbers";
    } else if constexpr (std::is_same_v<M, Quat>) {
        return "rotation";
    } else if constexpr (std::is_same_v<M, Color>) {
        return "colour";
    } else if constexpr (std::is_same_v<M, Curve>) {
        return "curve";
    } else if constexpr (std::is_same_v<M, Ref<Object>>) {
        return "node";
    } else if constexpr (IsRef<M>::value) {
        using T = typename IsRef<M>::Target;
        if constexpr (std::is_base_of_v<Component, T>)
            return "component " + T::staticType().name;
        else
            return "asset";
    } else if constexpr (IsList<M>::value) {
        return "list of " + fieldKind<typename IsList<M>::Item>();
    } else {
        return "value";
    }
}

struct FieldBinding {
    std::function<void(Component&, const Value&, FieldContext&)> set;
    std::function<void(Component&, const RemapTable&)> remap;  // empty for plain values
    std::string (*kind)() = nullptr;                           // for listings
};

using OperationBinding = std::function<void(Component&, const std::optional<std::string>&)>;

struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::map<std::string, FieldBinding, std::less<>> fields;
    std::map<std::string, OperationBinding, std::less<>> operations;
    // The operations registered through TypeBuilder: whether each takes a text.
    std::map<std::string, bool, std::less<>> takesText;
    // Whether the type overrides update and afterUpdate: the frame's passes skip the many
    // components that do neither without touching them.
    bool updates = true;
    bool afterUpdates = true;

    const FieldBinding* field(std::string_view n) const;
    const OperationBinding* operation(std::string_view n) const;
};

template <typename T>
class TypeBuilder {
  public:
    using Type = T;

    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <typename Owner, typename M>
    TypeBuilder& field(std::string name, M Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>);
        FieldBinding b;
        b.kind = &fieldKind<M>;
        b.set = [member](Component& c, const Value& v, FieldContext& ctx) {
            FieldCodec<M>::decode(static_cast<T&>(c).*member, v, ctx);
        };
        if constexpr (requires(M & m, const RemapTable& t) { FieldCodec<M>::remap(m, t); }) {
            b.remap = [member](Component& c, const RemapTable& t) {
                FieldCodec<M>::remap(static_cast<T&>(c).*member, t);
            };
        }
        info_.fields[std::move(name)] = std::move(b);
        return *this;
    }

    // A host operation taking one text.
    template <typename Owner, typename Arg>
    TypeBuilder& op(std::string name, void (Owner::*fn)(Arg)) {
        static_assert(std::is_convertible_v<const std::string&, Arg>);
        info_.takesText[name] = true;
        info_.operations[std::move(name)] = [fn](Component& c,
                                                 const std::optional<std::string>& text) {
            (static_cast<T&>(c).*fn)(text.value_or(std::string()));
        };
        return *this;
    }
    // A host operation taking none; a text sent along is ignored.
    template <typename Owner>
    TypeBuilder& op(std::string name, void (Owner::*fn)()) {
        info_.takesText[name] = false;
        info_.operations[std::move(name)] = [fn](Component& c, const std::optional<std::string>&) {
            (static_cast<T&>(c).*fn)();
        };
        return *this;
    }

  private:
    TypeInfo& info_;
};

class Registry {
  public:
    static Registry& instance();

    template <typename T>
    TypeInfo& add(std::string name, const std::function<void(TypeBuilder<T>&)>& describe) {
        // Replacing a type would leave the first one's staticType() dangling.
        if (types_.count(name))
            throw std::logic_error("component type \"" + name + "\" is registered twice");
        auto info = std::make_unique<TypeInfo>();
        info->name = std::move(name);
        info->create = [] { return std::make_unique<T>(); };
        info->updates = T::vzOverridesUpdate();
        info->afterUpdates = T::vzOverridesAfterUpdate();
        TypeBuilder<T> builder(*info);
        describe(builder);
        TypeInfo& ref = *info;
        types_[ref.name] = std::move(info);
        return ref;
    }
    const TypeInfo* find(std::string_view name) const;
    std::vector<std::string> names() const;

  private:
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types_;
};

// Registers each of the types (see VZ_REGISTER); a type registered before is left as it is.
template <typename... Types>
void registerTypes() {
    (Types::staticType(), ...);
}

// Inside a component class: its type information and copy.
#define VZ_COMPONENT(Type)                                                                 \
  public:                                                                                  \
    static const ::vz::TypeInfo& staticType();                                             \
    const ::vz::TypeInfo& typeInfo() const override {                                      \
        return staticType();                                                               \
    }                                                                                      \
    std::unique_ptr<::vz::Component> clone() const override {                              \
        return std::make_unique<Type>(*this);                                              \
    }                                                                                      \
    /* A pointer to an inherited member names the class that                               \
       declares it. */                                                                     \
    static constexpr bool vzOverridesUpdate() {                                            \
        return !std::is_same_v<decltype(&Type::update), void (::vz::Component::*)()>;      \
    }                                                                                      \
    static constexpr bool vzOverridesAfterUpdate() {                                       \
        return !std::is_same_v<decltype(&Type::afterUpdate), void (::vz::Component::*)()>; \
    }                                                                                      \
                                                                                           \
  private:

// In the component's .cpp, inside the type's namespace: describes the type under its
// scene-facing name. The statements after the name describe it through a TypeBuilder<Type>&
// named t. The type joins the registry the first time staticType() is called: its subsystem's
// registration function calls it, so nothing depends on static initialisation order.
#define VZ_REGISTER(Type, Name, ...)                                              \
    const ::vz::TypeInfo& Type::staticType() {                                    \
        static const ::vz::TypeInfo& info = ::vz::Registry::instance().add<Type>( \
            Name, [](::vz::TypeBuilder<Type>& t) { __VA_ARGS__; });               \
        return info;                                                              \
    }

// Fields and operations whose scene-facing name is the member's own:
// VZ_FIELDS(t, carDoors, DoorCloseTime) binds "carDoors" to &Type::carDoors and so on.
#define VZ_FIELDS(t, ...) VZ_FOR_EACH(VZ_BIND_FIELD, t, __VA_ARGS__)
#define VZ_OPS(t, ...) VZ_FOR_EACH(VZ_BIND_OP, t, __VA_ARGS__)

#define VZ_BIND_FIELD(t, member) \
    t.field(#member, &std::remove_reference_t<decltype(t)>::Type::member);
#define VZ_BIND_OP(t, member) t.op(#member, &std::remove_reference_t<decltype(t)>::Type::member);

// VZ_FOR_EACH(m, t, a, b, ...) expands to m(t, a) m(t, b) ...: up to 256 items.
#define VZ_FOR_EACH(macro, t, ...) __VA_OPT__(VZ_EXPAND(VZ_FOR_EACH_STEP(macro, t, __VA_ARGS__)))
#define VZ_FOR_EACH_STEP(macro, t, first, ...) \
    macro(t, first) __VA_OPT__(VZ_FOR_EACH_AGAIN VZ_PARENS(macro, t, __VA_ARGS__))
#define VZ_FOR_EACH_AGAIN() VZ_FOR_EACH_STEP
#define VZ_PARENS ()
#define VZ_EXPAND(...) VZ_EXPAND3(VZ_EXPAND3(VZ_EXPAND3(VZ_EXPAND3(__VA_ARGS__))))
#define VZ_EXPAND3(...) VZ_EXPAND2(VZ_EXPAND2(VZ_EXPAND2(VZ_EXPAND2(__VA_ARGS__))))
#define VZ_EXPAND2(...) VZ_EXPAND1(VZ_EXPAND1(VZ_EXPAND1(VZ_EXPAND1(__VA_ARGS__))))
#define VZ_EXPAND1(...) __VA_ARGS__

}  // namespace vz
