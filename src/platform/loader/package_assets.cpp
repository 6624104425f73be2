// The shared assets of a package, made once when it loads.
#include <cmath>

#include "platform/loader/gltf_problems.h"
#include "platform/loader/package.h"

namespace vz {

namespace {

// Colours in material properties hold no references.
class NoReferences : public FieldContext {
  public:
    Object* resolveNode(const Value&) override { return nullptr; }
};

// These numbers are the values of the _AlphaMode property, so code that reads the property depends
// on them.
float alphaModeNumber(gltf::AlphaMode mode) {
    switch (mode) {
        case gltf::AlphaMode::Opaque:
            return 0;
        case gltf::AlphaMode::Mask:
            return 1;
        case gltf::AlphaMode::Blend:
            return 2;
    }
    return 0;
}

// None and Weights would come out as Translation here, so makeClip must skip such channels before
// it calls this.
AnimationClip::Path clipPath(gltf::AnimationPath path) {
    switch (path) {
        case gltf::AnimationPath::Rotation:
            return AnimationClip::Path::Rotation;
        case gltf::AnimationPath::Scale:
            return AnimationClip::Path::Scale;
        default:
            return AnimationClip::Path::Translation;
    }
}

AnimationClip::Interpolation clipInterpolation(gltf::Interpolation interpolation) {
    switch (interpolation) {
        case gltf::Interpolation::Step:
            return AnimationClip::Interpolation::Step;
        case gltf::Interpolation::CubicSpline:
            return AnimationClip::Interpolation::CubicSpline;
        default:
            return AnimationClip::Interpolation::Linear;
    }
}

// Why the key times cannot drive a channel; empty when they can. They are finite: float data
// holding NaN or infinity is refused when read.
std::string timesProblem(const SharedValues<float>& times) {
    // Equal neighbours pass: 0, 0.5, 0.5, 1 is accepted, while 0, 1, 0.5 fails at key 2. An empty
    // list passes too; makeClip refuses it later.
    for (size_t k = 0; k < times.size(); ++k) {
        if (k > 0 && times[k] < times[k - 1])
            return "key time " + std::to_string(k) + " is before the one before it";
    }
    return {};
}

}  // namespace

// Textures come first because materials look them up in textures_. Each loop adds exactly one item
// per document entry, so an item's position is its glTF index; leaving out a faulty entry would
// shift all that follow.
void Package::makeAssets(gltf::Problems& problems) {
    const gltf::Document& doc = *document_;
    for (size_t i = 0; i < doc.textures.size(); ++i) {
        const gltf::Texture& t = doc.textures[i];
        const gltf::Index image = t.source;
        // A texture without a name takes its image's, so one showing the image "brick" can be
        // found as "brick".
        std::string name =
            t.name.empty() && image != gltf::kNone ? doc.images[size_t(image)].name : t.name;
        // The lambda holds its own share of data_, so the pixel source stays usable even when the
        // texture outlives the package.
        auto texture =
            Texture::fromPixelSource(name, [data = data_, image] { return data->image(image); });
        // Without a sampler the texture keeps the settings it was created with.
        if (t.sampler != gltf::kNone) {
            const gltf::Sampler& s = doc.samplers[size_t(t.sampler)];
            texture->sampler = {s.magFilter, s.minFilter, s.wrapS, s.wrapT};
        }
        textures_.names.add(name, i);
        textures_.items.push_back(std::move(texture));
    }
    for (size_t i = 0; i < doc.materials.size(); ++i) makeMaterial(i, problems);
    for (size_t i = 0; i < doc.meshes.size(); ++i) {
        meshes_.names.add(doc.meshes[i].name, i);
        meshes_.items.push_back(std::make_unique<PackageMesh>(data_, gltf::Index(i)));
    }
    // Shared by the clips of the whole package, so an accessor used in several animations is still
    // scanned once.
    CheckedTimes checkedTimes;
    for (size_t i = 0; i < doc.animations.size(); ++i) makeClip(i, problems, checkedTimes);
}

// The glTF values under the property names a renderer looks for, then extras.vz.properties.
void Package::makeMaterial(size_t index, gltf::Problems& problems) {
    const gltf::Material& in = document_->materials[index];
    auto m = std::make_unique<Material>(in.name);
    m->setColor("_BaseColor", in.baseColorFactor);
    m->setColor("_Color", in.baseColorFactor);
    m->setFloat("_Metallic", in.metallicFactor);
    m->setFloat("_Roughness", in.roughnessFactor);
    // Glossiness is the inverse of roughness: 0.3 rough gives 0.7 glossy.
    m->setFloat("_Glossiness", 1 - in.roughnessFactor);
    m->setColor("_EmissionColor", {in.emissiveFactor.x, in.emissiveFactor.y, in.emissiveFactor.z});
    m->setFloat("_BumpScale", in.normalTexture.scale);
    m->setFloat("_OcclusionStrength", in.occlusionTexture.scale);
    m->setFloat("_Cutoff", in.alphaCutoff);
    m->setFloat("_AlphaMode", alphaModeNumber(in.alphaMode));
    m->setFloat("_DoubleSided", in.doubleSided ? 1 : 0);
    // Without the clearcoat data both properties are left unset, not set to 0.
    if (in.clearcoat) {
        m->setFloat("_ClearCoat", in.clearcoatFactor);
        m->setFloat("_ClearCoatRoughness", in.clearcoatRoughnessFactor);
    }
    const std::pair<const char*, const gltf::TextureRef*> maps[] = {
        {"_MainTex", &in.baseColorTexture},    {"_MetallicGlossMap", &in.metallicRoughnessTexture},
        {"_BumpMap", &in.normalTexture},       {"_OcclusionMap", &in.occlusionTexture},
        {"_EmissionMap", &in.emissiveTexture},
    };
    // Indexes textures_.items directly, which holds one item per glTF texture by now. A reference
    // of kNone leaves the map's property unset.
    for (auto [property, ref] : maps)
        if (ref->texture != gltf::kNone)
            m->setTexture(property, textures_.items[size_t(ref->texture)]);

    const std::string where =
        "materials[" + std::to_string(index) + "] \"" + in.name + "\": extras.vz.properties";
    // These come after the glTF values, so for a name already set above, such as _Cutoff, theirs
    // is the later call.
    if (const auto* properties = in.properties.asObject()) {
        for (const auto& [name, value] : *properties) {
            // Caught for each property, so a bad value costs only that property and the material
            // is still added at its index.
            try {
                m->set(name, propertyValue(value));
            } catch (const FieldError& e) {
                problems.add(where + "." + name + ": " + e.what());
            }
        }
    } else if (!in.properties.isNull()) {
        problems.add(where + ": expected an object, got " + in.properties.typeName());
    }
    materials_.names.add(in.name, index);
    materials_.items.push_back(std::move(m));
}

// A number is a float, [r, g, b(, a)] a colour, {"texture": <name or index>} a texture.
Material::Property Package::propertyValue(const Value& v) const {
    if (const double* n = v.asNumber()) return float(*n);
    if (v.isArray()) {
        Color c;
        NoReferences none;
        FieldCodec<Color>::decode(c, v, none);
        return c;
    }
    if (const Value* key = v.member("texture")) {
        std::string error;
        // A failed lookup gives nullptr, which the cast passes through, and error then holds the
        // reason. Text is taken as a name and a number as an index.
        auto* texture = dynamic_cast<Texture*>(asset("texture", *key, error));
        if (!texture) throw FieldError(error);
        // Turns the plain pointer back into a shared owner, which works because textures_ holds
        // its items by shared_ptr.
        return texture->shared_from_this();
    }
    throw FieldError(std::string("expected a number, [r, g, b(, a)] or {\"texture\": <name or "
                                 "index>}, got ") +
                     v.typeName());
}

// Faulty channels are dropped one by one, but the clip is added in any case, even with no channels
// left, so clip positions keep matching the glTF indices.
void Package::makeClip(size_t index, gltf::Problems& problems, CheckedTimes& checkedTimes) {
    const gltf::Animation& in = document_->animations[index];
    auto clip = std::make_unique<AnimationClip>();
    clip->name = in.name;
    for (size_t c = 0; c < in.channels.size(); ++c) {
        const gltf::AnimationChannel& ch = in.channels[c];
        // Morph weights have no platform counterpart; faulty channels were reported on reading.
        if (ch.node == gltf::kNone || ch.sampler == gltf::kNone ||
            ch.path == gltf::AnimationPath::None || ch.path == gltf::AnimationPath::Weights)
            continue;
        const std::string where =
            "animations[" + std::to_string(index) + "].channels[" + std::to_string(c) + "]: ";
        const gltf::AnimationSampler& s = in.samplers[size_t(ch.sampler)];
        auto times = data_->floats(s.input);
        auto values = data_->floats(s.output);
        AnimationClip::Channel out;
        // The target is a path of names, not an index, so siblings with the same name get the same
        // target.
        out.target = nodePath(ch.node);
        out.path = clipPath(ch.path);
        out.interpolation = clipInterpolation(s.interpolation);
        // Floats per key: 4 for a rotation, 3 for a translation or scale, and three times that for
        // a cubic spline, which stores an in-tangent, a value and an out-tangent. A cubic rotation
        // takes 12, so 5 keys need 60 values.
        const size_t perKey =
            (out.path == AnimationClip::Path::Rotation ? 4 : 3) *
            (out.interpolation == AnimationClip::Interpolation::CubicSpline ? 3 : 1);
        // The first fault found is the one reported. The order matters: the accessor's type is
        // looked up by s.input only after the floats behind that index were read without error.
        std::string why = !times.ok() ? "input: " + times.error
                          : document_->accessors[size_t(s.input)].type != gltf::AccessorType::Scalar
                              ? "input: key times must be scalars"
                          : !values.ok() ? "output: " + values.error
                                         : std::string();
        if (why.empty()) {
            // try_emplace adds an empty entry only for an accessor not met before, and only then
            // are the times scanned. Later channels reuse the stored text, so each channel on bad
            // times still gets its own line.
            auto [checked, fresh] = checkedTimes.try_emplace(s.input);
            if (fresh) checked->second = timesProblem(times.values);
            why = checked->second;
        }
        // Empty times need their own test, since 0 values for 0 keys would pass the size
        // comparison. Four keys of a linear translation need 12 values; 10 are refused as "10
        // output values for 4 keys of 3".
        if (why.empty() &&
            (times.values.empty() || values.values.size() != times.values.size() * perKey))
            why = std::to_string(values.values.size()) + " output values for " +
                  std::to_string(times.values.size()) + " keys of " + std::to_string(perKey);
        if (!why.empty()) {
            problems.add(where + why);
            continue;
        }
        out.times = std::move(times.values);
        out.values = std::move(values.values);
        clip->channels.push_back(std::move(out));
    }
    clips_.names.add(in.name, index);
    clips_.items.push_back(std::move(clip));
}

}  // namespace vz
