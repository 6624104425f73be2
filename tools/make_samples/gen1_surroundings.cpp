#include "gen1_surroundings.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "fields.h"
#include "showroom_parts.h"

namespace samples {
namespace {

using vz::Color;
using vz::Value;
using vz::Vec3;

struct Look {
    const char* name;
    Color colour;
};

// Weather effects 0 to 5: a tinted, translucent veil around the showroom and its cameras; its
// floor lies below the showroom floor.
constexpr Look kWeathers[] = {
    {"WeatherRain", {0.35f, 0.42f, 0.55f, 0.3f}}, {"WeatherSnow", {0.95f, 0.95f, 1, 0.35f}},
    {"WeatherFog", {0.7f, 0.72f, 0.74f, 0.5f}},   {"WeatherDust", {0.7f, 0.55f, 0.3f, 0.35f}},
    {"WeatherStorm", {0.1f, 0.1f, 0.2f, 0.45f}},  {"WeatherMist", {0.6f, 0.8f, 0.8f, 0.25f}},
};
// Skies 1 to 3 are plain walls; sky 0 ("SkyClear") shows the day or night picture.
constexpr Look kSkies[] = {
    {"SkyClear", {1, 1, 1, 1}},
    {"SkyDawn", {0.85f, 0.55f, 0.45f, 1}},
    {"SkyOvercast", {0.55f, 0.57f, 0.6f, 1}},
    {"SkyDusk", {0.35f, 0.25f, 0.45f, 1}},
};
// Roads 0 to 3, under the car along its length.
constexpr Look kRoads[] = {
    {"RoadAsphalt", {0.12f, 0.12f, 0.13f, 1}},
    {"RoadConcrete", {0.6f, 0.6f, 0.58f, 1}},
    {"RoadCobble", {0.4f, 0.36f, 0.32f, 1}},
    {"RoadSand", {0.76f, 0.66f, 0.46f, 1}},
};

// Where the road component puts every copy (position, yaw 90), and where the road surface
// lies in the copy so that it runs under the car: the world origin, just above the floor.
constexpr Vec3 kRoadSpot{0.2572203f, 0.4700012f, -14.6f};
constexpr float kRoadTop = 0.025f;  // the floor's top is at 0.01

constexpr uint32_t kSkyPicture = 32;

constexpr const char* kDescription = R"(
"CarPhysics" also carries the surroundings, the configurator and the host cycle receiver
`HostCycleReceiver`, which takes its owners from its own object: a lamp controller of its own
over the same lamps as "CarLight" (for the hazard and main-beam steps), `CarWeatherDayNight`,
`CarRoad`, `CarDayTime` and `CarConfiguration`. Weather veils, skies and roads are copies of the
templates under "Surroundings/Templates", made at the scene root when shown; a road copy stands
at (0.2572203, 0.4700012, -14.6) turned 90 degrees about y, which lays its surface under the car.
The day and night pictures are the "_Tex" of the sky "SkyClear". The `Ambientlight` on
"APIControl" reaches the body paints `BodyPaint0` to `BodyPaint7`.
)";

// A vertical gradient from top to bottom, with a few bright dots for the night's stars.
std::vector<uint8_t> skyPicture(Color top, Color bottom, bool stars) {
    std::vector<uint8_t> rgb;
    auto byte = [](float c) { return static_cast<uint8_t>(c * 255 + 0.5f); };
    for (uint32_t y = 0; y < kSkyPicture; ++y)
        for (uint32_t x = 0; x < kSkyPicture; ++x) {
            const float t = float(y) / float(kSkyPicture - 1);
            Color c = vz::lerp(top, bottom, t);
            if (stars && y < kSkyPicture / 2 && (x * 7 + y * 13) % 29 == 0) c = Color::white();
            rgb.insert(rgb.end(), {byte(c.r), byte(c.g), byte(c.b)});
        }
    return rgb;
}

Value texture(const char* name) {
    return Value::Members{{"texture", name}};
}

// Once per package: a second scene built as the showroom shares them.
void addLooks(Package& pkg) {
    if (pkg.hasMaterial(kWeathers[0].name)) return;
    for (const Look& w : kWeathers) pkg.addMaterial({w.name, w.colour, 0, 1, {}, true, nullptr});
    pkg.addSprite("SkyDay", kSkyPicture, kSkyPicture,
                  skyPicture({0.35f, 0.6f, 0.9f, 1}, {0.85f, 0.9f, 0.95f, 1}, false));
    pkg.addSprite("SkyNight", kSkyPicture, kSkyPicture,
                  skyPicture({0.01f, 0.02f, 0.06f, 1}, {0.08f, 0.1f, 0.2f, 1}, true));
    pkg.addMaterial({kSkies[0].name,
                     kSkies[0].colour,
                     0,
                     1,
                     {},
                     false,
                     Value(Value::Members{{"_Tex", texture("SkyDay")}})});
    for (size_t i = 1; i < std::size(kSkies); ++i)
        pkg.addMaterial({kSkies[i].name, kSkies[i].colour, 0, 1, {}, false, nullptr});
    for (const Look& r : kRoads) pkg.addMaterial({r.name, r.colour, 0, 0.9f, {}, false, nullptr});
}

struct Templates {
    std::vector<const SceneNode*> weather, skies, roads;
};

Templates buildTemplates(Package& pkg, SceneNode& surroundings) {
    SceneNode& root = surroundings.add("Templates")
                          .inactive()
                          .note(
                              "weather, sky and road templates; the components show copies of them "
                              "at the scene root");
    Templates t;
    for (const Look& w : kWeathers) {
        SceneNode& weather = root.add(w.name);
        weather.add(std::string(w.name) + "Veil")
            .show(pkg.box(w.name, w.name, {18, 7, 18}, {0, 3, 0}));
        t.weather.push_back(&weather);
    }
    for (const Look& s : kSkies)
        t.skies.push_back(
            &root.add(s.name).show(pkg.cylinder(s.name, s.name, 14, 10, Axis::Y, {0, 4, 0})));
    // Yaw 90 maps the copy's local (x, y, z) to world (z, y, -x) about the road spot.
    const Vec3 surface{kRoadSpot.z, kRoadTop - 0.005f - kRoadSpot.y, -kRoadSpot.x};
    for (const Look& r : kRoads) {
        SceneNode& road = root.add(r.name);
        road.add(std::string(r.name) + "Surface")
            .at(surface)
            .show(pkg.box(r.name, r.name, {3.2f, 0.01f, 24}));
        t.roads.push_back(&road);
    }
    return t;
}

// The paints the configurator steps through (0 to 4), the two hub materials and the mirror
// contrast; paint 1 is the start-up paint.
std::vector<std::string> skinMaterials() {
    std::vector<std::string> skins = numbered("BodyPaint", 5);
    for (const char* extra : {"RimBlack", "RimSilver", "RoofWhite"}) skins.push_back(extra);
    return skins;
}

}  // namespace

void addGen1Surroundings(Package& pkg, SceneGraph& scene, const Gen1SurroundingsHosts& hosts) {
    addLooks(pkg);
    scene.describe(scene.description() + kDescription);
    SceneNode& surroundings = scene.add("Surroundings").note("weather, skies and roads");
    const Templates t = buildTemplates(pkg, surroundings);
    const Gen1Vehicle& v = hosts.vehicle;

    // The body paints take the ambient term, whichever paint is on.
    hosts.api.with("Ambientlight", {{"mats", field::materials(numbered("BodyPaint", 8))}});
    hosts.physics
        .with("CarWeatherDayNight",
              {{"weather", field::nodes(t.weather)}, {"dayTimeArray", field::nodes(t.skies)}})
        .with("CarRoad", {{"road", field::nodes(t.roads)}})
        .with("CarDayTime", {{"dayTime", field::node(*t.skies[0], "MeshRenderer")},
                             {"day", texture("SkyDay")},
                             {"night", texture("SkyNight")}})
        .with("CarConfiguration", {{"wheelHub", field::nodes(std::vector<const SceneNode*>(2))},
                                   {"Neishi", field::nodes(std::vector<const SceneNode*>(6))},
                                   {"skinMaterials", field::materials(skinMaterials())},
                                   {"chebody", field::nodes(v.paintedParts)},
                                   {"chelunzhou", field::nodes(v.rims)},
                                   {"rearviewMirror", field::nodes(v.mirrorHousings)}})
        // The cycle's own lamp controller: the receiver takes its owners from its own object.
        .with("CarLight", hosts.lampFields)
        .with("HostCycleReceiver");
}

}  // namespace samples
