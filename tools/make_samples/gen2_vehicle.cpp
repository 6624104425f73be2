#include "gen2_vehicle.h"

#include "fields.h"

namespace samples {
namespace {

using vz::Quat;
using vz::Value;
using vz::Vec3;

constexpr const char* kPaint = "BodyPaint5";  // the colour start-up selects
constexpr float kSideZ = 0.95f;               // outer face of the doors

Vec3 mirrored(Vec3 v) {
    return {v.x, v.y, -v.z};
}

std::vector<float> flat(std::initializer_list<Vec3> keys) {
    std::vector<float> out;
    for (Vec3 k : keys) out.insert(out.end(), {k.x, k.y, k.z});
    return out;
}

std::vector<float> flat(std::initializer_list<Quat> keys) {
    std::vector<float> out;
    for (Quat k : keys) out.insert(out.end(), {k.x, k.y, k.z, k.w});
    return out;
}

Value boolParameter(const std::string& name) {
    return Value::Array{Value::Members{{"name", name}, {"default", false}}};
}

Value::Members transition(const char* from, const char* to, const std::string& parameter,
                          bool value) {
    return {
        {"from", from},
        {"to", to},
        {"conditions", Value::Array{Value::Members{{"parameter", parameter}, {"value", value}}}}};
}

// A state machine of one boolean parameter: idle at start, then the open clip while the
// parameter is true and the close clip once it turns false.
Value::Members openCloseAnimator(const std::string& parameter, const std::string& openClip,
                                 const std::string& closeClip) {
    return {{"parameters", boolParameter(parameter)},
            {"states",
             Value::Array{Value::Members{{"name", "Idle"}},
                          Value::Members{{"name", "Open"}, {"clip", field::clip(openClip)}},
                          Value::Members{{"name", "Close"}, {"clip", field::clip(closeClip)}}}},
            {"transitions", Value::Array{transition("Idle", "Open", parameter, true),
                                         transition("Close", "Open", parameter, true),
                                         transition("Open", "Close", parameter, false)}}};
}

// Spins while "IsOn" holds; stops where it is when it clears.
Value::Members spinAnimator(const std::string& clip) {
    return {{"parameters", boolParameter("IsOn")},
            {"states",
             Value::Array{
                 Value::Members{{"name", "Idle"}},
                 Value::Members{{"name", "Spin"}, {"clip", field::clip(clip)}, {"loop", true}}}},
            {"transitions", Value::Array{transition("Idle", "Spin", "IsOn", true),
                                         transition("Spin", "Idle", "IsOn", false)}}};
}

// Open and close clips moving node between two local positions over seconds.
void slideClips(Package& pkg, const SceneNode& node, const std::string& name, Vec3 open,
                float seconds) {
    const Vec3 closed = node.translation();
    pkg.addClip(name + "Open",
                {{&node, ChannelPath::Translation, {0, seconds}, flat({closed, open})}});
    pkg.addClip(name + "Close",
                {{&node, ChannelPath::Translation, {0, seconds}, flat({open, closed})}});
}

class VehicleBuilder {
  public:
    VehicleBuilder(Package& pkg, SceneNode& root) : pkg_(pkg), root_(root) {}

    Gen2Vehicle build() {
        v_.lookTarget = &root_.add("LookTarget").at({0, 0.8f, 0}).note("aim point of the cameras");
        body();
        doors();
        roof();
        cabin();
        tailgateAndBonnet();
        mirrors();
        flapsAndCharging();
        wheels();
        variants();
        plates();
        lamps();
        return v_;
    }

  private:
    SceneNode& part(SceneNode& parent, const std::string& name, Vec3 at,
                    const std::string& material, Vec3 size, Vec3 center = {}) {
        return parent.add(name).at(at).show(pkg_.box(name, material, size, center));
    }

    void body() {
        SceneNode& body = root_.add("Body")
                              .show(pkg_.box("Body", kPaint, {4.6f, 0.62f, 1.84f}, {0, 0.64f, 0}))
                              .note("lower body shell");
        v_.paintedParts.push_back(&body);
        const std::pair<const char*, float> pillars[] = {
            {"PillarA", -0.92f}, {"PillarB", 0.13f}, {"PillarC", 1.2f}};
        for (auto [name, x] : pillars)
            for (float side : {1.0f, -1.0f}) {
                auto& p = part(body, std::string(name) + (side > 0 ? "L" : "R"),
                               {x, 1.22f, 0.9f * side}, kPaint, {0.08f, 0.55f, 0.06f});
                v_.paintedParts.push_back(&p);
            }
        part(body, "Windscreen", {-1.15f, 1.22f, 0}, "Glass", {0.04f, 0.62f, 1.7f})
            .turned({0, 0, -35});
        for (float side : {1.0f, -1.0f}) {
            auto& strip = part(body, side > 0 ? "BeltLineL" : "BeltLineR",
                               {0.1f, 0.93f, 0.985f * side}, "Chrome", {2.3f, 0.02f, 0.01f});
            v_.trimStrips.push_back(&strip);
        }
        v_.spoilers.push_back(
            &part(body, "SpoilerLow", {1.95f, 1.52f, 0}, "TrimBlack", {0.25f, 0.03f, 1.5f}));
        v_.spoilers.push_back(
            &part(body, "SpoilerHigh", {2.0f, 1.58f, 0}, "TrimBlack", {0.3f, 0.05f, 1.6f})
                 .inactive());
        doorCovers(body);
        panes(body);
        const char* mounts[] = {"WrapMountHood", "WrapMountRoof", "WrapMountSideL",
                                "WrapMountSideR"};
        const Vec3 mountAt[] = {
            {-1.9f, 0.97f, 0}, {0.35f, 1.54f, 0}, {0.5f, 0.6f, 0.99f}, {0.5f, 0.6f, -0.99f}};
        for (int i = 0; i < 4; ++i)
            v_.wrapMounts[i] = &body.add(mounts[i]).at(mountAt[i]).note("wrap film mount");
    }

    // Cover 0 hides with LF, 1 with RF; 2 with LF or LR, 3 with RF or RR.
    void doorCovers(SceneNode& body) {
        const Vec3 at[] = {{-0.4f, 0.32f, 0.97f},
                           {-0.4f, 0.32f, -0.97f},
                           {0.13f, 0.62f, 0.99f},
                           {0.13f, 0.62f, -0.99f}};
        const Vec3 size[] = {
            {1.0f, 0.06f, 0.04f}, {1.0f, 0.06f, 0.04f}, {0.1f, 0.5f, 0.03f}, {0.1f, 0.5f, 0.03f}};
        const char* notes[] = {"door cover: sill of LF", "door cover: sill of RF",
                               "door cover: left B pillar (LF, LR)",
                               "door cover: right B pillar (RF, RR)"};
        for (int i = 0; i < 4; ++i)
            v_.doorCovers[i] =
                &part(body, "DoorCover" + std::to_string(i), at[i], "TrimBlack", size[i])
                     .note(notes[i]);
    }

    // Quarter glass; the pane lists move a pane down its mount's -z, which points down.
    void panes(SceneNode& body) {
        const Vec3 at[] = {{1.55f, 1.2f, 0.93f},
                           {1.55f, 1.2f, -0.93f},
                           {-1.05f, 1.15f, 0.93f},
                           {-1.05f, 1.15f, -0.93f}};
        const char* notes[] = {"left rear quarter glass", "right rear quarter glass",
                               "left front quarter glass", "right front quarter glass"};
        for (int i = 0; i < 4; ++i) {
            const std::string n = std::to_string(i);
            SceneNode& mount = body.add("PaneMount" + n).at(at[i]).turned({-90, 0, 0});
            v_.panes[i] =
                &part(mount, "Pane" + n, {}, "Glass", {0.3f, 0.01f, 0.28f}).note(notes[i]);
        }
    }

    // Door content in body-aligned axes: panel, window glass, handle (and the rear sunshade).
    SceneNode& doorContent(SceneNode& door, const std::string& key, bool left, int slot,
                           int windowSlot) {
        const float out = left ? 1.0f : -1.0f;
        SceneNode& panel =
            door.add("DoorPanel" + key)
                .show(pkg_.box("DoorPanel", kPaint, {1.0f, 0.6f, 0.06f}, {0.5f, -0.25f, 0}));
        v_.paintedParts.push_back(&panel);
        const Vec3 closed{0.5f, 0.27f, 0};
        v_.windows[windowSlot] =
            &part(panel, "Window" + key, closed, "Glass", {0.9f, 0.42f, 0.012f})
                 .note("window slot " + std::to_string(windowSlot + 1));
        v_.windowClosed[windowSlot] = closed;
        v_.windowOpen[windowSlot] = closed + Vec3{0, -0.4f, 0};
        const Vec3 home{0.8f, -0.05f, 0.04f * out};
        SceneNode& handle =
            part(panel, "Handle" + key, home, "Chrome", {0.16f, 0.03f, 0.02f})
                .note("door handle; pops out while a door is open")
                .with("HandlePos", {{"Targetpos", field::vec(home + Vec3{0, 0, 0.025f * out})},
                                    {"Motopos", field::vec(home)}});
        part(handle, "HandleLamp" + key, {0, -0.017f, 0.006f * out}, "HandleLight",
             {0.12f, 0.006f, 0.004f});
        v_.handles[slot] = &handle;
        return panel;
    }

    void doors() {
        struct Layout {
            const char* key;
            bool left, rear;
            float x;
            int windowSlot;
        };
        const Layout layouts[] = {{"LF", true, false, -0.9f, 0},
                                  {"RF", false, false, -0.9f, 2},
                                  {"LR", true, true, 0.15f, 1},
                                  {"RR", false, true, 0.15f, 3}};
        for (int slot = 0; slot < 4; ++slot) {
            const Layout& s = layouts[slot];
            const Vec3 at{s.x, 0.85f, kSideZ * (s.left ? 1 : -1)};
            SceneNode* door;
            if (s.rear) {
                // Rail axes: local z outward on the left (inward on the right), x toward the rear.
                door = &root_.add(std::string("Slide") + s.key)
                            .at(at)
                            .note("sliding door rail")
                            .add(std::string("Door") + s.key)
                            .note("sliding rear door; closed at the rail's origin");
            } else {
                // Hinge axes: local z points down, so +60 about z swings a left door out and
                // -60 a right one.
                door = &root_.add(std::string("Hinge") + s.key)
                            .at(at)
                            .turned({90, 0, 0})
                            .note("front door hinge")
                            .add(std::string("Door") + s.key)
                            .note("front door pivot; swings about its local z");
            }
            SceneNode& panel = doorContent(*door, s.key, s.left, slot, s.windowSlot);
            if (s.rear)
                sunshade(panel, s.key, s.left);
            else
                panel.turned({-90, 0, 0});  // back to body-aligned axes
            v_.doors[slot] = door;
        }
    }

    void sunshade(SceneNode& panel, const std::string& key, bool left) {
        const int slot = left ? 0 : 1;
        const float in = left ? -1.0f : 1.0f;
        v_.sunshadeDown[slot] = {0.5f, -0.16f, 0.03f * in};
        v_.sunshadeUp[slot] = {0.5f, 0.27f, 0.03f * in};
        v_.sunshades[slot] =
            &part(panel, "Sunshade" + key, v_.sunshadeDown[slot], "Sunshade", {0.85f, 0.4f, 0.005f})
                 .note("rear window sunshade, rolled down");
    }

    void roof() {
        SceneNode& roof = root_.add("Roof")
                              .at({0.35f, 1.5f, 0})
                              .show(pkg_.box("Roof", "RoofBlack", {2.5f, 0.06f, 1.76f}));
        v_.roofParts.push_back(&roof);
        SceneNode& glass =
            part(roof, "RoofWindow", {-0.25f, 0.035f, 0}, "Glass", {0.7f, 0.02f, 1.0f})
                .note("roof window; state machine \"IsOn\"");
        slideClips(pkg_, glass, "RoofWindow", {0.2f, 0.06f, 0}, 2);
        glass.with("Animator", openCloseAnimator("IsOn", "RoofWindowOpen", "RoofWindowClose"));
        v_.roofWindow = &glass;
        SceneNode& cover =
            part(roof, "TopCover", {-0.25f, 0.055f, 0}, "TrimBlack", {0.75f, 0.015f, 1.05f})
                .note("roof top cover; state machine \"IsOn\"");
        slideClips(pkg_, cover, "TopCover", {0.45f, 0.06f, 0}, 3);
        cover.with("Animator", openCloseAnimator("IsOn", "TopCoverOpen", "TopCoverClose"));
        v_.topCover = &cover;
        // Roof sunshade rolls, drawn: their local x scale is the state (14 and 30 drawn).
        SceneNode& front =
            roof.add("RoofFront")
                .at({-0.6f, -0.04f, 0})
                .scaled({14, 1, 1})
                .note("front roll of the roof sunshade (x scale 14 drawn, 1 retracted)");
        part(front, "RoofFrontBlind", {0.02f, 0, 0}, "Sunshade", {0.04f, 0.008f, 0.9f});
        SceneNode& back =
            roof.add("RoofBack")
                .at({0.6f, -0.04f, 0})
                .scaled({30, 1, 1})
                .note("rear roll of the roof sunshade (x scale 30 drawn, 1 retracted)");
        part(back, "RoofBackBlind", {-0.01f, 0, 0}, "Sunshade", {0.02f, 0.008f, 0.9f});
        v_.roofFront = &front;
        v_.roofBack = &back;
        // Stowed at the mount's origin, level; deployed the screen turns to face the rear seats.
        SceneNode& mount = roof.add("RearScreenMount").at({0.05f, -0.06f, 0});
        v_.rearScreenPivot = &part(mount, "RearScreenPivot", {}, "Metal", {0.06f, 0.03f, 0.1f})
                                  .note("rear screen pivot, stowed");
        v_.rearScreen = &part(mount, "RearScreen", {}, "Screen", {0.22f, 0.02f, 0.36f})
                             .note("rear screen, stowed");
    }

    SceneNode& seat(SceneNode& parent, const std::string& name, Vec3 at, Vec3 size) {
        SceneNode& s = part(parent, name, at, "SeatBlack", size, {0, 0.06f, 0});
        SceneNode& back = part(s, name + "Back", {size.x * 0.5f - 0.05f, 0.4f, 0}, "SeatBlack",
                               {0.1f, 0.6f, size.z});
        v_.seats.push_back(&s);
        v_.seats.push_back(&back);
        return s;
    }

    void cabin() {
        SceneNode& cabin = root_.add("Cabin");
        v_.interiorParts.push_back(
            &part(cabin, "Dashboard", {-0.95f, 0.95f, 0}, "Interior0", {0.3f, 0.25f, 1.7f}));
        v_.interiorParts.push_back(
            &part(cabin, "CabinFloor", {0.2f, 0.36f, 0}, "Interior0", {2.6f, 0.02f, 1.7f}));
        // The rail's local x points to the rear: the seat slides back along it.
        SceneNode& rail = cabin.add("SeatRail").at({-0.1f, 0.45f, 0.42f});
        v_.driverSeat = &seat(rail, "DriverSeat", {}, {0.5f, 0.12f, 0.5f})
                             .note("driver seat; slides back when LF opens");
        seat(cabin, "PassengerSeat", {-0.1f, 0.45f, -0.42f}, {0.5f, 0.12f, 0.5f});
        seat(cabin, "RearBench", {0.95f, 0.45f, 0}, {0.5f, 0.12f, 1.5f});
        SceneNode& pedals = cabin.add("Pedals").at({-0.85f, 0.42f, 0.42f});
        v_.pedals.push_back(
            &part(pedals, "PedalAccel", {0, 0, -0.08f}, "Metal", {0.03f, 0.12f, 0.06f}));
        v_.pedals.push_back(
            &part(pedals, "PedalBrake", {0, 0, 0.06f}, "Metal", {0.03f, 0.1f, 0.08f}));
        // The fridge's home is its mount's origin; it slides out toward the rear (local +x).
        SceneNode& fridge = cabin.add("FridgeMount")
                                .at({0.4f, 0.45f, 0})
                                .add("Fridge")
                                .note("sliding fridge, home at its mount's origin");
        v_.fridge = &fridge;
        v_.fridges[0] =
            &part(fridge, "FridgeCompact", {}, "Metal", {0.3f, 0.3f, 0.25f}, {0, 0.15f, 0})
                 .note("fridge variant 0");
        v_.fridges[1] =
            &part(fridge, "FridgeStandard", {}, "Interior2", {0.35f, 0.35f, 0.3f}, {0, 0.175f, 0})
                 .inactive()
                 .note("fridge variant 1");
        v_.fridges[2] =
            &part(fridge, "FridgeDual", {}, "TrimBlack", {0.4f, 0.35f, 0.35f}, {0, 0.175f, 0})
                 .inactive()
                 .note("fridge variant 2");
    }

    void tailgateAndBonnet() {
        // Hinged at the rear roof edge; +80 about z swings it up and out.
        SceneNode& tailgate =
            root_.add("Tailgate")
                .at({2.28f, 1.5f, 0})
                .show(pkg_.box("Tailgate", kPaint, {0.06f, 0.9f, 1.76f}, {0, -0.45f, 0}));
        tailgate.note("tailgate pivot (hinge)");
        part(tailgate, "RearWindow", {0.035f, -0.22f, 0}, "Glass", {0.02f, 0.35f, 1.4f});
        v_.tailgate = tailgate_ = &tailgate;
        v_.paintedParts.push_back(&tailgate);
        for (float side : {1.0f, -1.0f}) {
            auto& strut =
                root_.add(side > 0 ? "StrutL" : "StrutR")
                    .at({2.2f, 1.0f, 0.8f * side})
                    .show(pkg_.cylinder("Strut", "Metal", 0.012f, 0.45f, Axis::Y, {0, 0.225f, 0}))
                    .note("tailgate strut");
            (side > 0 ? v_.strutL : v_.strutR) = &strut;
        }
        // Hinged at its rear edge; the state machine's "open" lifts the front edge.
        SceneNode& bonnet =
            root_.add("Bonnet")
                .at({-1.35f, 0.97f, 0})
                .show(pkg_.box("Bonnet", kPaint, {0.95f, 0.04f, 1.76f}, {-0.475f, 0, 0}));
        bonnet.note("bonnet pivot; state machine \"open\"");
        const Quat open = Quat::euler({0, 0, -50});
        pkg_.addClip("BonnetOpen",
                     {{&bonnet, ChannelPath::Rotation, {0, 1.5f}, flat({Quat::identity(), open})}});
        pkg_.addClip("BonnetClose",
                     {{&bonnet, ChannelPath::Rotation, {0, 1.5f}, flat({open, Quat::identity()})}});
        bonnet.with("Animator", openCloseAnimator("open", "BonnetOpen", "BonnetClose"));
        v_.bonnet = &bonnet;
        v_.paintedParts.push_back(&bonnet);
    }

    void mirrors() {
        for (float side : {1.0f, -1.0f}) {
            SceneNode& m = root_.add(side > 0 ? "MirrorL" : "MirrorR")
                               .at({-0.85f, 1.02f, 0.96f * side})
                               .show(pkg_.box(side > 0 ? "MirrorL" : "MirrorR", "MirrorBlack",
                                              {0.1f, 0.09f, 0.2f}, {0, 0.04f, 0.1f * side}))
                               .note("exterior mirror pivot; folds about y");
            v_.mirrorHousings.push_back(&m);
            (side > 0 ? mirrorL_ : mirrorR_) = &m;
        }
        v_.mirrorL = mirrorL_;
        v_.mirrorR = mirrorR_;
    }

    // Both flaps sit on the left rear quarter, behind the sliding door's travel. Their mounts
    // turn local z upward, so an opening about z swings a flap out on a vertical hinge.
    void flapsAndCharging() {
        auto flap = [&](const char* name, float x, const char* note) -> const SceneNode* {
            SceneNode& mount = root_.add(std::string("FlapMount") + name)
                                   .at({x, 0.95f, 0.93f})
                                   .turned({-90, 0, 0});
            SceneNode& f = part(mount, std::string("Flap") + name, {}, kPaint,
                                {0.16f, 0.012f, 0.16f}, {0.08f, -0.006f, 0});
            v_.paintedParts.push_back(&f);
            return &f.note(note);
        };
        v_.flapFuel = flap("Fuel", 1.3f, "fuel flap, closed");
        v_.flapCharge = flap("Charge", 1.55f, "charge-port flap, closed");

        SceneNode& lines = root_.add("Chargelines").note("fallback parent of the two cables");
        SceneNode& charge = lines.add("ChargeCable")
                                .at({1.63f, 0.45f, 1.0f})
                                .inactive()
                                .show(pkg_.cylinder("Cable", "CableGlow", 0.015f, 0.9f, Axis::Y));
        part(charge, "ChargeCableBar", {0, 0.3f, 0.02f}, "ChargeBarGlow", {0.05f, 0.12f, 0.01f});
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
        for (int i = 0; i < 2; ++i) {
            const std::string n = names[i];
            SceneNode& s =
                part(stations, n, {1.7f, 0, 1.9f}, "StationBody", size[i], {0, size[i].y * 0.5f, 0})
                    .inactive()
                    .note("charging station variant " + std::to_string(i + 1) + ", with its cable");
            part(s, n + "Cable", {-0.05f, 0.55f, -0.45f}, "CableGlow", {0.03f, 0.03f, 0.9f});
            part(s, n + "Bar", {0, size[i].y * 0.7f, -size[i].z * 0.5f - 0.005f}, "ChargeBarGlow",
                 {0.12f, 0.2f, 0.01f});
            v_.stations[i] = &s;
        }
    }

    void wheels() {
        SceneNode& group = root_.add("Wheels").note("wheel-spin state machine \"IsOn\"");
        const char* keys[] = {"LF", "RF", "LR", "RR"};
        const Vec3 at[] = {{-1.45f, 0.36f, 0.82f},
                           {-1.45f, 0.36f, -0.82f},
                           {1.45f, 0.36f, 0.82f},
                           {1.45f, 0.36f, -0.82f}};
        std::vector<ClipChannel> spin;
        for (int i = 0; i < 4; ++i) {
            SceneNode& w = group.add(std::string("Wheel") + keys[i])
                               .at(at[i])
                               .show(pkg_.cylinder("Tyre", "Tyre", 0.36f, 0.24f, Axis::Z));
            w.note("wheel; spins about its local z");
            SceneNode& rim = w.add(std::string("Rim") + keys[i])
                                 .show(pkg_.cylinder("Rim", "RimSilver", 0.24f, 0.26f, Axis::Z));
            v_.wheels[i] = &w;
            v_.rims[i] = &rim;
            spin.push_back(
                {&rim,
                 ChannelPath::Rotation,
                 {0, 0.25f, 0.5f, 0.75f, 1},
                 flat({Quat::euler({0, 0, 0}), Quat::euler({0, 0, 90}), Quat::euler({0, 0, 180}),
                       Quat::euler({0, 0, 270}), Quat::euler({0, 0, 360})})});
        }
        pkg_.addClip("WheelSpin", spin);
        group.with("Animator", spinAnimator("WheelSpin"));
        v_.wheelGroup = &group;

        SceneNode& step =
            part(root_, "FootStep", {0.65f, 0.28f, 0.9f}, "TrimBlack", {0.8f, 0.03f, 0.2f})
                .note("foot step; state machine \"IsOn\"");
        slideClips(pkg_, step, "FootStep", {0.65f, 0.24f, 1.08f}, 1);
        step.with("Animator", openCloseAnimator("IsOn", "FootStepOpen", "FootStepClose"));
        v_.footStep = &step;
    }

    // Trim pair, detail levels and the four model-style groups, authored as style 1.
    void variants() {
        SceneNode& trim = root_.add("Trim");
        v_.trimAce = &part(trim, "TrimAce", {-2.28f, 0.36f, 0}, "TrimBlack", {0.1f, 0.05f, 1.6f})
                          .note("trim variant Ace");
        v_.trimLux = &part(trim, "TrimLux", {-2.28f, 0.36f, 0}, "Chrome", {0.1f, 0.05f, 1.6f})
                          .inactive()
                          .note("trim variant Lux");
        SceneNode& detail = root_.add("Detail");
        v_.highDetail.push_back(
            &part(detail, "HighDetail", {-2.31f, 0.62f, 0}, "Chrome", {0.02f, 0.2f, 1.0f})
                 .note("high-detail grille"));
        v_.lowDetail.push_back(
            &part(detail, "LowDetail", {-2.31f, 0.62f, 0}, "TrimBlack", {0.02f, 0.2f, 1.0f})
                 .inactive()
                 .note("low-detail grille"));
        SceneNode& styles = root_.add("Styles");
        struct Style {
            const char* name;
            NodeList* group;
            Vec3 at, size;
            const char* material;
            bool shown;
        };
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
        SceneNode& group = root_.add("Plates").note("licence plates");
        v_.plateGroup = &group;
        const vz::Vec2 plateSize{0.48f, 0.14f};
        for (bool front : {true, false}) {
            const std::string key = front ? "PlateFront" : "PlateRear";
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
                return &plate.add(key + suffix)
                            .with("Text", {{"text", text},
                                           {"color", field::color({0.05f, 0.05f, 0.05f, 1})},
                                           {"anchorMin", field::floats({0.5f, 0.5f})},
                                           {"anchorMax", field::floats({0.5f, 0.5f})},
                                           {"offsetMin", field::floats({x - 0.04f, -0.04f})},
                                           {"offsetMax", field::floats({x + 0.04f, 0.04f})}});
            };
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
        auto pair = [&](float x, float y, float z) {
            return std::vector<Mount>{{&lampRoot, {x, y, z}}, {&lampRoot, mirrored({x, y, z})}};
        };
        auto both = [](std::vector<Mount> a, const std::vector<Mount>& b) {
            a.insert(a.end(), b.begin(), b.end());
            return a;
        };
        struct Group {
            const char* field;
            const char* material;
            std::vector<Mount> mounts;
        };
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
                const std::string name = std::string(g.field) + "_" + std::to_string(i);
                members.push_back(&g.mounts[i]
                                       .first->add(name)
                                       .at(g.mounts[i].second)
                                       .show(pkg_.box("Lamp", g.material, {0.03f, 0.04f, 0.1f}))
                                       .inactive());
            }
            v_.lamps.emplace_back(g.field, std::move(members));
        }
    }

    Package& pkg_;
    SceneNode& root_;
    Gen2Vehicle v_;
    SceneNode* tailgate_ = nullptr;
    SceneNode *mirrorL_ = nullptr, *mirrorR_ = nullptr;
};

}  // namespace

Gen2Vehicle buildGen2Vehicle(Package& pkg, SceneNode& root) {
    return VehicleBuilder(pkg, root).build();
}

}  // namespace samples
