#include "gen1_vehicle.h"

#include "fields.h"

namespace samples {
namespace {

using vz::Vec3;

Vec3 mirrored(Vec3 v) {
    return {v.x, v.y, -v.z};
}

// Holds the result, so that it exists before the part builder that fills it.
struct Gen1Result {
    Gen1Vehicle v_;
};

// The back that VehicleParts::seat gives every seat as its first child.
SceneNode& backOf(const SceneNode& seat) {
    return *seat.children().front();
}

class VehicleBuilder : Gen1Result, VehicleParts {
  public:
    VehicleBuilder(Package& pkg, SceneNode& root) : VehicleParts(pkg, root, v_) {}

    Gen1Vehicle build() {
        lookTarget();
        body();
        doors();
        roofCover(roof());
        SceneNode& inside = cabin();
        seats(inside);
        screen(inside);
        tailgate();
        bonnet(false);
        mirrors();
        flaps();
        wheels(false);
        footStep();
        trimGroups();
        topLine();
        lamps();
        return v_;
    }

  private:
    // Slots LF, RF, LR, RR; window slots LF 1, LR 2, RF 3, RR 4. The handles are moved by
    // their hotspot buttons, not by movers of their own.
    void doors() {
        swingDoor("LF", true, -0.9f, 0, 0, false);
        swingDoor("RF", false, -0.9f, 1, 2, false);
        swingDoor("LR", true, 0.15f, 2, 1, false);
        swingDoor("RR", false, 0.15f, 3, 3, false);
    }

    void roofCover(SceneNode& roof) {
        v_.roofCover =
            &part(roof, "RoofCoverOverlay", {-0.25f, -0.035f, 0}, "Sunshade", {0.7f, 0.005f, 1.0f})
                 .note("cover overlay under the roof window, shown while the window is closed");
    }

    // Painted with the screen material, whose texture the mechanics set.
    void screen(SceneNode& cabin) {
        part(cabin, "RightScreen", {-0.82f, 1.12f, -0.45f}, "TrimScreen", {0.02f, 0.12f, 0.3f})
            .note("passenger-side screen; its texture follows paint and trim");
    }

    // Front passenger seat that lays down, second row on its slide, third row that folds.
    void seats(SceneNode& cabin) {
        frontSeat(cabin);
        SceneNode& row2 = cabin.add("Row2")
                              .at({0.75f, 0.45f, 0})
                              .note("second-row seats; slide back with the leg holder");
        v_.row2 = &row2;
        v_.row2Target = {0.9f, 0.45f, 0};
        const Vec3 size{0.5f, 0.12f, 0.5f};
        SceneNode& left = seat(row2, "Row2SeatL", {0, 0, 0.42f}, size);
        SceneNode& right = seat(row2, "Row2SeatR", {0, 0, -0.42f}, size);
        v_.backSeats = {&backOf(left), &backOf(right)};
        legHolder(right);
        SceneNode& bench = seat(cabin, "RearBench", {1.55f, 0.45f, 0}, {0.5f, 0.12f, 1.5f});
        v_.rearSeat = &backOf(bench).note("third-row back; folds forward 80");
        v_.rearSeatRotate = {0, 0, 80};
        // Out of the right trim panel toward the second row.
        SceneNode& table =
            part(cabin, "SmallTable", {0.45f, 0.72f, -0.8f}, "Interior2", {0.3f, 0.015f, 0.25f})
                .note("small table, stowed in the right trim; state machine \"IsOn\"");
        slideClips(pkg_, table, "SmallTable", {0.45f, 0.72f, -0.55f}, 1.5f);
        table.with("Animator", openCloseAnimator("IsOn", "SmallTableOpen", "SmallTableClose"));
        v_.table = &table;
    }

    // The base sits directly in the cabin, so its local x is its world x. The leg rest hangs
    // from the cushion's front edge on a mount turned about y, so +90 about its z swings it up
    // to the front; its two foot rests turn back to body axes, so +50 drops them.
    void frontSeat(SceneNode& cabin) {
        SceneNode& base = seat(cabin, "PassengerSeat", {-0.1f, 0.45f, -0.42f}, {0.5f, 0.12f, 0.5f})
                              .note("front seat base; moves back 0.27 as it lays down");
        v_.frontSeat = &base;
        v_.frontBackrest = &backOf(base);
        SceneNode& rest = part(base.add("LegRestMount").at({-0.25f, 0.06f, 0}).turned({0, 180, 0}),
                               "LegRest", {}, "SeatBlack", {0.05f, 0.3f, 0.45f}, {0, -0.15f, 0})
                              .note("leg rest, hanging");
        v_.legRest = &rest;
        const std::pair<const char*, float> parts[] = {{"FootRestInner", 0.11f},
                                                       {"FootRestOuter", -0.11f}};
        for (int i = 0; i < 2; ++i) {
            auto [name, z] = parts[i];
            SceneNode& mount =
                rest.add(std::string(name) + "Mount").at({0, -0.3f, z}).turned({0, 180, 0});
            v_.legRestParts[i] =
                &part(mount, name, {}, "SeatBlack", {0.04f, 0.12f, 0.2f}, {0, -0.06f, 0})
                     .note("part of the leg rest");
        }
    }

    // Hangs from the right second-row cushion's front edge; out, it turns up to the front.
    void legHolder(SceneNode& seat) {
        SceneNode& holder =
            part(seat.add("LegHolderMount").at({-0.25f, 0.06f, 0}).turned({0, 180, 0}), "LegHolder",
                 {}, "SeatBlack", {0.05f, 0.28f, 0.45f}, {0, -0.14f, 0})
                .note("second-row leg holder; state machine \"IsOn\"");
        turnClips(pkg_, holder, "LegHolder", {0, 0, 80}, 3);
        holder.with("Animator", openCloseAnimator("IsOn", "LegHolderOpen", "LegHolderClose"));
        v_.legHolder = &holder;
    }

    // A flap on each rear quarter, hinged like a door (local z down): +60 opens the left one,
    // -60 the right one.
    void flaps() {
        auto flap = [&](const char* name, float side, const char* note) -> const SceneNode* {
            SceneNode& mount = root_.add(std::string("FlapMount") + name)
                                   .at({1.55f, 0.95f, 0.93f * side})
                                   .turned({90, 0, 0});
            SceneNode& f = part(mount, std::string("Flap") + name, {}, kPaint,
                                {0.16f, 0.012f, 0.16f}, {0.08f, -0.006f, 0});
            v_.paintedParts.push_back(&f);
            return &f.note(note);
        };
        v_.flapLeft = flap("Fuel", 1, "fuel flap on the left, closed");
        v_.flapRight = flap("Charge", -1, "charge-port flap on the right, closed");
    }

    // Ace shows at start. Its rear-space panel shows only while the rear screen is out, so it
    // starts hidden.
    void trimGroups() {
        SceneNode& trim = trims();
        const SceneNode& eco =
            part(trim, "TrimEco", {-2.28f, 0.36f, 0}, "RoofWhite", {0.1f, 0.05f, 1.6f})
                .inactive()
                .note("trim variant Eco");
        const SceneNode& space =
            part(trim, "ktb_in_rear_spaceinteract", {0.6f, 1.2f, 0}, "Screen", {0.02f, 0.15f, 0.3f})
                .inactive()
                .note("rear-space panel of trim Ace, shown while the rear screen is out");
        v_.carAce = {c_.trimAce, &space};
        v_.carLux = {c_.trimLux};
        v_.carEco = {&eco};
    }

    void topLine() {
        v_.topLine = &part(root_, "TopLine", {0.35f, 1.56f, 0}, "LampWhite", {2.6f, 0.01f, 0.02f})
                          .inactive()
                          .note("exterior top line, hidden; shown with the tailgate open");
    }

    // A group object, off, whose lamps are on: showing the group lights them.
    const SceneNode& group(SceneNode& parent, const std::string& name,
                           std::initializer_list<Vec3> at, const char* material) {
        SceneNode& g = parent.add(name).inactive();
        int i = 0;
        for (Vec3 p : at) lamp(g, name + "_" + std::to_string(i++), p, material);
        return g;
    }

    void lamps() {
        SceneNode& root = root_.add("Lamps").note("lamps, all off (inactive)");
        auto add = [&](const char* name, const SceneNode& lamp) {
            v_.lamps.emplace_back(name, &lamp);
        };
        auto single = [&](const char* name, Vec3 at) {
            add(name, lamp(root, name, at, "LampWhite").inactive());
        };
        const Vec3 dipped{-2.305f, 0.78f, 0.62f}, far{-2.305f, 0.78f, 0.74f};
        const Vec3 width{-2.305f, 0.86f, 0.5f}, rear{2.305f, 0.98f, 0.66f};
        const Vec3 turnFront{-2.305f, 0.78f, 0.85f}, turnRear{2.305f, 0.9f, 0.78f};
        add("FrontLightBeam", root.add("FrontLightBeam")
                                  .at({-3.05f, 0.78f, 0})
                                  .show(pkg_.box("FrontLightBeam", "LightBeam", {1.4f, 0.3f, 1.5f}))
                                  .inactive()
                                  .note("visible headlight beam"));
        single("leftDippedLights", dipped);
        single("rightDippedLights", mirrored(dipped));
        // The side width lamps are children of the front width lamps: a turn signal hides its
        // side's lamp while the front width lamps stay on.
        SceneNode& widthLamps = root.add("widthLamp").inactive();
        add("widthLamp", widthLamps);
        add("widthLamp_L", lamp(widthLamps, "widthLamp_L", width, "LampWhite"));
        add("widthLamp_R", lamp(widthLamps, "widthLamp_R", mirrored(width), "LampWhite"));
        add("backLight", group(root, "backLight", {rear, mirrored(rear)}, "LampRed"));
        const SceneNode& turnL = group(root, "turnLight_L", {turnFront, turnRear}, "LampAmber");
        const SceneNode& turnR =
            group(root, "turnLight_R", {mirrored(turnFront), mirrored(turnRear)}, "LampAmber");
        v_.turnLights = {&turnL, &turnR};
        add("turnLight_L", turnL);
        add("turnLight_R", turnR);
        add("doubleFlash", group(root, "doubleFlash",
                                 {{-2.3f, 0.86f, 0.86f},
                                  {-2.3f, 0.86f, -0.86f},
                                  {2.3f, 0.95f, 0.86f},
                                  {2.3f, 0.95f, -0.86f}},
                                 "LampAmber"));
        single("headLight", {-2.305f, 0.66f, 0});
        add("rearFogLight",
            lamp(root, "rearFogLight", {2.305f, 0.42f, 0.55f}, "LampRed").inactive());
        single("lightFrontL_Far", far);
        single("lightFrontR_Far", mirrored(far));
    }
};

}  // namespace

Gen1Vehicle buildGen1Vehicle(Package& pkg, SceneNode& root) {
    return VehicleBuilder(pkg, root).build();
}

}  // namespace samples
