/*
 * Builds the vehicle out of boxes and cylinders, one assembly per method, and records in c_ the
 * nodes that other code will move, recolour or hide. The front faces -x, left is +z and up is +y.
 * A moving part has its origin on its hinge or at its home position, with the mesh offset from
 * there, so turning or sliding the node is enough. The free functions supply motion: slideClips
 * and turnClips write a pair of clips named with "Open" and "Close" endings, and openCloseAnimator
 * refers to such clips by name, so the names must agree.
 */
#include "vehicle_parts.h"

#include "fields.h"

namespace samples {
namespace {

using vz::Quat;
using vz::Value;
using vz::Vec3;

// The list holds a single parameter that starts false, so a machine rests until something sets it.
Value boolParameter(const std::string& name) {
    return Value::Array{Value::Members{{"name", name}, {"default", false}}};
}

// One condition per transition: it is met when the parameter equals the given value.
Value::Members transition(const char* from, const char* to, const std::string& parameter,
                          bool value) {
    return {
        {"from", from},
        {"to", to},
        {"conditions", Value::Array{Value::Members{{"parameter", parameter}, {"value", value}}}}};
}

// Spins while "IsOn" holds; stops where it is when it clears.
Value::Members spinAnimator(const std::string& clip) {
    // Idle has no clip, so nothing drives the node while the machine is there. Spin loops, as its
    // clip covers just one turn.
    return {{"parameters", boolParameter("IsOn")},
            {"states",
             Value::Array{
                 Value::Members{{"name", "Idle"}},
                 Value::Members{{"name", "Spin"}, {"clip", field::clip(clip)}, {"loop", true}}}},
            {"transitions", Value::Array{transition("Idle", "Spin", "IsOn", true),
                                         transition("Spin", "Idle", "IsOn", false)}}};
}

}  // namespace

// Three numbers per key in x, y, z order, so two keys give six; the channel's list of times must
// have one entry per key.
std::vector<float> flat(std::initializer_list<Vec3> keys) {
    std::vector<float> out;
    for (Vec3 k : keys) out.insert(out.end(), {k.x, k.y, k.z});
    return out;
}

// Four numbers per key with w last, the order glTF uses for rotations.
std::vector<float> flat(std::initializer_list<Quat> keys) {
    std::vector<float> out;
    for (Quat k : keys) out.insert(out.end(), {k.x, k.y, k.z, k.w});
    return out;
}

// There is no transition from Idle to Close. The parameter starts false, so with one the part
// would play its closing clip at start-up, beginning from the open pose. Setting it leads to Open,
// clearing it to Close, and setting it again back to Open; Idle is not entered again.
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

// The open argument is a position in the parent's space, not an offset from the closed one.
void slideClips(Package& pkg, const SceneNode& node, const std::string& name, Vec3 open,
                float seconds) {
    // The closed position is read from the node, so the node must already stand in its closed
    // place when this is called.
    const Vec3 closed = node.translation();
    pkg.addClip(name + "Open",
                {{&node, ChannelPath::Translation, {0, seconds}, flat({closed, open})}});
    // The same two keys in reverse order, so closing takes as long as opening.
    pkg.addClip(name + "Close",
                {{&node, ChannelPath::Translation, {0, seconds}, flat({open, closed})}});
}

// Unlike slideClips, this takes no rest pose from the node: closed is the identity rotation, so it
// suits only nodes that are unturned when shut. The angles are in degrees.
void turnClips(Package& pkg, const SceneNode& node, const std::string& name, Vec3 open,
               float seconds) {
    const Quat to = Quat::euler(open);
    pkg.addClip(name + "Open",
                {{&node, ChannelPath::Rotation, {0, seconds}, flat({Quat::identity(), to})}});
    pkg.addClip(name + "Close",
                {{&node, ChannelPath::Rotation, {0, seconds}, flat({to, Quat::identity()})}});
}

// The mesh takes the node's name. Size is the full extent and center shifts the box from the
// node's origin, which is how a part gets a pivot at its edge.
SceneNode& VehicleParts::part(SceneNode& parent, const std::string& name, Vec3 at,
                              const std::string& material, Vec3 size, Vec3 center) {
    return parent.add(name).at(at).show(pkg_.box(name, material, size, center));
}

void VehicleParts::lookTarget() {
    c_.lookTarget = &root_.add("LookTarget").at({0, 0.8f, 0}).note("aim point of the cameras");
}

SceneNode& VehicleParts::body() {
    SceneNode& body = root_.add("Body")
                          .show(pkg_.box("Body", kPaint, {4.6f, 0.62f, 1.84f}, {0, 0.64f, 0}))
                          .note("lower body shell");
    // The painted list grows in the order the methods are called and holds the shell, pillars,
    // door panels, tailgate and bonnet.
    c_.paintedParts.push_back(&body);
    const std::pair<const char*, float> pillars[] = {
        {"PillarA", -0.92f}, {"PillarB", 0.13f}, {"PillarC", 1.2f}};
    for (auto [name, x] : pillars)
        for (float side : {1.0f, -1.0f}) {
            auto& p = part(body, std::string(name) + (side > 0 ? "L" : "R"),
                           {x, 1.22f, 0.9f * side}, kPaint, {0.08f, 0.55f, 0.06f});
            c_.paintedParts.push_back(&p);
        }
    // Turning by -35 about z leans the top edge towards the rear.
    part(body, "Windscreen", {-1.15f, 1.22f, 0}, "Glass", {0.04f, 0.62f, 1.7f}).turned({0, 0, -35});
    for (float side : {1.0f, -1.0f}) {
        auto& strip = part(body, side > 0 ? "BeltLineL" : "BeltLineR", {0.1f, 0.93f, 0.985f * side},
                           "Chrome", {2.3f, 0.02f, 0.01f});
        c_.trimStrips.push_back(&strip);
    }
    // Cover 0 hides with LF, 1 with RF; 2 with LF or LR, 3 with RF or RR.
    const Vec3 coverAt[] = {{-0.4f, 0.32f, 0.97f},
                            {-0.4f, 0.32f, -0.97f},
                            {0.13f, 0.62f, 0.99f},
                            {0.13f, 0.62f, -0.99f}};
    const Vec3 coverSize[] = {
        {1.0f, 0.06f, 0.04f}, {1.0f, 0.06f, 0.04f}, {0.1f, 0.5f, 0.03f}, {0.1f, 0.5f, 0.03f}};
    const char* coverNotes[] = {"door cover: sill of LF", "door cover: sill of RF",
                                "door cover: left B pillar (LF, LR)",
                                "door cover: right B pillar (RF, RR)"};
    // The three tables above and c_.doorCovers share one index, so their orders must stay in step.
    for (int i = 0; i < 4; ++i)
        c_.doorCovers[i] =
            &part(body, "DoorCover" + std::to_string(i), coverAt[i], "TrimBlack", coverSize[i])
                 .note(coverNotes[i]);
    // Quarter glass; the pane lists move a pane down its mount's -z, which points down.
    const Vec3 paneAt[] = {{1.55f, 1.2f, 0.93f},
                           {1.55f, 1.2f, -0.93f},
                           {-1.05f, 1.15f, 0.93f},
                           {-1.05f, 1.15f, -0.93f}};
    const char* paneNotes[] = {"left rear quarter glass", "right rear quarter glass",
                               "left front quarter glass", "right front quarter glass"};
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i);
        // Turning by -90 about x points the mount's local z up, so -z is down. The pane's 0.28
        // along local z becomes its height, and its 0.01 thickness faces sideways.
        SceneNode& mount = body.add("PaneMount" + n).at(paneAt[i]).turned({-90, 0, 0});
        c_.panes[i] =
            &part(mount, "Pane" + n, {}, "Glass", {0.3f, 0.01f, 0.28f}).note(paneNotes[i]);
    }
    return body;
}

// Fills a door with panel, window, handle and handle lamp, whatever mechanism carries it. The two
// slots are separate indices: slot selects the handle, windowSlot the window. It does not record
// the door itself, so the caller has to.
SceneNode& VehicleParts::doorContent(SceneNode& door, const std::string& key, bool left, int slot,
                                     int windowSlot, bool handleMover) {
    // The sign of the outward direction along z, so one set of numbers serves both sides.
    const float out = left ? 1.0f : -1.0f;
    // The box runs from 0 to 1 along x, which puts the panel's origin at the door's front edge,
    // and from -0.55 to 0.05 in height.
    SceneNode& panel =
        door.add("DoorPanel" + key)
            .show(pkg_.box("DoorPanel", kPaint, {1.0f, 0.6f, 0.06f}, {0.5f, -0.25f, 0}));
    c_.paintedParts.push_back(&panel);
    const Vec3 closed{0.5f, 0.27f, 0};
    // The note counts from 1, the array from 0: index 0 is noted as window slot 1.
    c_.windows[windowSlot] = &part(panel, "Window" + key, closed, "Glass", {0.9f, 0.42f, 0.012f})
                                  .note("window slot " + std::to_string(windowSlot + 1));
    c_.windowClosed[windowSlot] = closed;
    // Lowering by 0.4 takes the glass from 0.06..0.48 down to -0.34..0.08. The panel's top is at
    // 0.05, so a rim of 0.03 still shows. Both positions are in the panel's space, as the window
    // is its child.
    c_.windowOpen[windowSlot] = closed + Vec3{0, -0.4f, 0};
    // The panel's outer face is 0.03 from its middle and the handle is 0.02 thick, so at 0.04 it
    // rests on that face. Popped out, a left handle moves to 0.065 and a right one to -0.065.
    const Vec3 home{0.8f, -0.05f, 0.04f * out};
    SceneNode& handle = part(panel, "Handle" + key, home, "Chrome", {0.16f, 0.03f, 0.02f});
    if (handleMover)
        handle.note("door handle; pops out while a door is open")
            .with("HandlePos", {{"Targetpos", field::vec(home + Vec3{0, 0, 0.025f * out})},
                                {"Motopos", field::vec(home)}});
    else
        handle.note("door handle; its hotspot button pops it out");
    // A child of the handle, so the lamp moves out with it; it sits along the handle's lower edge.
    part(handle, "HandleLamp" + key, {0, -0.017f, 0.006f * out}, "HandleLight",
         {0.12f, 0.006f, 0.004f});
    c_.handles[slot] = &handle;
    return panel;
}

SceneNode& VehicleParts::swingDoor(const std::string& key, bool left, float x, int slot,
                                   int windowSlot, bool handleMover) {
    // The chain ends at the inner node, so door is the pivot and not the hinge. The hinge takes
    // the fixed 90 degree turn that makes local z vertical, which leaves the pivot's own rotation
    // at zero while shut: its angle about z is the opening angle alone.
    SceneNode& door = root_.add("Hinge" + key)
                          .at({x, 0.85f, kSideZ * (left ? 1 : -1)})
                          .turned({90, 0, 0})
                          .note("door hinge")
                          .add("Door" + key)
                          .note("door pivot; swings about its local z");
    SceneNode& panel = doorContent(door, key, left, slot, windowSlot, handleMover);
    panel.turned({-90, 0, 0});  // back to body-aligned axes
    // The pivot is recorded for swinging, but the panel is returned, so that callers can attach
    // parts in body-aligned axes.
    c_.doors[slot] = &door;
    return panel;
}

SceneNode& VehicleParts::roof() {
    SceneNode& roof = root_.add("Roof")
                          .at({0.35f, 1.5f, 0})
                          .show(pkg_.box("Roof", "RoofBlack", {2.5f, 0.06f, 1.76f}));
    c_.roofParts.push_back(&roof);
    SceneNode& glass = part(roof, "RoofWindow", {-0.25f, 0.035f, 0}, "Glass", {0.7f, 0.02f, 1.0f})
                           .note("roof window; state machine \"IsOn\"");
    // Called after the window is placed, as the closed position is read from it. It slides 0.45 to
    // the rear and rises by 0.025 over 2 seconds.
    slideClips(pkg_, glass, "RoofWindow", {0.2f, 0.06f, 0}, 2);
    glass.with("Animator", openCloseAnimator("IsOn", "RoofWindowOpen", "RoofWindowClose"));
    c_.roofWindow = &glass;
    SceneNode& cover =
        part(roof, "TopCover", {-0.25f, 0.055f, 0}, "TrimBlack", {0.75f, 0.015f, 1.05f})
            .note("roof top cover; state machine \"IsOn\"");
    // The cover lies above the window and travels farther, 0.7 against 0.45, in 3 seconds.
    slideClips(pkg_, cover, "TopCover", {0.45f, 0.06f, 0}, 3);
    cover.with("Animator", openCloseAnimator("IsOn", "TopCoverOpen", "TopCoverClose"));
    c_.topCover = &cover;
    // Roof sunshade rolls, drawn: their local x scale is the state (14 and 30 drawn).
    SceneNode& front = roof.add("RoofFront")
                           .at({-0.6f, -0.04f, 0})
                           .scaled({14, 1, 1})
                           .note("front roll of the roof sunshade (x scale 14 drawn, 1 retracted)");
    // The blind spans 0 to 0.04 from the roll's origin, so scaling stretches it in one direction
    // only: at 14 it reaches 0.56 to the rear, from -0.6 to -0.04.
    part(front, "RoofFrontBlind", {0.02f, 0, 0}, "Sunshade", {0.04f, 0.008f, 0.9f});
    SceneNode& back = roof.add("RoofBack")
                          .at({0.6f, -0.04f, 0})
                          .scaled({30, 1, 1})
                          .note("rear roll of the roof sunshade (x scale 30 drawn, 1 retracted)");
    // The mirror case: it spans -0.02 to 0, so at scale 30 it reaches 0.6 forward, from 0.6 to 0,
    // and nearly meets the front blind.
    part(back, "RoofBackBlind", {-0.01f, 0, 0}, "Sunshade", {0.02f, 0.008f, 0.9f});
    c_.roofFront = &front;
    c_.roofBack = &back;
    // Stowed at the mount's origin, level; deployed the screen turns to face the rear seats.
    SceneNode& mount = roof.add("RearScreenMount").at({0.05f, -0.06f, 0});
    // Pivot and screen are siblings under the mount, so moving one does not carry the other along.
    c_.rearScreenPivot = &part(mount, "RearScreenPivot", {}, "Metal", {0.06f, 0.03f, 0.1f})
                              .note("rear screen pivot, stowed");
    c_.rearScreen =
        &part(mount, "RearScreen", {}, "Screen", {0.22f, 0.02f, 0.36f}).note("rear screen, stowed");
    return roof;
}

SceneNode& VehicleParts::seat(SceneNode& parent, const std::string& name, Vec3 at, Vec3 size) {
    SceneNode& s = part(parent, name, at, "SeatBlack", size, {0, 0.06f, 0});
    // The backrest is 0.1 thick, so a centre 0.05 short of the rear edge makes it flush: for a
    // seat 0.5 long it covers 0.15 to 0.25. As a child of the cushion it slides with it.
    SceneNode& back = part(s, name + "Back", {size.x * 0.5f - 0.05f, 0.1f, 0}, "SeatBlack",
                           {0.1f, 0.6f, size.z}, {0, 0.3f, 0});
    // Cushion and backrest are listed separately, so each seat adds two entries.
    c_.seats.push_back(&s);
    c_.seats.push_back(&back);
    return s;
}

SceneNode& VehicleParts::cabin() {
    SceneNode& cabin = root_.add("Cabin");
    c_.interiorParts.push_back(
        &part(cabin, "Dashboard", {-0.95f, 0.95f, 0}, "Interior0", {0.3f, 0.25f, 1.7f}));
    c_.interiorParts.push_back(
        &part(cabin, "CabinFloor", {0.2f, 0.36f, 0}, "Interior0", {2.6f, 0.02f, 1.7f}));
    // The rail's local x points to the rear: the seat slides back along it.
    SceneNode& rail = cabin.add("SeatRail").at({-0.1f, 0.45f, 0.42f});
    // Placed at the rail's origin, so the seat's own x is 0 at home and any travel can be read
    // from it directly.
    c_.driverSeat = &seat(rail, "DriverSeat", {}, {0.5f, 0.12f, 0.5f})
                         .note("driver seat; slides back when LF opens");
    SceneNode& pedals = cabin.add("Pedals").at({-0.85f, 0.42f, 0.42f});
    c_.pedals.push_back(
        &part(pedals, "PedalAccel", {0, 0, -0.08f}, "Metal", {0.03f, 0.12f, 0.06f}));
    c_.pedals.push_back(&part(pedals, "PedalBrake", {0, 0, 0.06f}, "Metal", {0.03f, 0.1f, 0.08f}));
    // The fridge's home is its mount's origin; it slides out toward the rear (local +x).
    SceneNode& fridge = cabin.add("FridgeMount")
                            .at({0.4f, 0.45f, 0})
                            .add("Fridge")
                            .note("sliding fridge, home at its mount's origin");
    c_.fridge = &fridge;
    // The three variants share one spot and only this one starts active. Each box is raised by
    // half its height, 0.15 here and 0.175 for the others, so that all stand on the same level.
    c_.fridges[0] = &part(fridge, "FridgeCompact", {}, "Metal", {0.3f, 0.3f, 0.25f}, {0, 0.15f, 0})
                         .note("fridge variant 0");
    c_.fridges[1] =
        &part(fridge, "FridgeStandard", {}, "Interior2", {0.35f, 0.35f, 0.3f}, {0, 0.175f, 0})
             .inactive()
             .note("fridge variant 1");
    c_.fridges[2] =
        &part(fridge, "FridgeDual", {}, "TrimBlack", {0.4f, 0.35f, 0.35f}, {0, 0.175f, 0})
             .inactive()
             .note("fridge variant 2");
    return cabin;
}

SceneNode& VehicleParts::tailgate() {
    // Hinged at the rear roof edge; +80 about z swings it up and out.
    SceneNode& tailgate =
        root_.add("Tailgate")
            .at({2.28f, 1.5f, 0})
            .show(pkg_.box("Tailgate", kPaint, {0.06f, 0.9f, 1.76f}, {0, -0.45f, 0}));
    tailgate.note("tailgate pivot (hinge)");
    part(tailgate, "RearWindow", {0.035f, -0.22f, 0}, "Glass", {0.02f, 0.35f, 1.4f});
    // Kept twice: in c_ with the other recorded nodes, and in a member of this class.
    c_.tailgate = tailgate_ = &tailgate;
    c_.paintedParts.push_back(&tailgate);
    for (float side : {1.0f, -1.0f}) {
        // The struts hang from the root, so the tailgate does not carry them when it turns. The
        // cylinder is raised by half its length, which puts the node's origin at its lower end.
        auto& strut =
            root_.add(side > 0 ? "StrutL" : "StrutR")
                .at({2.2f, 1.0f, 0.8f * side})
                .show(pkg_.cylinder("Strut", "Metal", 0.012f, 0.45f, Axis::Y, {0, 0.225f, 0}))
                .note("tailgate strut");
        (side > 0 ? c_.strutL : c_.strutR) = &strut;
    }
    return tailgate;
}

// The origin lies at the rear edge and the lid reaches 0.95 forward from it. With animator set,
// the bonnet gets its own clips and state machine; otherwise it is a plain pivot with no clips.
void VehicleParts::bonnet(bool animator) {
    SceneNode& bonnet =
        root_.add("Bonnet")
            .at({-1.35f, 0.97f, 0})
            .show(pkg_.box("Bonnet", kPaint, {0.95f, 0.04f, 1.76f}, {-0.475f, 0, 0}));
    if (animator) {
        bonnet.note("bonnet pivot; state machine \"open\"");
        turnClips(pkg_, bonnet, "Bonnet", {0, 0, -50}, 1.5f);
        bonnet.with("Animator", openCloseAnimator("open", "BonnetOpen", "BonnetClose"));
    } else {
        bonnet.note("bonnet pivot; -50 about z lifts its front edge");
    }
    c_.bonnet = &bonnet;
    c_.paintedParts.push_back(&bonnet);
}

void VehicleParts::mirrors() {
    for (float side : {1.0f, -1.0f}) {
        // Each side has its own mesh, because the housing reaches outward from the pivot and its
        // offset changes sign. The left one comes first in the list.
        SceneNode& m = root_.add(side > 0 ? "MirrorL" : "MirrorR")
                           .at({-0.85f, 1.02f, 0.96f * side})
                           .show(pkg_.box(side > 0 ? "MirrorL" : "MirrorR", "MirrorBlack",
                                          {0.1f, 0.09f, 0.2f}, {0, 0.04f, 0.1f * side}))
                           .note("exterior mirror pivot; folds about y");
        c_.mirrorHousings.push_back(&m);
        (side > 0 ? mirrorL_ : mirrorR_) = &m;
    }
    c_.mirrorL = mirrorL_;
    c_.mirrorR = mirrorR_;
}

void VehicleParts::wheels(bool spin) {
    SceneNode& group = root_.add("Wheels");
    // This order, also used for the positions below, fixes the index in c_.wheels and c_.rims.
    const char* keys[] = {"LF", "RF", "LR", "RR"};
    const Vec3 at[] = {{-1.45f, 0.36f, 0.82f},
                       {-1.45f, 0.36f, -0.82f},
                       {1.45f, 0.36f, 0.82f},
                       {1.45f, 0.36f, -0.82f}};
    std::vector<ClipChannel> turn;
    for (int i = 0; i < 4; ++i) {
        SceneNode& w = group.add(std::string("Wheel") + keys[i])
                           .at(at[i])
                           .show(pkg_.cylinder("Tyre", "Tyre", 0.36f, 0.24f, Axis::Z));
        if (spin) w.note("wheel; spins about its local z");
        // The rim is 0.26 wide and the tyre 0.24, so it stands out by 0.01 on both sides.
        SceneNode& rim = w.add(std::string("Rim") + keys[i])
                             .show(pkg_.cylinder("Rim", "RimSilver", 0.24f, 0.26f, Axis::Z));
        c_.wheels[i] = &w;
        c_.rims[i] = &rim;
        // Quarter-turn keys are needed because interpolation between two rotations takes the
        // shorter way: 0 and 360 degrees are the same pose, so those two keys alone would give no
        // full turn. The fifth key matches the first, which lets the loop run on without a jump.
        turn.push_back(
            {&rim,
             ChannelPath::Rotation,
             {0, 0.25f, 0.5f, 0.75f, 1},
             flat({Quat::euler({0, 0, 0}), Quat::euler({0, 0, 90}), Quat::euler({0, 0, 180}),
                   Quat::euler({0, 0, 270}), Quat::euler({0, 0, 360})})});
    }
    if (spin) {
        pkg_.addClip("WheelSpin", turn);
        // One machine on the group drives all four rims through a single clip, so they turn in
        // step.
        group.note("wheel-spin state machine \"IsOn\"").with("Animator", spinAnimator("WheelSpin"));
    }
    c_.wheelGroup = &group;
}

void VehicleParts::footStep() {
    SceneNode& step =
        part(root_, "FootStep", {0.65f, 0.28f, 0.9f}, "TrimBlack", {0.8f, 0.03f, 0.2f})
            .note("foot step; state machine \"IsOn\"");
    // Moves the step down by 0.04 and out to the left by 0.18 within 1 second.
    slideClips(pkg_, step, "FootStep", {0.65f, 0.24f, 1.08f}, 1);
    step.with("Animator", openCloseAnimator("IsOn", "FootStepOpen", "FootStepClose"));
    c_.footStep = &step;
}

// Both variants occupy the same place, so only one should be active at a time; Ace is at the
// start.
SceneNode& VehicleParts::trims() {
    SceneNode& trim = root_.add("Trim");
    c_.trimAce = &part(trim, "TrimAce", {-2.28f, 0.36f, 0}, "TrimBlack", {0.1f, 0.05f, 1.6f})
                      .note("trim variant Ace");
    c_.trimLux = &part(trim, "TrimLux", {-2.28f, 0.36f, 0}, "Chrome", {0.1f, 0.05f, 1.6f})
                      .inactive()
                      .note("trim variant Lux");
    return trim;
}

// The lamp is not recorded in c_, so the caller has to keep the returned node if it will be
// switched later.
SceneNode& VehicleParts::lamp(SceneNode& parent, const std::string& name, Vec3 at,
                              const std::string& material) {
    return parent.add(name).at(at).show(pkg_.box("Lamp", material, {0.03f, 0.04f, 0.1f}));
}

}  // namespace samples
