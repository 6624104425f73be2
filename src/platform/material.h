#pragma once
// Materials: shared assets holding named properties (colours, floats, textures). Renderers
// reference them; the renderer maps the property names to its shading model.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "platform/math.h"
#include "platform/ref.h"
#include "platform/registry.h"
#include "platform/texture.h"

namespace vz {

class Material : public Lifetime {
  public:
    using Property = std::variant<Color, float, std::shared_ptr<Texture>>;
    using Properties = std::map<std::string, Property, std::less<>>;

    Material() = default;
    explicit Material(std::string name) : name(std::move(name)) {}

    std::string name;

    // Setting a property replaces any value of that name, whatever its kind.
    void setColor(std::string_view property, Color value) { set(property, value); }
    void setFloat(std::string_view property, float value) { set(property, value); }
    void setTexture(std::string_view property, std::shared_ptr<Texture> value) {
        set(property, std::move(value));
    }
    void set(std::string_view property, Property value);

    // The property's value; when it is absent or of another kind: clear colour, 0, no texture.
    Color getColor(std::string_view property) const;
    float getFloat(std::string_view property) const;
    std::shared_ptr<Texture> getTexture(std::string_view property) const;
    bool hasProperty(std::string_view property) const { return find(property) != nullptr; }
    const Property* find(std::string_view property) const;
    const Properties& properties() const { return properties_; }

    // Takes every property of other; properties other lacks are dropped. The name stays.
    void copyPropertiesFrom(const Material& other) { properties_ = other.properties_; }

  private:
    template <typename T>
    const T* get(std::string_view property) const {
        const Property* p = find(property);
        return p ? std::get_if<T>(p) : nullptr;
    }

    Properties properties_;
};

// {"material": <name or index>}
template <>
struct FieldCodec<Ref<Material>> {
    static void decode(Ref<Material>& out, const Value& v, FieldContext& ctx) {
        AssetFieldCodec<Material>::decode(out, v, ctx, "material");
    }
};

}  // namespace vz
