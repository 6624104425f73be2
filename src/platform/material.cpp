/*
 * Stores named values in one map and reads them back by kind: the typed getters go through get<T>,
 * which relies on find, and fall back to a default instead of failing.
 */
#include "platform/material.h"

namespace vz {

void Material::set(std::string_view property, Property value) {
    // The lookup takes the string_view as it is; a std::string is built only for a new name.
    if (auto it = properties_.find(property); it != properties_.end())
        it->second = std::move(value);
    else
        properties_.emplace(std::string(property), std::move(value));
}

const Material::Property* Material::find(std::string_view property) const {
    auto it = properties_.find(property);
    return it == properties_.end() ? nullptr : &it->second;
}

Color Material::getColor(std::string_view property) const {
    const Color* c = get<Color>(property);
    return c ? *c : Color::clear();
}

float Material::getFloat(std::string_view property) const {
    const float* f = get<float>(property);
    return f ? *f : 0.0f;
}

std::shared_ptr<Texture> Material::getTexture(std::string_view property) const {
    const auto* t = get<std::shared_ptr<Texture>>(property);
    return t ? *t : nullptr;
}

}  // namespace vz
