/*
 * Builds the second-generation vehicle under a given root node and returns pointers to the parts
 * that the scene's components drive. Shared part methods from the base class make the common body,
 * and the methods here add sliding rear doors, sunshades, flaps, charging equipment, style
 * variants, plates and lamp groups. They all write into one result object, which is copied out at
 * the end. Some steps hang nodes on parts made by earlier steps, so the build order matters.
 * Positions are in the closed, unlit state in which the scene starts.
 */
#include "gen2_vehicle.h"

#include "fields.h"

namespace samples {
namespace {

using vz::Value;
using vz::Vec3;

// Reflects a point across the vehicle's centre plane, from left to right: {-2.305, 0.78, 0.62}
// becomes {-2.305, 0.78, -0.62}.
Vec3 mirrored(Vec3 v) {
    return {v.x, v.y, -v.z};
}

// Holds the result, so that it exists before the part builder that fills it.
struct Gen2Result {
    Gen2Vehicle v_;
};

// Bases are initialised in the order listed here, so the result holder has to stay in front of the
// part builder, whose constructor is given v_.
class VehicleBuilder : Gen2Result, VehicleParts {
  public:
    VehicleBuilder(Package& pkg, SceneNode& root) : VehicleParts(pkg, root, v_) {}

    // Meant to run once per builder, since several steps append to lists and a second run would
    // add the same parts again. tailgate() and mirrors() must come before lamps(), which hangs
    // lamps on the nodes they leave in tailgate_, mirrorL_ and mirrorR_.
    Gen2Vehicle build() {
        lookTarget();
        bodyExtras(body());
        doors();
        roof();
        seats(cabin());
        tailgate();
        bonnet(true);
        mirrors();
        flapsAndCharging();
        wheels(true);
        footStep();
        variants();
        plates();
        lamps();
        return v_;
    }

  private:
    // Spoilers (model-style slot 3) and the wrap film mounts.
    void bodyExtras(SceneNode& body) {
        // List order is variant order: low first and visible, high second and inactive, so that
        // one spoiler shows at the start.
        v_.spoilers.push_back(
            &part(body, "SpoilerLow", {1.95f, 1.52f, 0}, "TrimBlack", {0.25f, 0.03f, 1.5f}));
        v_.spoilers.push_back(
            &part(body, "SpoilerHigh", {2.0f, 1.58f, 0}, "TrimBlack", {0.3f, 0.05f, 1.6f})
                 .inactive());
        // The names, the positions below and v_.wrapMounts share one index. The film pieces and
        // their offsets are listed in the same order, so reordering the mounts would put films on
        // the wrong panels.
        const char* mounts[] = {"WrapMountHood", "WrapMountRoof", "WrapMountSideL",
                                "WrapMountSideR"};
        const Vec3 mountAt[] = {
            {-1.9f, 0.97f, 0}, {0.35f, 1.54f, 0}, {0.5f, 0.6f, 0.99f}, {0.5f, 0.6f, -0.99f}};
        for (int i = 0; i < 4; ++i)
            v_.wrapMounts[i] = &body.add(mounts[i]).at(mountAt[i]).note("wrap film mount");
    }

    // Swing doors in front; the rear doors slide on rails whose local z points outward on the
    // left (inward on the right) and x toward the rear, and carry a window sunshade.
    void doors() {
        // The last two numbers are the door slot and the window slot, which count differently.
        // Doors go LF, RF, LR, RR, but windows go down one side and then the other: LF 0, LR 1, RF
        // 2, RR 3. That is why RF has door slot 1 and window slot 2.
        swingDoor("LF", true, -0.9f, 0, 0, true);
        swingDoor("RF", false, -0.9f, 1, 2, true);
        const std::pair<const char*, bool> rear[] = {{"LR", true}, {"RR", false}};
        for (int i = 0; i < 2; ++i) {
            auto [key, left] = rear[i];
            // The rail stays fixed on the body side and the door is its child, so a closed door
            // has local position zero and the slide can be given as an offset from there.
            SceneNode& door = root_.add(std::string("Slide") + key)
                                  .at({0.15f, 0.85f, kSideZ * (left ? 1 : -1)})
                                  .note("sliding door rail")
                                  .add(std::string("Door") + key)
                                  .note("sliding rear door; closed at the rail's origin");
            // The shade hangs from the door's content, so it travels with the sliding door. Door
            // slots here are 2 and 3, window slots 1 and 3.
            sunshade(doorContent(door, key, left, 2 + i, left ? 1 : 3, true), key, left);
            v_.doors[2 + i] = &door;
        }
    }

    // Stores both end positions for the mechanics and places the shade at the lower one, so that
    // the scene agrees with the stored start position.
    void sunshade(SceneNode& panel, const std::string& key, bool left) {
        const int slot = left ? 0 : 1;
        // Sign that points into the cabin: the left door faces +z, so its shade sits at z -0.03,
        // and the right one at +0.03.
        const float in = left ? -1.0f : 1.0f;
        v_.sunshadeDown[slot] = {0.5f, -0.16f, 0.03f * in};
        v_.sunshadeUp[slot] = {0.5f, 0.27f, 0.03f * in};
        v_.sunshades[slot] =
            &part(panel, "Sunshade" + key, v_.sunshadeDown[slot], "Sunshade", {0.85f, 0.4f, 0.005f})
                 .note("rear window sunshade, rolled down");
    }

    // Both seats are fixed, so the nodes that seat() returns are not kept here.
    void seats(SceneNode& cabin) {
        seat(cabin, "PassengerSeat", {-0.1f, 0.45f, -0.42f}, {0.5f, 0.12f, 0.5f});
        seat(cabin, "RearBench", {0.95f, 0.45f, 0}, {0.5f, 0.12f, 1.5f});
    }

    // Both flaps sit on the left rear quarter, behind the sliding door's travel. Their mounts
    // turn local z upward, so an opening about z swings a flap out on a vertical hinge.
    void flapsAndCharging() {
        auto flap = [&](const char* name, float x, const char* note) -> const SceneNode* {
            SceneNode& mount = root_.add(std::string("FlapMount") + name)
                                   .at({x, 0.95f, 0.93f})
                                   .turned({-90, 0, 0});
            // The box is offset by half its 0.16 width, so it spans x 0 to 0.16 from the mount and
            // swings on its front edge. Offset by half its thickness as well, it has one face
            // level with the hinge.
            SceneNode& f = part(mount, std::string("Flap") + name, {}, kPaint,
                                {0.16f, 0.012f, 0.16f}, {0.08f, -0.006f, 0});
            // Listed as painted so that the flap follows the body colour.
            v_.paintedParts.push_back(&f);
            return &f.note(note);
        };
        // With the front edges at 1.3 and 1.55, the flaps cover x 1.3 to 1.46 and 1.55 to 1.71,
        // leaving 0.09 between them.
        v_.flapFuel = flap("Fuel", 1.3f, "fuel flap, closed");
        v_.flapCharge = flap("Charge", 1.55f, "charge-port flap, closed");

        SceneNode& lines = root_.add("Chargelines").note("fallback parent of the two cables");
        // x 1.63 is the middle of the charge flap: its edge at 1.55 plus half its width, 0.08.
        SceneNode& charge = lines.add("ChargeCable")
                                .at({1.63f, 0.45f, 1.0f})
                                .inactive()
                                .show(pkg_.cylinder("Cable", "CableGlow", 0.015f, 0.9f, Axis::Y));
        part(charge, "ChargeCableBar", {0, 0.3f, 0.02f}, "ChargeBarGlow", {0.05f, 0.12f, 0.01f});
        // Set 0.05 further out than the charging cable and given its own two materials, so that
        // the mechanics can colour charging and discharging separately. The bar is a child and is
        // hidden along with its cable.
        SceneNode& discharge =
            lines.add("DischargeCable")
                .at({1.63f, 0.45f, 1.05f})
                .inactive()
                .show(pkg_.cylinder("Cable", "DischargeCableGlow", 0.015f, 0.9f, Axis::Y));
        part(discharge, "DischargeCableBar", {0, 0.3f, 0.02f}, "DischargeBarGlow",
             {0.05f, 0.12f, 0.01f});
        v_.chargeCable = &charge.note("charging cable, hidden");
        v_.dischargeCable = &discharge.note("discharging cable, hidden");

        SceneNode& stations = root_.add("ChargingStations");
        const char* names[] = {"StationAC", "StationDC"};
        const Vec3 size[] = {{0.3f, 1.2f, 0.2f}, {0.5f, 1.6f, 0.4f}};
        // Both stations stand on the same spot and start inactive, so they are alternatives and
        // not meant to show together.
        for (int i = 0; i < 2; ++i) {
            const std::string n = names[i];
            // The box is raised by half its height so that the node's origin is at floor level:
            // the 1.2 high station has its centre at 0.6.
            SceneNode& s =
                part(stations, n, {1.7f, 0, 1.9f}, "StationBody", size[i], {0, size[i].y * 0.5f, 0})
                    .inactive()
                    .note("charging station variant " + std::to_string(i + 1) + ", with its cable");
            // Runs from the station toward the vehicle: 0.9 long and centred at z -0.45, it
            // reaches from the station's z 1.9 to 1.0, just outside the flap at 0.93.
            part(s, n + "Cable", {-0.05f, 0.55f, -0.45f}, "CableGlow", {0.03f, 0.03f, 0.9f});
            // Lies on the face toward the vehicle. For the first station z is -0.2 * 0.5 - 0.005 =
            // -0.105, so the 0.01 deep bar touches the front without sinking into it, at height
            // 1.2 * 0.7 = 0.84.
            part(s, n + "Bar", {0, size[i].y * 0.7f, -size[i].z * 0.5f - 0.005f}, "ChargeBarGlow",
                 {0.12f, 0.2f, 0.01f});
            v_.stations[i] = &s;
        }
    }

    // Trim pair, detail levels and the four model-style groups, authored as style 1.
    void variants() {
        trims();
        SceneNode& detail = root_.add("Detail");
        // The two grilles have the same place and size and differ in material, so exactly one of
        // them should be active at a time.
        v_.highDetail.push_back(
            &part(detail, "HighDetail", {-2.31f, 0.62f, 0}, "Chrome", {0.02f, 0.2f, 1.0f})
                 .note("high-detail grille"));
        v_.lowDetail.push_back(
            &part(detail, "LowDetail", {-2.31f, 0.62f, 0}, "TrimBlack", {0.02f, 0.2f, 1.0f})
                 .inactive()
                 .note("low-detail grille"));
        SceneNode& styles = root_.add("Styles");
        // The group pointer names the list in v_ that receives the node, so one loop can fill all
        // four lists.
        struct Style {
            const char* name;
            NodeList* group;
            Vec3 at, size;
            const char* material;
            bool shown;
        };
        // Low and high of each pair share a position. Only ExteriorHigh is shown, as the starting
        // style calls for; both interior groups begin hidden.
        const Style list[] = {
            {"ExteriorLow",
             &v_.exteriorLow,
             {0, 0.36f, 0},
             {4.0f, 0.05f, 1.9f},
             "TrimBlack",
             false},
            {"ExteriorHigh", &v_.exteriorHigh, {0, 0.36f, 0}, {4.0f, 0.05f, 1.9f}, "Chrome", true},
            {"InteriorLow",
             &v_.interiorLow,
             {-0.8f, 1.1f, 0},
             {0.02f, 0.15f, 0.25f},
             "TrimBlack",
             false},
            {"InteriorHigh",
             &v_.interiorHigh,
             {-0.8f, 1.1f, 0},
             {0.02f, 0.15f, 0.45f},
             "Screen",
             false},
        };
        for (const Style& s : list) {
            SceneNode& n = part(styles, s.name, s.at, s.material, s.size).note("model-style group");
            if (!s.shown) n.inactive();
            s.group->push_back(&n);
        }
    }

    // Each plate is a world-space canvas turned so that its front faces out of the vehicle; the
    // plate's box sits just behind the canvas plane, so that the labels are not inside it.
    void plates() {
        // Kept through a non-const pointer, because the scene attaches the plate component to this
        // node later.
        SceneNode& group = root_.add("Plates").note("licence plates");
        v_.plateGroup = &group;
        const vz::Vec2 plateSize{0.48f, 0.14f};
        for (bool front : {true, false}) {
            const std::string key = front ? "PlateFront" : "PlateRear";
            // The canvas size and the box come from the same plateSize, so they stay equal. The
            // box is 0.01 deep and centred at z -0.007, so it ends 0.002 behind the canvas plane.
            SceneNode& plate =
                group.add(key)
                    .at({front ? -2.32f : 2.32f, front ? 0.45f : 0.55f, 0})
                    .turned({0, front ? -90.0f : 90.0f, 0})
                    .show(pkg_.box(key, "PlateWhite", {plateSize.x, plateSize.y, 0.01f},
                                   {0, 0, -0.007f}))
                    .with("Canvas", {{"worldSpace", true},
                                     {"size", field::floats({plateSize.x, plateSize.y})}});
            // Centred on the canvas: x from its middle, each line 8 cm high.
            auto label = [&](const char* suffix, float x, const char* text) -> const SceneNode* {
                // Both anchors are at the canvas centre, so the offsets are plain distances from
                // it: x -0.195 gives a label from -0.235 to -0.155, inside the half width of 0.24.
                return &plate.add(key + suffix)
                            .with("Text", {{"text", text},
                                           {"color", field::color({0.05f, 0.05f, 0.05f, 1})},
                                           {"anchorMin", field::floats({0.5f, 0.5f})},
                                           {"anchorMax", field::floats({0.5f, 0.5f})},
                                           {"offsetMin", field::floats({x - 0.04f, -0.04f})},
                                           {"offsetMax", field::floats({x + 0.04f, 0.04f})}});
            };
            // Three separate labels, so that the plate component can set each part of the number
            // on its own.
            const SceneNode* province = label("Province", -0.195f, "京");
            const SceneNode* first = label("First", -0.125f, "A");
            const SceneNode* rest = label("Rest", 0.05f, "D12345");
            plate.with("VZCarPlate", {{"province", field::node(*province)},
                                      {"first", field::node(*first)},
                                      {"rest", field::node(*rest)}});
            v_.plates.push_back(&plate);
        }
    }

    void lamps() {
        SceneNode& lampRoot = root_.add("Lamps").note("lamps, all off (inactive)");
        using Mount = std::pair<SceneNode*, Vec3>;
        // Left lamp first, then its mirror image. Both hang on the lamp root, which has no offset,
        // so the coordinates are those of the vehicle.
        auto pair = [&](float x, float y, float z) {
            return std::vector<Mount>{{&lampRoot, {x, y, z}}, {&lampRoot, mirrored({x, y, z})}};
        };
        // Appends the second pair to a copy of the first, so front lamps get indices 0 and 1 and
        // rear lamps 2 and 3.
        auto both = [](std::vector<Mount> a, const std::vector<Mount>& b) {
            a.insert(a.end(), b.begin(), b.end());
            return a;
        };
        struct Group {
            const char* field;
            const char* material;
            std::vector<Mount> mounts;
        };
        // Each mount pairs a parent with a position local to it. The high brake light hangs on the
        // tailgate and the welcome and side turn lamps on the mirrors, so they move with those
        // parts; their left and right positions are written out by hand. The hazard flash has four
        // lamps of its own, apart from the turn signals.
        const Group groups[] = {
            {"DippedLights", "LampWhite", pair(-2.305f, 0.78f, 0.62f)},
            {"lightFront_Far", "LampWhite", pair(-2.305f, 0.78f, 0.74f)},
            {"turnLight_F", "LampAmber", pair(-2.305f, 0.78f, 0.85f)},
            {"turnLight_B", "LampAmber", pair(2.305f, 0.9f, 0.78f)},
            {"GrilleLights_F", "LampWhite", {{&lampRoot, {-2.305f, 0.66f, 0}}}},
            {"SBL", "LampWhite", pair(-2.305f, 0.42f, 0.78f)},
            {"RearPositionLight", "LampRed", pair(2.305f, 0.98f, 0.66f)},
            {"HighBrakeLight", "LampRed", {{tailgate_, {0.035f, -0.04f, 0}}}},
            {"Brake_lights_B", "LampRed", pair(2.305f, 0.86f, 0.62f)},
            {"Reversing_lights", "LampWhite", pair(2.305f, 0.72f, 0.55f)},
            {"Fog_lights", "LampRed", {{&lampRoot, {2.305f, 0.42f, 0.55f}}}},
            {"licenseLight", "LampWhite", {{&lampRoot, {2.33f, 0.66f, 0}}}},
            {"ADAS_lights", "LampCyan", pair(-1.05f, 1.4f, 0.15f)},
            {"WelcomeLight",
             "LampWhite",
             {{mirrorL_, {0, -0.01f, 0.12f}}, {mirrorR_, {0, -0.01f, -0.12f}}}},
            {"SideTurnSignalsLight",
             "LampAmber",
             {{mirrorL_, {-0.05f, 0.04f, 0.16f}}, {mirrorR_, {-0.05f, 0.04f, -0.16f}}}},
            {"HazardWarningFlash", "LampAmber",
             both(pair(-2.3f, 0.86f, 0.86f), pair(2.3f, 0.95f, 0.86f))},
            {"ChargingPortLight", "LampGreen", {{&lampRoot, {1.65f, 0.95f, 0.935f}}}},
            {"SidePositionLight", "LampAmber",
             both(pair(-2.0f, 0.74f, 0.935f), pair(2.0f, 0.8f, 0.935f))},
            {"HALO_lights", "LampWhite", pair(-2.305f, 0.86f, 0.5f)},
        };
        for (const Group& g : groups) {
            NodeList members;
            for (size_t i = 0; i < g.mounts.size(); ++i) {
                // Field name plus index, such as HazardWarningFlash_3, which keeps node names
                // distinct within the vehicle.
                const std::string name = std::string(g.field) + "_" + std::to_string(i);
                // Each lamp is switched off itself while the "Lamps" root stays active, so
                // lighting a group means activating every node in its list.
                members.push_back(
                    &lamp(*g.mounts[i].first, name, g.mounts[i].second, g.material).inactive());
            }
            v_.lamps.emplace_back(g.field, std::move(members));
        }
    }
};

}  // namespace

// The builder lasts for this one statement. The result is copied out of it, while the nodes belong
// to the tree under root and stay there.
Gen2Vehicle buildGen2Vehicle(Package& pkg, SceneNode& root) {
    return VehicleBuilder(pkg, root).build();
}

}  // namespace samples
