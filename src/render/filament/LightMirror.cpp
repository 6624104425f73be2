/*
 * Keeps one Filament light entity for each drawable light of the scene. sync gathers the enabled
 * lights into found_, then show refuses a light with bad values or creates its entity if needed,
 * writes its current values and stamps its entry with frame_. Entries left without this frame's
 * stamp are destroyed afterwards. The engine and the scene must outlive this object, because its
 * destructor still works through both.
 */
#include "render/filament/LightMirror.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/engine.h"
#include "platform/light.h"
#include "platform/log.h"
#include "platform/parse.h"

namespace vz {

namespace {

using filament::math::float3;
using LightKind = filament::LightManager::Type;

constexpr float kDegrees = std::numbers::pi_v<float> / 180;

// Why a light cannot be drawn as it stands; empty when it can.
std::string fault(const Light& l) {
    // The finite test is needed beside the sign test, since NaN < 0 is false and would pass.
    if (!std::isfinite(l.intensity) || l.intensity < 0)
        return "intensity " + formatFloat(l.intensity) + " is not a finite number of 0 or more";
    if (!std::isfinite(l.color.r) || !std::isfinite(l.color.g) || !std::isfinite(l.color.b) ||
        std::min({l.color.r, l.color.g, l.color.b}) < 0)
        return "its colour has a negative or non-finite channel";
    // A range of 0 or less is accepted here; show replaces it with a far cut-off.
    if (!std::isfinite(l.range)) return "range is not finite";
    // Written as the negation of the valid case so that a NaN angle, for which each comparison is
    // false, is refused too. Equal angles, such as 30 and 30, are refused as well.
    if (l.type == LightType::Spot &&
        !(l.outerConeAngle > 0 && l.outerConeAngle <= 90 && l.innerConeAngle >= 0 &&
          l.innerConeAngle < l.outerConeAngle))
        return "its cone angles (inner " + formatFloat(l.innerConeAngle) + ", outer " +
               formatFloat(l.outerConeAngle) + ") are not 0 <= inner < outer <= 90 degrees";
    return {};
}

LightKind kindOf(LightType type) {
    switch (type) {
        case LightType::Point:
            return LightKind::POINT;
        case LightType::Spot:
            return LightKind::FOCUSED_SPOT;
        default:
            return LightKind::DIRECTIONAL;
    }
}

// Filament lights shine along their direction; a glTF light along its object's -Z.
float3 aimOf(const Object& o) {
    const Vec3 back = o.rotation() * Vec3{0, 0, -1};
    return {back.x, back.y, back.z};
}

}  // namespace

LightMirror::~LightMirror() {
    for (auto& [key, entry] : entries_) destroy(entry);
}

void LightMirror::sync(const Engine& engine, Log& log) {
    ++frame_;
    shown_ = 0;
    found_.clear();
    // Lives as long as the thread, so its memory is reused from frame to frame.
    thread_local std::vector<Object*> stack;
    engine.walkActive(stack, [&](Object& o) {
        for (const auto& component : o.components())
            if (auto* light = dynamic_cast<Light*>(component.get()); light && light->enabled())
                found_.push_back(light);
        return false;
    });
    for (Light* light : found_) show(*light, log);
    // Runs after the show loop, which has stamped the lights still in use; what keeps an older
    // stamp was disabled, deactivated or refused.
    std::erase_if(entries_, [this](auto& item) {
        if (item.second.frame == frame_ && item.second.light) return false;
        destroy(item.second);
        return true;
    });
    // Forgetting a light that was not found this frame means that it is checked again, and logged
    // again if still bad, when it comes back.
    std::erase_if(refused_, [this](const Light* l) {
        return std::none_of(found_.begin(), found_.end(), [l](const Light* f) { return f == l; });
    });
}

void LightMirror::show(const Light& light, Log& log) {
    // While a refused light keeps being found, its values are not looked at again.
    if (refused_.contains(&light)) return;
    if (const std::string why = fault(light); !why.empty()) {
        refused_.insert(&light);
        // The light may have been drawn in earlier frames, before its values went bad.
        if (auto it = entries_.find(&light); it != entries_.end()) {
            destroy(it->second);
            entries_.erase(it);
        }
        return log.error("renderer: light \"" + light.object().path() + "\": " + why +
                         "; not drawn");
    }
    auto it = entries_.find(&light);
    if (it != entries_.end() && (!it->second.light || it->second.light.get() != &light)) {
        destroy(it->second);  // a dead light's address, reused
        entries_.erase(it);
        it = entries_.end();
    }
    const LightKind kind = kindOf(light.type);
    if (it == entries_.end()) {
        Entry entry{Ref<Light>(const_cast<Light*>(&light)), utils::EntityManager::get().create()};
        // Point lights are built without shadows, whatever the component asks for.
        filament::LightManager::Builder(kind)
            .castShadows(light.castShadows && light.type != LightType::Point)
            .build(engine_, entry.entity);
        scene_.addEntity(entry.entity);
        it = entries_.emplace(&light, entry).first;
    }
    Entry& entry = it->second;
    // This stamp is what carries the entry through the clean-up in sync.
    entry.frame = frame_;
    auto& lights = engine_.getLightManager();
    // Looked up afresh each time, because an instance is only an index that can change when other
    // lights are destroyed.
    const auto instance = lights.getInstance(entry.entity);
    const Object& o = light.object();
    const Vec3 p = o.position();
    lights.setPosition(instance, {p.x, p.y, p.z});
    lights.setDirection(instance, aimOf(o));
    lights.setColor(instance, {light.color.r, light.color.g, light.color.b});
    const float units = light.intensity * kUnitsPerLux;
    // Filament's setIntensity takes lux for a directional light but lumens for the others, so
    // candela need their own call. An intensity of 2600 arrives as 2.6 in either case.
    if (kind == LightKind::DIRECTIONAL)
        lights.setIntensity(instance, units);
    else
        lights.setIntensityCandela(instance, units);
    // glTF's range 0 (absent) is no cut-off; the engine needs one, far beyond a showroom.
    lights.setFalloff(instance, light.range > 0 ? light.range : 1000.0f);
    // Filament wants the cone's half angles in radians: 45 degrees becomes about 0.785.
    if (kind == LightKind::FOCUSED_SPOT)
        lights.setSpotLightCone(instance, light.innerConeAngle * kDegrees,
                                light.outerConeAngle * kDegrees);
    ++shown_;
}

// The entity leaves the scene first, then loses its light component, and last its id is given
// back.
void LightMirror::destroy(const Entry& entry) {
    scene_.remove(entry.entity);
    engine_.destroy(entry.entity);
    utils::EntityManager::get().destroy(entry.entity);
}

}  // namespace vz
