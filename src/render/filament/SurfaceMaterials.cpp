/*
 * Turns the named properties of platform materials into parameters of Filament material instances.
 * A material is first read into a plain Surface, with defaults for what it lacks, and then written
 * to an instance of the opaque or the transparent lit material. Results are cached per material
 * and refreshed once per frame, however many parts ask for them. Instances no longer wanted are
 * collected in a list and destroyed in sweep, because renderables may still refer to them until
 * then.
 */
#include "render/filament/SurfaceMaterials.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>

#include "platform/log.h"
#include "render/filament/MaterialPackages.h"

namespace vz {

namespace {

using filament::math::float3;
using filament::math::float4;

// The first of names the material holds as a value of type T.
template <typename T>
const T* first(const Material& m, std::initializer_list<std::string_view> names) {
    // A property of the right name but another type is passed over and the next name tried, so the
    // order of names is their priority.
    for (std::string_view name : names)
        if (const Material::Property* p = m.find(name))
            if (const T* value = std::get_if<T>(p)) return value;
    return nullptr;
}

float toLinear(float c) {
    // Clamping first keeps pow away from negative input. As an example, 0.5 becomes (0.555 /
    // 1.055) ^ 2.4, about 0.214.
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// The ambient tint is a gain on the surface colour, not a colour to show: its channels are
// taken as they are (4 adds four times the surface colour); a negative channel or strength adds
// nothing.
float3 ambientGain(Color tint, float power) {
    // A tint of (4, -1, 0.5) with a strength of 0.5 gives (2, 0, 0.25). Clamping both factors
    // keeps two negatives from multiplying to a positive gain.
    power = std::max(power, 0.0f);
    const auto gain = [power](float c) { return std::max(c, 0.0f) * power; };
    return {gain(tint.r), gain(tint.g), gain(tint.b)};
}

// Values as the material gives them, not yet limited to their ranges; setSurface does that. The
// initial values are the look of a material that names none of the properties.
struct Surface {
    Color base = Color::white();
    std::shared_ptr<Texture> map;
    float3 emissive{0};
    float3 ambient{0};
    float metallic = 0;
    float roughness = 0.5f;
    float clearCoat = 0;  // strength of a clear lacquer over the surface (paint), 0 to 1
    float clearCoatRoughness = 0;
    bool transparent = false;
};

Surface surfaceOf(const Material& m) {
    Surface s;
    if (const Color* c = first<Color>(m, {"_BaseColor", "_Color", "_albedo"})) s.base = *c;
    // The property can exist and hold an empty pointer, which counts as no texture.
    if (auto* t = first<std::shared_ptr<Texture>>(m, {"_MainTex", "_Tex"}); t && *t) s.map = *t;
    // Emission is summed over the three names, not taken from the first found, and is added in
    // linear light: two of them at white give 2 per channel.
    for (const char* name : {"_EmissionColor", "_Emission", "_Emmision1"})
        if (const Color* c = first<Color>(m, {name})) s.emissive += SurfaceMaterials::linear(*c);
    const Color* tint = first<Color>(m, {"_Ambientlaightcolor"});
    const float* power = first<float>(m, {"_Ambientpow"});
    // Either property is enough: a strength of 0.3 alone gives a white tint of 0.3, a tint alone
    // has strength 1. With neither, the surface gets no ambient gain.
    if (tint || power) s.ambient = ambientGain(tint ? *tint : Color::white(), power ? *power : 1);
    if (const float* metallic = first<float>(m, {"_Metallic"})) s.metallic = *metallic;
    // An explicit roughness wins; otherwise glossiness is inverted, so 0.8 becomes a roughness of
    // 0.2.
    if (const float* roughness = first<float>(m, {"_Roughness"}))
        s.roughness = *roughness;
    else if (const float* gloss = first<float>(m, {"_Glossiness"}))
        s.roughness = 1 - *gloss;
    if (const float* coat = first<float>(m, {"_ClearCoat"})) s.clearCoat = *coat;
    if (const float* coat = first<float>(m, {"_ClearCoatRoughness"})) s.clearCoatRoughness = *coat;
    const float* alphaMode = first<float>(m, {"_AlphaMode"});
    // Transparency follows from the mode or the base colour's alpha; alpha in the texture does not
    // bring it about by itself.
    s.transparent = (alphaMode && *alphaMode == 2) || s.base.a < 1;
    return s;
}

void setSurface(filament::MaterialInstance& mi, const Surface& s, filament::Texture& map,
                const filament::TextureSampler& sampler, float ambientScale) {
    const float3 base = SurfaceMaterials::linear(s.base);
    // Alpha is coverage, not colour, so it is clamped but not converted to linear.
    mi.setParameter("baseColor", float4{base, std::clamp(s.base.a, 0.0f, 1.0f)});
    mi.setParameter("baseColorMap", &map, sampler);
    mi.setParameter("metallic", std::clamp(s.metallic, 0.0f, 1.0f));
    mi.setParameter("roughness", std::clamp(s.roughness, 0.0f, 1.0f));
    mi.setParameter("clearCoat", std::clamp(s.clearCoat, 0.0f, 1.0f));
    mi.setParameter("clearCoatRoughness", std::clamp(s.clearCoatRoughness, 0.0f, 1.0f));
    mi.setParameter("emissive", s.emissive);
    mi.setParameter("ambient", s.ambient * ambientScale);
}

}  // namespace

float3 SurfaceMaterials::linear(Color c) {
    return {toLinear(c.r), toLinear(c.g), toLinear(c.b)};
}

SurfaceMaterials::SurfaceMaterials(filament::Engine& engine, GpuTextures& textures)
    : engine_(engine), textures_(textures) {
    opaque_ = MaterialPackages::build(engine, MaterialPackages::Kind::Lit);
    transparent_ = MaterialPackages::build(engine, MaterialPackages::Kind::LitTransparent);
    // If either material failed to build, default_ stays null and get returns null for a null
    // material.
    if (!ready()) return;
    default_ = opaque_->createInstance();
    Surface look;
    look.base = {0.8f, 0.8f, 0.8f, 1};
    setSurface(*default_, look, *textures_.white(), filament::TextureSampler(), ambientScale_);
}

SurfaceMaterials::~SurfaceMaterials() {
    for (auto& [key, entry] : entries_) retire(entry.instance);
    // The entries must be gone before sweep runs, or it would retire those with dead materials a
    // second time and destroy their instances twice. Instances in turn go before the materials
    // they were made from.
    entries_.clear();
    retire(default_);
    sweep();
    if (opaque_) engine_.destroy(opaque_);
    if (transparent_) engine_.destroy(transparent_);
}

filament::MaterialInstance* SurfaceMaterials::get(Material* material, uint64_t frame, Log& log) {
    if (!material) return default_;
    auto it = entries_.find(material);
    if (it != entries_.end() && !it->second.material) {  // a dead material's address, reused
        retire(it->second.instance);
        entries_.erase(it);
        it = entries_.end();
    }
    if (it == entries_.end()) it = entries_.emplace(material, Entry{material}).first;
    Entry& entry = it->second;
    // A new entry holds frame 0, so callers must count from 1: at frame 0 apply would be skipped
    // and no instance made.
    if (entry.frame != frame) {
        entry.frame = frame;
        entry.drawable = apply(entry, *material, log);
    }
    return entry.drawable ? entry.instance : nullptr;
}

bool SurfaceMaterials::apply(Entry& entry, const Material& material, Log& log) {
    const Surface surface = surfaceOf(material);
    // Blending is fixed in the Filament material, so a surface that turns transparent, or back,
    // needs an instance of the other one.
    if (!entry.instance || entry.transparent != surface.transparent) {
        retire(entry.instance);
        entry.instance = (surface.transparent ? transparent_ : opaque_)->createInstance();
        entry.transparent = surface.transparent;
    }
    filament::Texture* map = textures_.white();
    filament::TextureSampler sampler;
    if (surface.map) {
        map = textures_.get(surface.map, GpuTextures::Encoding::Srgb, log);
        // The instance keeps its earlier parameters; get returns null for this frame and apply
        // tries again on the next.
        if (!map) return false;
        sampler = GpuTextures::samplerFor(surface.map->sampler);
    }
    setSurface(*entry.instance, surface, *map, sampler, ambientScale_);
    return true;
}

void SurfaceMaterials::retire(filament::MaterialInstance* instance) {
    if (instance) retired_.push_back(instance);
}

void SurfaceMaterials::sweep() {
    // Entries of dead materials put their instances on the retired list first, so the loop below
    // frees them in the same call.
    std::erase_if(entries_, [this](auto& item) {
        if (item.second.material) return false;
        retire(item.second.instance);
        return true;
    });
    for (filament::MaterialInstance* instance : retired_) engine_.destroy(instance);
    retired_.clear();
}

}  // namespace vz
