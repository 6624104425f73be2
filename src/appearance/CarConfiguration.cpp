/*
 * Applies paint, hub, mirror and variant choices to the car's objects. changematerial links the
 * steps: onCreate sets it to the start-up paint, OnClickCarColorChange replaces it, and the mirror
 * toggle falls back to it. Painted body parts receive property values in materials of their own,
 * whereas hubs and mirrors are handed the list's shared material itself.
 */
#include "appearance/CarConfiguration.h"

#include "platform/abort.h"
#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/mesh_renderer.h"

VZ_REGISTER(CarConfiguration, "CarConfiguration", describe(t);
            VZ_FIELDS(t, wheelHub, Neishi, skinMaterials, chebody, chelunzhou, rearviewMirror);
            VZ_OPS(t, OnClickChangeFourWheelHub, OnClickRearviewMirror, onCarColorChanged,
                   OnClickSkinColor))

namespace {

// Turns a missing renderer into an exception that carries the object's path, so callers can use
// the result without a test.
vz::MeshRenderer& rendererOf(vz::Object& object) {
    auto* renderer = object.getComponent<vz::MeshRenderer>();
    if (!renderer) throw vz::MissingReference("\"" + object.path() + "\" has no renderer");
    return *renderer;
}

// Gives the object's renderer the material in its first slot.
void giveMaterial(vz::Object& object, const vz::Ref<vz::Material>& material) {
    auto& slots = rendererOf(object).materials;
    if (slots.empty()) slots.resize(1);
    slots.front() = material;
}

// Empty slots are skipped but keep their position: with slot 0 empty, index 1 still shows the
// second entry.
void showOnly(const CarConfiguration::Objects& variants, int index) {
    for (size_t i = 0; i < variants.size(); ++i)
        if (variants[i]) variants[i]->setActive(int(i) == index);
}

}  // namespace

void CarConfiguration::onCreate() {
    // Needs at least two entries in skinMaterials; vz::checked aborts on a shorter list.
    changematerial = vz::checked(skinMaterials, 1);
}

void CarConfiguration::OnClickCarColorChange(int color) {
    engine().log().info("asd");
    if (color < 0 || size_t(color) >= skinMaterials.size()) return;
    changematerial = skinMaterials[size_t(color)];
    // With the default 28 entries this visits parts 0 to 6; a shorter chebody ends the loop early.
    for (int part = 0; part < kPaintedBodyParts && size_t(part) < chebody.size(); ++part) {
        if (!chebody[size_t(part)]) continue;
        ownFirstMaterial(part).copyPropertiesFrom(*changematerial);
        engine().log().info("asdRenderer");
    }
}

// The caller must pass a part below kPaintedBodyParts whose chebody entry is set, because neither
// is tested here.
vz::Material& CarConfiguration::ownFirstMaterial(int part) {
    auto& slots = rendererOf(*chebody[size_t(part)]).materials;
    if (slots.empty()) slots.resize(1);
    vz::Ref<vz::Material>& own = ownPaints[size_t(part)];
    // A copy is made on the first paint, and again if something else has since taken the first
    // slot. Otherwise the earlier copy is reused, so repeated colour changes create no further
    // materials.
    if (!own || slots.front() != own) {
        own = slots.front() ? &engine().assets().copyMaterial(*slots.front())
                            : &engine().assets().copyMaterial(vz::Material());
        slots.front() = own;
    }
    return *own;
}

void CarConfiguration::OnClickWheelActive(int index) {
    showOnly(wheelHub, index);
}

void CarConfiguration::OnClickSkinActive(int index) {
    showOnly(Neishi, index);
}

void CarConfiguration::OnClickChangeFourWheelHub() {
    // The flag starts false and flips first, so the first call gives entry 5, the second entry 6,
    // the third 5 again.
    setWheelHub = !setWheelHub;
    const auto& material =
        vz::checked(skinMaterials, setWheelHub ? kHubOddMaterial : kHubEvenMaterial);
    for (auto& hub : chelunzhou)
        if (hub) giveMaterial(*hub, material);
}

void CarConfiguration::OnClickRearviewMirror() {
    setRearviewMirror = !setRearviewMirror;
    // Switching the contrast off uses changematerial as it is now, so a paint chosen while the
    // contrast was on reaches the mirrors at this point.
    const auto& material =
        setRearviewMirror ? vz::checked(skinMaterials, kMirrorContrastMaterial) : changematerial;
    for (size_t i = 0; i < 2 && i < rearviewMirror.size(); ++i)
        if (rearviewMirror[i]) giveMaterial(*rearviewMirror[i], material);
}

void CarConfiguration::onCarColorChanged(const std::string& color) {
    if (color != "0" && color != "1") return;
    if (!theMat) throw vz::MissingReference("theMat is unset: no material is chosen for it");
    theMat->setColor("_BaseColor", vz::Color::black());
}

void CarConfiguration::OnClickSkinColor(const std::string&) {
    throw vz::Abort("not defined for this configurator; nothing changed");
}
