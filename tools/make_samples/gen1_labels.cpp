/*
 * Builds labels, markers, dimension lines and sensor particle effects as nodes of a scene, and
 * draws the two sprites they show. A text or dot sits on a world-space canvas below the node that
 * is placed, so that placing, turning and drawing stay apart. The builders hand back the nodes
 * that carry LineControl and LeidaParticle, and the showroom wires its command surface to them.
 * Sprites are referred to by name alone, so addLabelSprites has to fill the same package.
 */
#include "gen1_labels.h"

#include <cmath>
#include <string>
#include <vector>

#include "fields.h"

namespace samples {
namespace {

using vz::Color;
using vz::Value;
using vz::Vec3;

// The world-space canvases read from their +Z side, and a billboard's +Z points away from the
// camera: the face is turned half round under it.
SceneNode& face(SceneNode& holder, vz::Vec2 size) {
    // The half turn sits on a child because the billboard component turns the holder itself; a
    // turn set on the holder would compete with it. The child is named after the holder, as in
    // "MarkerRoofFace".
    return holder.add(holder.name() + "Face")
        .turned({0, 180, 0})
        .with("Canvas", {{"worldSpace", true}, {"size", field::floats({size.x, size.y})}});
}

Value::Members text(const std::string& words, Color colour) {
    return {{"text", words}, {"color", field::color(colour)}};
}

// A marker dot and a label beside it, both parallel to the screen.
void addFacingMarkers(SceneNode& labels) {
    struct Marker {
        const char* name;
        Vec3 at;
        const char* words;
    };
    // The vehicle's front is -X and its left side +Z, so the charge port at z -0.98 is on the
    // right rear flank and the fuel flap at z 0.98 on the left.
    const Marker markers[] = {{"MarkerChargePort", {1.55f, 0.95f, -0.98f}, "Charge port"},
                              {"MarkerFuelFlap", {1.55f, 0.95f, 0.98f}, "Fuel"},
                              {"MarkerRoof", {0.2f, 1.85f, 0}, "Roof window"}};
    for (const Marker& m : markers) {
        SceneNode& holder =
            labels.add(m.name).at(m.at).note("faces the camera").with("CameraFacingBillboard");
        face(holder, {0.1f, 0.1f})
            .add(std::string(m.name) + "Dot")
            .with("Image", {{"sprite", field::sprite("MarkerDot")}});
        // The label is a sibling of the dot's holder, not a child: each turns by itself, and as a
        // child its 0.12 offset would swing with the holder instead of staying straight up. For
        // the roof marker the label stands at y 1.85 + 0.12 = 1.97.
        SceneNode& label = labels.add(std::string(m.name) + "Label")
                               .at(m.at + Vec3{0, 0.12f, 0})
                               .note("label facing the camera")
                               .with("CameraFacingBillboard");
        face(label, {0.5f, 0.08f})
            .add(std::string(m.name) + "Text")
            .with("Text", text(m.words, Color::white()));
    }
}

// Three dimension lines round the body, each with a label the host sizes (SetTextSize).
const SceneNode& addDimensionLines(Package& pkg, SceneNode& labels) {
    SceneNode& lines = labels.add("DimensionLines").note("dimension lines (LineControl)");
    struct Line {
        const char* name;
        Vec3 at, size;
        const char* words;
    };
    // Boxes are centred on their node, so the height bar at y 0.85 with size 1.7 runs from 0 to
    // 1.7. The wording is separate text: a changed size needs its words changed by hand, as 4.7
    // goes with "4700 mm".
    const Line dimensions[] = {{"Length", {0, 0.02f, 1.25f}, {4.7f, 0.01f, 0.01f}, "4700 mm"},
                               {"Width", {-2.6f, 0.02f, 0}, {0.01f, 0.01f, 1.9f}, "1900 mm"},
                               {"Height", {-2.6f, 0.85f, 1.25f}, {0.01f, 1.7f, 0.01f}, "1700 mm"}};
    // These pointers are held while further nodes are added, so the scene graph has to keep its
    // nodes at fixed addresses.
    std::vector<const SceneNode*> texts;
    for (const Line& l : dimensions) {
        // The size goes into the box mesh rather than a node scale, so the label below the line is
        // not stretched with it.
        SceneNode& line =
            lines.add(std::string("Line") + l.name)
                .at(l.at)
                .show(pkg.box(std::string("DimensionLine") + l.name, "Chrome", l.size))
                .note("dimension line");
        // Turned towards the outside orbit view, from ahead and to the left of the car.
        SceneNode& label =
            line.add(std::string("Label") + l.name)
                .at({0, 0.12f, 0})
                .turned({0, -55, 0})
                .note("dimension-line label (CameraScale)")
                .with("CameraScale")
                .with("Canvas", {{"worldSpace", true}, {"size", field::floats({0.5f, 0.1f})}});
        label.add(std::string("Label") + l.name + "Text")
            .with("Text", text(l.words, {0.9f, 0.95f, 1, 1}));
        // LineControl gets the canvas node, which carries CameraScale, and not the Text node below
        // it.
        texts.push_back(&label);
    }
    lines.with("LineControl", {{"S", field::nodes(texts)}});
    return lines;
}

// Puts the settings the particle systems share ahead of the caller's own. Nothing merges equal
// names: a caller that passed "texture" as well would leave two entries of that name in the list.
Value::Members sensorFields(Value::Members own) {
    Value::Members fields{{"playOnAwake", false},
                          {"blendMode", "Additive"},
                          {"texture", field::sprite("SensorDot")},
                          {"endColor", field::color({1, 1, 1, 0})}};
    for (auto& f : own) fields.push_back(std::move(f));
    return fields;
}

// The radar: a cone of waves from each bumper, each with a glow ring as a child system. The
// ultrasonic sensors: four short bursts of sound at the corners, under one parent.
const SceneNode& addSensors(SceneGraph& scene) {
    SceneNode& sensors = scene.add("Sensors").note("sensor effects (LeidaParticle)");
    const Color radar{0.2f, 0.8f, 1, 0.9f}, sonic{0.3f, 1, 0.5f, 0.9f};
    std::vector<const SceneNode*> radars;
    for (bool front : {true, false}) {
        const std::string name = front ? "RadarFront" : "RadarRear";
        // A yaw of -90 turns local +Z to world -X and a yaw of 90 turns it to +X, so each wave
        // faces away from its own bumper: the front one at x -2.4, the rear one at x 2.4.
        SceneNode& wave =
            sensors.add(name)
                .at({front ? -2.4f : 2.4f, 0.5f, 0})
                .turned({0, front ? -90.0f : 90.0f, 0})
                .note("millimetre-wave radar effect")
                .with("ParticleSystem", sensorFields({{"emissionRate", 40},
                                                      {"startLifetime", 1.2f},
                                                      {"startSpeed", 3},
                                                      {"startSize", 0.12f},
                                                      {"endSize", 3},
                                                      {"startColor", field::color(radar)},
                                                      {"angle", 30},
                                                      {"radius", 0.3f},
                                                      {"maxParticles", 200},
                                                      {"seed", front ? 11 : 12}}));
        // With rate 0 there is no steady emission; the 12 particles come from the burst. Being a
        // child of the wave, the ring gets no entry of its own in the list for LeidaParticle.
        wave.add(name + "Ring")
            .note("glow ring, a child system")
            .with("ParticleSystem", sensorFields({{"emissionRate", 0},
                                                  {"burstCount", 12},
                                                  {"duration", 0.6f},
                                                  {"startLifetime", 0.6f},
                                                  {"startSpeed", 0.8f},
                                                  {"startSize", 0.2f},
                                                  {"shape", "Edge"},
                                                  {"radius", 0.9f},
                                                  {"startColor", field::color(radar)},
                                                  {"maxParticles", 60},
                                                  {"seed", front ? 21 : 22}}));
        radars.push_back(&wave);
    }
    // Rate 0 and no burst: the parent emits nothing itself and serves as the single node that the
    // "sonic" field takes for the four corners.
    SceneNode& ultrasonic = sensors.add("Ultrasonic")
                                .note("ultrasonic-sensor effect: its corner systems play with it")
                                .with("ParticleSystem", sensorFields({{"emissionRate", 0}}));
    const std::pair<const char*, Vec3> corners[] = {{"SonicFL", {-2.35f, 0.45f, 0.75f}},
                                                    {"SonicFR", {-2.35f, 0.45f, -0.75f}},
                                                    {"SonicRL", {2.35f, 0.45f, 0.75f}},
                                                    {"SonicRR", {2.35f, 0.45f, -0.75f}}};
    // The systems that emit have seeds of their own: 11 and 12 for the waves, 21 and 22 for the
    // rings, 31 to 34 here. The field list is built once per corner, so the seed goes up by one
    // each time.
    int seed = 31;
    for (auto [name, at] : corners)
        ultrasonic.add(name)
            .at(at)
            .note("ultrasonic sensor")
            .with("ParticleSystem", sensorFields({{"emissionRate", 20},
                                                  {"startLifetime", 0.8f},
                                                  {"startSpeed", 0.6f},
                                                  {"startSize", 0.08f},
                                                  {"endSize", 4},
                                                  {"shape", "Sphere"},
                                                  {"radius", 0.05f},
                                                  {"startColor", field::color(sonic)},
                                                  {"maxParticles", 40},
                                                  {"seed", seed++}}));
    sensors.with("LeidaParticle",
                 {{"P", field::nodes(radars)}, {"sonic", field::node(ultrasonic)}});
    return sensors;
}

// Rows top first: a soft disc of colour over black (black adds nothing when blended additively).
std::vector<uint8_t> disc(uint32_t size, Color colour) {
    std::vector<uint8_t> rgb;
    // For size 16 the middle is 7.5, between the two central pixels, which keeps the disc
    // symmetrical.
    const float middle = (float(size) - 1) / 2;
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            // Distance as a share of the half width, which is 8 for size 16. Pixel (0, 7) gives
            // 7.52 / 8 = 0.94, just inside the disc; the corner (0, 0) gives 10.61 / 8 = 1.33,
            // outside it.
            const float d = std::hypot(float(x) - middle, float(y) - middle) / (middle + 0.5f);
            // Without the test the square would rise again past 1 and light the corners: 1.33
            // would give 0.11. At pixel (7, 7) d is 0.088 and k is 0.83, so white peaks at 212,
            // not 255.
            const float k = d < 1 ? (1 - d) * (1 - d) : 0;
            // Alpha is left out. Adding 0.5 before the cast rounds to the nearest value; channels
            // have to lie in 0 to 1, where the largest sum, 255.5, still becomes 255.
            for (float c : {colour.r, colour.g, colour.b})
                rgb.push_back(static_cast<uint8_t>(c * k * 255 + 0.5f));
        }
    return rgb;
}

}  // namespace

// The names have to match those given to field::sprite in the builders here. For 16 by 16 pixels
// disc returns 768 bytes, three per pixel.
void addLabelSprites(Package& pkg) {
    pkg.addSprite("MarkerDot", 16, 16, disc(16, {1, 0.55f, 0.1f, 1}));
    pkg.addSprite("SensorDot", 16, 16, disc(16, Color::white()));
}

// "Sensors" is added to the scene beside "Labels", not below it. The returned pointers aim at
// nodes of the scene and last only as long as it does.
Gen1Labels buildGen1Labels(Package& pkg, SceneGraph& scene) {
    SceneNode& labels = scene.add("Labels").note("labels and markers");
    addFacingMarkers(labels);
    const SceneNode& lines = addDimensionLines(pkg, labels);
    return {&lines, &addSensors(scene)};
}

SceneNode& addWebBillboardMarkers(SceneNode& root) {
    SceneNode& markers = root.add("WebMarkers").note("web-style billboard markers");
    const std::pair<const char*, Vec3> places[] = {{"WebMarkerFront", {-2.2f, 1.1f, 0}},
                                                   {"WebMarkerSide", {0, 1.3f, 1.05f}},
                                                   {"WebMarkerRear", {2.2f, 1.2f, 0}}};
    for (auto [name, at] : places) {
        // Both components sit on the marker and act on it as a whole; the face below it adds only
        // the fixed half turn and the dot.
        SceneNode& marker =
            markers.add(name)
                .at(at)
                .note("turns to the eye, keeps its screen size when asked")
                .with("ScaleRelativeToCamera",
                      {{"m_ScaleFactor", 0.15f}, {"m_ClampValues", field::floats({0.3f, 1})}})
                .with("my.vzweb.BillboardButtons");
        face(marker, {0.15f, 0.15f})
            .add(std::string(name) + "Dot")
            .with("Image", {{"sprite", field::sprite("MarkerDot")}});
    }
    return markers;
}

}  // namespace samples
