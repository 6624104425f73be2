/*
 * Builds the tree of hotspot buttons for the car and a separate turntable. Groups, canvases, icons
 * and labels are added first, and the btncontrol component on the root comes last, because its
 * fields refer to those nodes by path. The in-car group, the outside group, the collider and the
 * special button are siblings under the root, each with a field of its own. The result hands back
 * pointers to nodes that stay in the scene graph.
 */
#include "gen1_hotspots.h"

#include <string>
#include <vector>

#include "fields.h"

namespace samples {
namespace {

using vz::Value;
using vz::Vec3;

constexpr float kButtonSize = 0.2f;  // metres, each button's canvas

// Two nodes of one button, both kept by the scene graph: the holder has the canvas and is what
// btncontrol lists, the icon has the tag and the SingleButton component.
struct Button {
    SceneNode* holder;
    SceneNode* icon;
};

// A holder with a world-space canvas; its first child is the button (icon image, tag, fields),
// whose first child is the label shown on hover.
Button button(SceneNode& group, const std::string& name, const char* tag, Vec3 at,
              const char* sprite, const char* caption, Value::Members fields = {}) {
    SceneNode& holder = group.add(name).at(at).with(
        "Canvas", {{"worldSpace", true}, {"size", field::floats({kButtonSize, kButtonSize})}});
    SceneNode& icon = holder.add(name + "Icon").tag(tag);
    SceneNode& label = icon.add(name + "Label").with("Text", {{"text", caption}});
    // The label has to exist before it can be referred to. The reference is added to the caller's
    // own fields, which were passed by value.
    fields.emplace_back("text", field::node(label, "Text"));
    icon.with("Image", {{"sprite", field::sprite(sprite)}}).with("SingleButton", std::move(fields));
    return {&holder, &icon};
}

// In-car buttons keep one size on screen: half a unit of scale per metre, within 0.3 and 1.
Value::Members insideSizing() {
    // At 1 m the scale is 0.5; at 0.4 m it would be 0.2 and is raised to 0.3; at 3 m it would be
    // 1.5 and is cut to 1.
    return {{"Scaletemp", 0.5f}, {"limit", field::floats({0.3f, 1})}};
}

}  // namespace

Gen1Hotspots buildGen1Hotspots(SceneGraph& scene, const Gen1Vehicle& v, const SceneNode& api) {
    Gen1Hotspots out;
    SceneNode& root = scene.add("Hotspots").note("hotspot set (btncontrol, Controller3D)");
    out.set = &root;
    SceneNode& inside = root.add("InsideButtons").note("group of the in-car buttons");
    NodeList seatButtons;
    for (const char* seat :
         {"SeatButtonDrv", "SeatButtonRow2L", "SeatButtonRow2R", "SeatButtonRow3"}) {
        // Built here and not with button(), as these holders get no position and their
        // SingleButton no "text" field. They are listed in specialBTN, not in BTNS.
        SceneNode& holder = inside.add(seat).note("seat button holder");
        holder.with("Canvas",
                    {{"worldSpace", true}, {"size", field::floats({kButtonSize, kButtonSize})}});
        SceneNode& icon = holder.add(std::string(seat) + "Icon").tag("InsideBtn");
        icon.add(std::string(seat) + "Label").with("Text", {{"text", seat}});
        icon.with("Image", {{"sprite", field::sprite("Linenormal")}})
            .with("SingleButton", insideSizing());
        seatButtons.push_back(&holder);
    }
    SceneNode& outside = root.add("OutsideButtons").note("group of the outside buttons");
    // The box set below reaches from 0.3 to 1.5 in y and to 0.9 on either side in z, so the handle
    // button at z = 1.05 lies in front of it and the line button at y = 1.75 above it.
    SceneNode& collider = root.add("HotspotCollider").note("present with the outside group");
    // The body's bulk, which hides the buttons behind it from the pointer.
    collider.at({0.35f, 0.9f, 0}).with("BoxCollider", {{"size", field::vec({4.2f, 1.2f, 1.8f})}});
    SceneNode& special = root.add("SpecialButton").note("rear-screen button holder");
    special.at({1.2f, 1.2f, 0})
        .with("Canvas",
              {{"worldSpace", true}, {"size", field::floats({kButtonSize, kButtonSize})}});
    SceneNode& specialIcon = special.add("SpecialButtonIcon").tag("InsideBtn");
    specialIcon.with("Image", {{"sprite", field::sprite("Lineon")}})
        .with("SingleButton", insideSizing());

    SceneNode& line =
        outside.add("LineButton")
            .at({2.0f, 1.75f, 0})
            .turned({0, 90, 0})
            .note("line button's canvas; its hotspot is on LineIcon")
            .with("Canvas", {{"worldSpace", true}, {"size", field::floats({0.3f, 0.1f})}});
    // Adds an image that fills the line's canvas from one fraction of its width to another. On the
    // 0.3 m canvas the icon takes the first 0.099 m and the label the rest.
    auto image = [&](const char* name, const char* sprite, float from, float to) {
        return &line.add(name).with("Image", {{"sprite", field::sprite(sprite)},
                                              {"anchorMin", field::floats({from, 0})},
                                              {"anchorMax", field::floats({to, 1})}});
    };
    SceneNode* lineIcon = image("LineIcon", "Linenormal", 0, 0.33f);
    // The label is made before the icon gets its SingleButton, whose IMG field refers to it.
    out.lineLabel = image("LineLabel", "LineOnText", 0.33f, 1);
    lineIcon->tag("OutsideBtn")
        .with("SingleButton", {{"hover", field::sprite("Lineon")},
                               {"normal", field::sprite("Linenormal")},
                               {"IMG", field::node(*out.lineLabel, "Image")}});
    out.lineIcon = lineIcon;

    // The handle's modelled position is its rest; handlepos lies 2.5 cm further along z, away from
    // the body. The vehicle must have at least one handle, and the first is used.
    const Vec3 handleHome = v.handles[0]->translation();
    const Button handle = button(outside, "HandleLFButton", "OutsideBtn", {-0.1f, 0.95f, 1.05f},
                                 "Linenormal", "Door handle",
                                 {{"handle", field::node(*v.handles[0])},
                                  {"handlepos", field::vec(handleHome + Vec3{0, 0, 0.025f})},
                                  {"hover", field::sprite("Lineon")}});
    handle.holder->note("hotspot on the left-front door; slides its handle out on hover");
    out.handleButton = handle.icon;
    // No extra fields: its SingleButton holds just the reference to the label.
    const Button trunk =
        button(outside, "TrunkButton", "OutsideBtn", {2.3f, 1.2f, 0}, "Linenormal", "Tailgate");
    const Button screen = button(inside, "ScreenButton", "InsideBtn", {0.4f, 1.1f, 0}, "Linenormal",
                                 "Rear screen", insideSizing());

    // BTNS takes the holders, not the icons. The special button and the seat buttons are left out
    // of it, since they have fields of their own.
    root.with("btncontrol",
              {{"BTNS", field::nodes(NodeList{&line, handle.holder, trunk.holder, screen.holder})},
               {"API", field::node(api)},
               {"insidebtn", field::node(inside)},
               {"outsidebtn", field::node(outside)},
               {"collider", field::node(collider)},
               {"SPbtn", field::node(special)},
               {"specialBTN", field::nodes(seatButtons)}})
        .with("Controller3D");
    return out;
}

void addTurntable(Package& pkg, SceneGraph& scene) {
    // One size for the shape and its collider keeps the area that takes the tap equal to what is
    // seen. At y = 0.05, half the height, the collider stands on y = 0.
    const Vec3 size{1.2f, 0.1f, 1.2f};
    scene.add("Turntable")
        .at({-1.5f, 0.05f, -2.4f})
        .note("turntable: a tap turns it to yaw 90, the next back")
        .show(pkg.box("Turntable", "Chrome", size))
        .with("BoxCollider", {{"size", field::vec(size)}})
        .with("Transformrotate", {{"target", field::vec({0, 90, 0})}});
}

}  // namespace samples
