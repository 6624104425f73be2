// The extensions the viewer draws. KHR_lights_punctual: the document's lights, and the light a
// node carries; a light that cannot be drawn (no or an unknown type, a negative intensity or
// range, cone angles out of order) is reported at its place and left out, and the rest of the
// file reads on. KHR_materials_clearcoat: a material's clear coat strength and roughness.
#include <algorithm>
#include <numbers>

#include "platform/loader/gltf_json_readers.h"

namespace vz::gltf::json {

namespace {

using Type = PunctualLight::Type;

void readSpot(JsonWalker& w, od::value& v, PunctualLight& l) {
    w.members(v, [&](std::string_view k, od::value& f) {
        if (k == "innerConeAngle")
            w.real(f, l.innerConeAngle);
        else if (k == "outerConeAngle")
            w.real(f, l.outerConeAngle);
    });
}

// Values the extension rules out; the light is then not made.
void checkLight(JsonWalker& w, PunctualLight& l) {
    if (l.intensity < 0) w.problemAt("intensity", "must not be negative"), l.type = Type::Invalid;
    if (l.range < 0) w.problemAt("range", "must not be negative"), l.type = Type::Invalid;
    if (std::min({l.color[0], l.color[1], l.color[2]}) < 0)
        w.problemAt("color", "must not be negative"), l.type = Type::Invalid;
    constexpr float kRightAngle = std::numbers::pi_v<float> / 2;
    if (l.type == Type::Spot && !(l.innerConeAngle >= 0 && l.innerConeAngle < l.outerConeAngle &&
                                  l.outerConeAngle <= kRightAngle)) {
        w.problemAt("spot",
                    "cone angles must satisfy 0 <= innerConeAngle < outerConeAngle <= pi/2");
        l.type = Type::Invalid;
    }
}

void readLight(JsonWalker& w, od::value& v, PunctualLight& l) {
    bool hasType = false;
    const bool isObject = w.members(v, [&](std::string_view k, od::value& f) {
        if (k == "name") {
            w.text(f, l.name);
        } else if (k == "type") {
            hasType = true;
            w.named(
                f, l.type,
                {{"directional", Type::Directional}, {"point", Type::Point}, {"spot", Type::Spot}});
        } else if (k == "color") {
            w.reals(f, l.color.data(), 3);
        } else if (k == "intensity") {
            w.real(f, l.intensity);
        } else if (k == "range") {
            w.real(f, l.range);
        } else if (k == "spot") {
            readSpot(w, f, l);
        }
    });
    require(w, isObject, hasType, "type");
    if (isObject) checkLight(w, l);
}

}  // namespace

void readRootExtensions(JsonWalker& w, od::value& v, Document& doc) {
    w.members(v, [&](std::string_view k, od::value& f) {
        if (k != kLightsExtension) return;
        w.members(f, [&](std::string_view key, od::value& lights) {
            if (key == "lights") list(w, lights, doc.lights, readLight);
        });
    });
}

void readNodeExtensions(JsonWalker& w, od::value& v, Node& n) {
    w.members(v, [&](std::string_view k, od::value& f) {
        if (k != kLightsExtension) return;
        w.members(f, [&](std::string_view key, od::value& light) {
            if (key == "light") w.index(light, n.light);
        });
    });
}

void readMaterialExtensions(JsonWalker& w, od::value& v, Material& m) {
    w.members(v, [&](std::string_view k, od::value& f) {
        if (k != kClearcoatExtension) return;
        m.clearcoat = true;
        w.members(f, [&](std::string_view key, od::value& value) {
            if (key == "clearcoatFactor")
                w.real(value, m.clearcoatFactor);
            else if (key == "clearcoatRoughnessFactor")
                w.real(value, m.clearcoatRoughnessFactor);
        });
    });
}

}  // namespace vz::gltf::json
