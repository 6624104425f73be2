#include "vehicle_package.h"

#include "gen1_labels.h"
#include "gen1_showroom.h"
#include "gen2_showroom.h"
#include "loader_test_scene.h"
#include "test_panels.h"
#include "web_showroom.h"

namespace samples {
namespace {

using vz::Color;
using vz::Value;
using vz::Vec3;

// Body colours by variant number; start-up selects 5.
constexpr Color kBodyColours[] = {
    {0.92f, 0.92f, 0.9f, 1}, {0.03f, 0.03f, 0.035f, 1}, {0.62f, 0.64f, 0.66f, 1},
    {0.6f, 0.05f, 0.05f, 1}, {0.05f, 0.15f, 0.5f, 1},   {0.42f, 0.4f, 0.55f, 1},
    {0.1f, 0.35f, 0.25f, 1}, {0.7f, 0.55f, 0.3f, 1},
};

MaterialDesc plain(const char* name, Color colour, float metallic, float roughness) {
    return {name, colour, metallic, roughness, {}, false, nullptr};
}

MaterialDesc lamp(const char* name, Vec3 glow) {
    return {name, {glow.x, glow.y, glow.z, 1}, 0, 0.3f, glow, false, nullptr};
}

// Emission the lamp controllers and mechanics switch: a dark material with named properties.
MaterialDesc glow(const char* name, Value::Members properties) {
    return {name, {0.1f, 0.1f, 0.1f, 1}, 0, 0.5f, {}, false, Value(std::move(properties))};
}

// Car paint: a metallic base under a clear, glossy lacquer.
MaterialDesc paint(const std::string& name, Color colour) {
    return {name,
            colour,
            0.6f,
            0.35f,
            {},
            false,
            Value(Value::Members{{"_ClearCoat", 1}, {"_ClearCoatRoughness", 0.06f}})};
}

void addMaterials(Package& pkg) {
    for (int i = 0; i < 8; ++i)
        pkg.addMaterial(paint("BodyPaint" + std::to_string(i), kBodyColours[i]));
    pkg.addMaterial({"Glass", {0.08f, 0.1f, 0.12f, 0.35f}, 0, 0.05f, {}, true, nullptr});
    pkg.addMaterial(plain("Chrome", {0.9f, 0.9f, 0.92f, 1}, 1, 0.08f));
    pkg.addMaterial(plain("TrimBlack", {0.04f, 0.04f, 0.04f, 1}, 0, 0.7f));
    pkg.addMaterial(plain("Metal", {0.5f, 0.5f, 0.52f, 1}, 1, 0.4f));
    // Rubber: dark but not black, with a broad sheen that shows the tyre's round.
    pkg.addMaterial(plain("Tyre", {0.12f, 0.12f, 0.125f, 1}, 0, 0.55f));
    pkg.addMaterial(plain("RimSilver", {0.75f, 0.75f, 0.78f, 1}, 1, 0.25f));
    pkg.addMaterial(plain("RimBlack", {0.08f, 0.08f, 0.08f, 1}, 0.8f, 0.4f));
    pkg.addMaterial(plain("RimBronze", {0.55f, 0.4f, 0.25f, 1}, 1, 0.3f));
    pkg.addMaterial(plain("Interior0", {0.1f, 0.1f, 0.1f, 1}, 0, 0.8f));
    pkg.addMaterial(plain("Interior1", {0.45f, 0.32f, 0.22f, 1}, 0, 0.8f));
    pkg.addMaterial(plain("Interior2", {0.75f, 0.72f, 0.66f, 1}, 0, 0.8f));
    pkg.addMaterial(plain("SeatBlack", {0.06f, 0.06f, 0.06f, 1}, 0, 0.85f));
    pkg.addMaterial(plain("SeatTan", {0.55f, 0.4f, 0.28f, 1}, 0, 0.85f));
    pkg.addMaterial(plain("RoofBlack", {0.03f, 0.03f, 0.03f, 1}, 0.5f, 0.3f));
    pkg.addMaterial(plain("RoofWhite", {0.93f, 0.93f, 0.93f, 1}, 0.5f, 0.3f));
    pkg.addMaterial(plain("MirrorBlack", {0.05f, 0.05f, 0.05f, 1}, 0.3f, 0.4f));
    pkg.addMaterial(plain("Sunshade", {0.15f, 0.15f, 0.15f, 1}, 0, 0.9f));
    pkg.addMaterial(plain("PlateWhite", {0.95f, 0.95f, 0.95f, 1}, 0, 0.4f));
    pkg.addMaterial(plain("StationBody", {0.85f, 0.86f, 0.88f, 1}, 0.2f, 0.5f));
    pkg.addMaterial(plain("ShowroomFloor", {0.3f, 0.3f, 0.32f, 1}, 0, 0.3f));
    pkg.addMaterial(
        {"Screen", {0.02f, 0.03f, 0.05f, 1}, 0, 0.2f, {0.02f, 0.05f, 0.12f}, false, nullptr});
    pkg.addMaterial(lamp("LampWhite", {1, 1, 1}));
    pkg.addMaterial(lamp("LampAmber", {1, 0.5f, 0}));
    pkg.addMaterial(lamp("LampRed", {1, 0.02f, 0.02f}));
    pkg.addMaterial(lamp("LampCyan", {0.2f, 0.9f, 1}));
    pkg.addMaterial(lamp("LampGreen", {0.1f, 1, 0.3f}));
    // The door-handle lamps: off (black) until the lamp controller sets the colour.
    pkg.addMaterial(plain("HandleLight", {0, 0, 0, 1}, 0, 0.3f));
    const Value off = Value::Array{0, 0, 0, 1};
    pkg.addMaterial(glow("CableGlow", {{"_Emission", off}, {"_Timescale", 1}}));
    pkg.addMaterial(glow("ChargeBarGlow", {{"_Emmision1", off}}));
    pkg.addMaterial(glow("DischargeCableGlow", {{"_Emission", off}}));
    pkg.addMaterial(glow("DischargeBarGlow", {{"_Emmision1", off}}));
    pkg.addMaterial({"WrapFilm", {1, 1, 1, 0.6f}, 0, 0.3f, {}, true, nullptr});
    pkg.addMaterial(plain("LoaderMarker", {0.9f, 0.4f, 0.1f, 1}, 0, 0.5f));
    // The first generation's passenger-side screen: the mechanics set its "_albedo" to the
    // texture of the paint colour and trim.
    pkg.addMaterial(
        {"TrimScreen",
         {1, 1, 1, 1},
         0,
         0.2f,
         {},
         false,
         Value(Value::Members{{"_albedo", Value::Members{{"texture", "ScreenAce5"}}}})});
    pkg.addMaterial({"LightBeam", {1, 1, 0.9f, 0.12f}, 0, 1, {}, true, nullptr});
}

// A vertical gradient from a dark blue-grey top to a lighter floor colour.
void addBackdrop(Package& pkg) {
    constexpr uint32_t kSize = 64;
    std::vector<uint8_t> rgb;
    for (uint32_t y = 0; y < kSize; ++y)
        for (uint32_t x = 0; x < kSize; ++x)
            rgb.insert(rgb.end(), {static_cast<uint8_t>(40 + y), static_cast<uint8_t>(44 + y),
                                   static_cast<uint8_t>(56 + y)});
    pkg.addSprite("Backdrop", kSize, kSize, rgb);
}

// An image of one colour with a band across its middle.
std::vector<uint8_t> banded(uint32_t size, Color fill, Color band) {
    std::vector<uint8_t> rgb;
    auto byte = [](float c) { return static_cast<uint8_t>(c * 255 + 0.5f); };
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            const Color c = y >= size * 3 / 8 && y < size * 5 / 8 ? band : fill;
            rgb.insert(rgb.end(), {byte(c.r), byte(c.g), byte(c.b)});
        }
    return rgb;
}

// The screen textures of trims Ace and Lux, one per body colour: the colour with the trim's
// band (black for Ace, silver for Lux).
void addScreenTextures(Package& pkg) {
    const std::pair<const char*, Color> trims[] = {{"Ace", {0.04f, 0.04f, 0.04f, 1}},
                                                   {"Lux", {0.8f, 0.8f, 0.82f, 1}}};
    for (auto [trim, band] : trims)
        for (int i = 0; i < 8; ++i)
            pkg.addSprite(std::string("Screen") + trim + std::to_string(i), 8, 8,
                          banded(8, kBodyColours[i], band));
}

// The line button's icons (off, on) and labels (shown while on, while off).
void addLineSprites(Package& pkg) {
    const Color dark{0.1f, 0.1f, 0.12f, 1}, lit{0.2f, 0.8f, 1, 1}, white = Color::white();
    pkg.addSprite("Linenormal", 16, 16, banded(16, dark, white));
    pkg.addSprite("Lineon", 16, 16, banded(16, dark, lit));
    pkg.addSprite("LineoffText", 16, 16, banded(16, white, dark));
    pkg.addSprite("LineOnText", 16, 16, banded(16, white, lit));
}

}  // namespace

Package makeVehiclePackage() {
    Package pkg("vehicle");
    addMaterials(pkg);
    addBackdrop(pkg);
    addScreenTextures(pkg);
    addLineSprites(pkg);
    addLabelSprites(pkg);
    addGen2Showroom(pkg);
    addLoaderTest(pkg);
    addGen1Showroom(pkg);
    addWebShowroom(pkg);
    addGen2TestPanel(pkg);
    addGen1TestPanel(pkg);
    return pkg;
}

}  // namespace samples
