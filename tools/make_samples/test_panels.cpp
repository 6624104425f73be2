/*
 * Adds a copy of each showroom scene under a name of its own, then lays grids of clickable
 * elements on its interface canvas and wires them to one TestBtn node. The showroom builder runs
 * first, because the handles it returns fill the TestBtn fields; the TestBtn node comes next,
 * because each button stores that node's path. Panel holds a cursor that moves on with each
 * heading, field or button, so the order of calls is the layout. Buttons made with a field also
 * refer to that field's node, which supplies the text they send.
 */
#include "test_panels.h"

#include <string>
#include <utility>
#include <vector>

#include "fields.h"
#include "gen1_showroom.h"
#include "gen2_showroom.h"

namespace samples {
namespace {

using vz::Color;
using vz::Value;
using vz::Vec2;

// Only the backdrop colour has a fourth component below 1, so the scene stays visible behind a
// panel.
const Color kPanel{0.06f, 0.07f, 0.09f, 0.8f}, kButton{0.2f, 0.23f, 0.28f, 1},
    kHover{0.3f, 0.36f, 0.46f, 1}, kPress{0.1f, 0.42f, 0.68f, 1}, kField{0.9f, 0.9f, 0.86f, 1},
    kFieldHover{1, 1, 0.95f, 1}, kLabel{0.95f, 0.95f, 0.95f, 1}, kFieldText{0.05f, 0.05f, 0.05f, 1},
    kHeading{1, 0.8f, 0.35f, 1}, kLit{1, 0.7f, 0.1f, 1};

// Rows of every panel: the longest (the forwarders) fills the screen's height.
constexpr int kRows = 21;
constexpr int kColumns = 3;
constexpr float kTop = 0.98f, kBottom = 0.02f;

// The lower left and upper right corners. Panels, buttons and their labels all use the same
// canvas-wide fractions: a button's label repeats the button's own range and does not restart at
// 0..1 inside it.
struct Cell {
    Vec2 min, max;
};

Value vec2(Vec2 v) {
    return Value::Array{v.x, v.y};
}

// An element's fields: the cell's anchors, inset by pixels on every side.
Value::Members placed(Cell c, float inset, Value::Members fields) {
    // The caller's fields stay first and the four placement fields follow. An inset of 3 gives
    // offsets {3, 3} and {-3, -3}, so two neighbouring buttons end up 6 pixels apart.
    fields.insert(fields.end(), {{"anchorMin", vec2(c.min)},
                                 {"anchorMax", vec2(c.max)},
                                 {"offsetMin", vec2({inset, inset})},
                                 {"offsetMax", vec2({-inset, -inset})}});
    return fields;
}

// A label over the middle of a cell: the text raster fills the element's height.
void label(SceneNode& parent, const std::string& name, Cell c, const std::string& text,
           Color colour) {
    // Cutting 22% from the top and from the bottom leaves the middle 56%: a row of 0.0457 gives
    // text about 0.0256 high.
    const float h = c.max.y - c.min.y;
    const Cell line{{c.min.x, c.min.y + h * 0.22f}, {c.max.x, c.max.y - h * 0.22f}};
    // With raycastTarget off the text takes no pointer hits, so a click on a caption reaches the
    // button or field under it.
    parent.add(name).with(
        "Text",
        placed(line, 0,
               {{"text", text}, {"color", field::color(colour)}, {"raycastTarget", false}}));
}

// The tint acts on the node's own Image. Panel calls this before it attaches that Image, so each
// caller must go on to add one to the same node.
Value::Members looks(const SceneNode& node, Color normal, Color hover, Color pressed) {
    return {{"targetGraphic", field::node(node, "Image")},
            {"normalColor", field::color(normal)},
            {"highlightedColor", field::color(hover)},
            {"pressedColor", field::color(pressed)}};
}

// A panel of kColumns × kRows cells, filled top down and left to right, on the interface
// canvas (so that the orbit's interface test sees its buttons), over a dark backdrop.
class Panel {
  public:
    // The backdrop covers the rows in use.
    Panel(SceneNode& ui, const std::string& name, float left, float right, int rows,
          const SceneNode& testBtn, std::string type)
        : node_(ui.add(name).note("test panel")),
          left_(left),
          right_(right),
          testBtn_(testBtn),
          type_(std::move(type)) {
        // Only the backdrop depends on rows; the cursor never checks it, so the count must match
        // what is added later. With 12 rows the lower edge is 0.98 - 0.96 * 12 / 21, about 0.43;
        // with 21 it is kBottom.
        const float bottom = kTop - (kTop - kBottom) * float(rows) / kRows;
        node_.with("Image",
                   placed({{left, bottom}, {right, kTop}}, 0, {{"color", field::color(kPanel)}}));
    }

    void heading(const std::string& name, const std::string& text) {
        label(node_, name, wholeRow(), text, kHeading);
    }
    // A one-line text field over a whole row; the buttons after it forward its text.
    const SceneNode& field(const std::string& name) {
        // A field takes a full row, so the first button after it starts on the row below.
        const Cell c = wholeRow();
        SceneNode& node = node_.add(name).note("text field");
        label(node, name + "Text", c, "", kFieldText);
        Value::Members fields = looks(node, kField, kFieldHover, kHover);
        // children().back() is the text node that label has just added. Another child added in
        // between would become the text component instead.
        fields.insert(fields.end(), {{"textComponent", field::node(*node.children().back())},
                                     {"characterLimit", 40}});
        node.with("Image", placed(c, 3, {{"color", field::color(kField)}}))
            .with("InputField", std::move(fields));
        return node;
    }
    // The operation string serves as the node's name, as the operation to call and as the prefix
    // of the label's name. Without a source field the call has no "argumentFrom" entry.
    SceneNode& button(const std::string& operation, const std::string& text,
                      const SceneNode* from = nullptr) {
        const Cell c = next();
        SceneNode& node = node_.add(operation);
        // The target is stored as a path and a component type, so the type given to the
        // constructor must be the one attached to that node.
        Value::Members call{
            {"node", testBtn_.path()}, {"component", type_}, {"operation", operation}};
        if (from) call.emplace_back("argumentFrom", field::node(*from));
        Value::Members fields = looks(node, kButton, kHover, kPress);
        fields.emplace_back("onClick", Value::Array{Value(std::move(call))});
        node.with("Image", placed(c, 3, {{"color", field::color(kButton)}}))
            .with("Button", std::move(fields));
        // The caption starts 0.012 in from the left edge, which leaves a margin for the mark that
        // lamp adds.
        label(node, operation + "Label", {{c.min.x + 0.012f, c.min.y}, c.max}, text, kLabel);
        // Kept for lamp, which needs the cell again after this method has returned.
        last_ = c;
        return node;
    }
    // A lamp button: its toggle lights the mark at its left while the lamps are on.
    void lamp(const std::string& operation, const std::string& text) {
        // The button must come first: it takes the cell and sets last_, from which the mark is
        // placed.
        SceneNode& node = button(operation, text);
        const Cell mark{{last_.min.x + 0.004f, last_.min.y}, {last_.min.x + 0.016f, last_.max.y}};
        node.add(operation + "State")
            .with("Image",
                  placed(mark, 7, {{"color", field::color(kLit)}, {"raycastTarget", false}}));
        // The last child is the mark, since button added its label earlier. The node now has both
        // a Button, which sends the operation, and a Toggle, whose graphic is the mark; it starts
        // off.
        node.with("Toggle",
                  {{"isOn", false}, {"graphic", field::node(*node.children().back(), "Image")}});
    }

  private:
    // Hands out the cell at the cursor and steps right. The wrap waits until another cell is asked
    // for, so a panel that ends on a full row does not move to an empty one: the fourth button
    // finds column_ at 3 and opens the next row at column 0.
    Cell next() {
        if (column_ == kColumns) newRow();
        const float w = (right_ - left_) / kColumns, h = (kTop - kBottom) / kRows;
        // Rows count downwards while anchors count upwards: row 2 has its top at 0.98 - 2 *
        // 0.0457, about 0.889.
        const float top = kTop - h * float(row_);
        const Cell c{{left_ + w * float(column_), top - h}, {left_ + w * float(column_ + 1), top}};
        ++column_;
        return c;
    }
    // Takes the first cell of a fresh row and stretches it to the panel's right edge. Cells left
    // in a partly filled row stay blank: after eight buttons the ninth cell is skipped.
    Cell wholeRow() {
        if (column_ > 0) newRow();
        Cell c = next();
        c.max.x = right_;
        // Marks the row as full, so whatever comes next starts below it.
        column_ = kColumns;
        return c;
    }
    void newRow() {
        ++row_;
        column_ = 0;
    }

    // Panel owns no nodes; it refers to nodes of the scene and must not outlive them.
    SceneNode& node_;
    float left_, right_;
    const SceneNode& testBtn_;
    std::string type_;
    int row_ = 0, column_ = 0;
    // Set by button alone, so it means nothing until the first button exists.
    Cell last_;
};

struct Labelled {
    const char* operation;
    const char* text;
};

// A field with the forwarders that send its text.
void forwarders(Panel& panel, const std::string& name, const std::string& title,
                std::initializer_list<Labelled> buttons) {
    panel.heading(name + "Heading", title);
    // The reference stays usable while buttons are added, because a node holds its children
    // through pointers. Every button of the group gets the same field and so sends the same text.
    const SceneNode& field = panel.field(name + "Field");
    for (const Labelled& b : buttons) panel.button(b.operation, b.text, &field);
}

// These buttons get no source field, so their calls carry no text.
void visibility(Panel& panel, std::initializer_list<Labelled> buttons) {
    panel.heading("VisibilityHeading", "Show / hide");
    for (const Labelled& b : buttons) panel.button(b.operation, b.text);
}

// A help line on a canvas of its own, shown and hidden by a toggle at the bottom.
void addHelp(SceneGraph& scene, SceneNode& ui, const std::string& text) {
    // Starts inactive to agree with the toggle below, whose "isOn" is false.
    SceneNode& help = scene.add("Help").inactive().note("help line, shown by the Help toggle");
    help.with("Canvas", {{"sortingOrder", 1}});
    // The panels end at 0.3 and begin at 0.7, so a line from 0.32 to 0.68 fits between them, above
    // the toggle, whose top is at 0.08.
    const Cell line{{0.32f, 0.1f}, {0.68f, 0.15f}};
    help.add("HelpBackdrop").with("Image", placed(line, 0, {{"color", field::color(kPanel)}}));
    label(help, "HelpText", line, text, kLabel);

    const Cell at{{0.46f, 0.03f}, {0.54f, 0.08f}};
    // The toggle sits on the interface canvas and not under Help; as a child of Help it would
    // vanish together with the line and could not bring it back.
    SceneNode& toggle = ui.add("HelpToggle").note("toggle of the help line (ShowHideCanvas)");
    toggle.with("Image", placed(at, 0, {{"color", field::color(kButton)}}));
    label(toggle, "HelpLabel", {{at.min.x + 0.012f, at.min.y}, at.max}, "Help", kLabel);
    const Cell mark{{at.min.x + 0.004f, at.min.y}, {at.min.x + 0.016f, at.max.y}};
    toggle.add("HelpState")
        .with("Image", placed(mark, 7, {{"color", field::color(kLit)}, {"raycastTarget", false}}));
    Value::Members fields = looks(toggle, kButton, kHover, kPress);
    // As in Panel::lamp, the last child must be the mark at this point, so the label is added
    // before it.
    fields.insert(fields.end(),
                  {{"isOn", false}, {"graphic", field::node(*toggle.children().back(), "Image")}});
    toggle.with("Toggle", std::move(fields))
        .with("ShowHideCanvas", {{"toggle", field::node(toggle)}, {"canvas", field::node(help)}});
}

// Joins the groups in their given order and drops their names; a node listed in two groups appears
// twice.
NodeList flat(const std::vector<std::pair<std::string, NodeList>>& groups) {
    NodeList out;
    for (const auto& [name, nodes] : groups) out.insert(out.end(), nodes.begin(), nodes.end());
    return out;
}

// Direct children only, as plain pointers; the tree keeps ownership.
NodeList children(const SceneNode& node) {
    NodeList out;
    for (const auto& c : node.children()) out.push_back(c.get());
    return out;
}

// The quoted names repeat those built in the code below, for example "DoorsField" from "Doors"
// plus "Field", so a rename has to be made in both places.
constexpr const char* kGen2Description = R"(
"Gen2Showroom" with a test panel over it: every operation of the second-generation `TestBtn`
("TestBtn") is bound to a button on the interface canvas "UI". The left panel holds the
forwarders: a text field per group ("DoorsField", "WindowsField", "BodyField",
"ChargingField", "ModelField") and the buttons that send its text to the command surface
(`ControlLFDoor` sends the doors field's text, and so on). The right panel holds the visibility
buttons and the lamp buttons; a lamp button's mark lights while its lamps are on. "HelpToggle"
shows a help line through `ShowHideCanvas`. Click a field, type, then click a button.

![The second-generation test panel](images/gen2-test-panel.png)
)";

constexpr const char* kGen1Description = R"(
"Gen1Showroom" with a test panel over it: the five visibility buttons of the first-generation
`TestBtn` ("TestBtn") on the interface canvas "UI": the hotspot groups, the painted body, the
wheels, the interior parts and the four in-car virtual cameras. "HelpToggle" shows a help line
through `ShowHideCanvas`.

![The first-generation test panel](images/gen1-test-panel.png)
)";

}  // namespace

void addGen2TestPanel(Package& pkg) {
    Gen2Scene s = addGen2Showroom(pkg, "Gen2TestPanel");
    s.scene->describe(kGen2Description);
    const Gen2Vehicle& v = s.vehicle;
    SceneNode& testBtn = s.scene->add("TestBtn").note("second-generation test panel");
    // The four windows are split by slot: 0 and 1 go to "windows", 2 and 3 to "backWindows". The
    // named lamp groups are flattened to one list, as this field takes every lamp at once.
    testBtn.with("Vz.vzapp.TestBtn",
                 {{"apiControl", field::node(*s.api)},
                  {"carLight", field::node(*s.light)},
                  {"Bodys", field::nodes(v.paintedParts)},
                  {"wheel", field::nodes(v.wheels)},
                  {"inside", field::nodes(v.interiorParts)},
                  {"windows", field::nodes(NodeList{v.windows[0], v.windows[1]})},
                  {"backWindows", field::nodes(NodeList{v.windows[2], v.windows[3]})},
                  {"lights", field::nodes(flat(v.lamps))},
                  {"fridegs", field::nodes(v.fridges)},
                  {"speed", field::nodes(v.pedals)},
                  {"ChargingStations", field::nodes(v.stations)}});
    SceneNode& ui = *s.ui.canvas;

    // The five groups use all 21 rows: the doors take 5 (heading, field, three rows of buttons)
    // and the other four take 4 each. One more row would run below kBottom.
    Panel left(ui, "ForwardPanel", 0.005f, 0.3f, kRows, testBtn, "Vz.vzapp.TestBtn");
    forwarders(left, "Doors", "Doors: 1 open, 0 shut",
               {{"ControlLFDoor", "LF"},
                {"ControlRFDoor", "RF"},
                {"ControlLRDoor", "LR"},
                {"ControlRRDoor", "RR"},
                {"ControlLFDoorTranslation", "LF slide"},
                {"ControlRFDoorTranslation", "RF slide"},
                {"ControlLRDoorTranslation", "LR slide"},
                {"ControlRRDoorTranslation", "RR slide"}});
    forwarders(left, "Windows", "Windows and shades: percent",
               {{"ControlLFWindow", "LF"},
                {"ControlRFWindow", "RF"},
                {"ControlLRWindow", "LR"},
                {"ControlRRWindow", "RR"},
                {"ControlLRWindowSunshine", "LR shade"},
                {"ControlRRWindowSunshine", "RR shade"}});
    forwarders(left, "Body", "Body parts",
               {{"ControlBonnet", "Bonnet"},
                {"ControlLRealViewMirror", "L mirror"},
                {"ControlRRealViewMirror", "R mirror"},
                {"ControlTailGate", "Tailgate"},
                {"ControlSunShade", "Roof shade"},
                {"ControlFridgeType", "Fridge"}});
    forwarders(left, "Charging", "Charging",
               {{"ControlChargeDoor", "Charge flap"},
                {"ControlGasDoor", "Fuel flap"},
                {"ControlCharging", "Charge"},
                {"ControlDischarging", "Discharge"},
                {"ControlChargingSpeed", "Speed"},
                {"ChangeChargingStation", "Station"}});
    forwarders(left, "Model", "Model, code, speed",
               {{"ConfigureSwitch", "Code"},
                {"ControlHighOrLowModel", "Detail"},
                {"ControlSetLuxOrAce", "Trim"},
                {"SwithAntialiasing", "Anti-alias"},
                {"ControlVehicleSpeed", "Drive"}});

    // Twelve rows: a heading and four rows for the eleven visibility buttons, then a heading and
    // six rows for the eighteen lamps.
    Panel right(ui, "LampPanel", 0.7f, 0.995f, 12, testBtn, "Vz.vzapp.TestBtn");
    visibility(right, {{"OnclickshotBTN", "Hotspots"},
                       {"OnclickBodys", "Body"},
                       {"OnclickWheel", "Wheels"},
                       {"Onclickinside", "Interior"},
                       {"Onclickcame", "Cameras"},
                       {"Onclickwindow", "Front glass"},
                       {"OnclickBackWindow", "Rear glass"},
                       {"OnclickLight", "All lamps"},
                       {"OnclickFridge", "Fridge"},
                       {"OnclickSpeed", "Pedals"},
                       {"OnclickChargingStation", "Stations"}});
    right.heading("LampHeading", "Lamps");
    const Labelled lamps[] = {{"OnDippedLights", "Dipped"},
                              {"OnlightFront_Far", "High beam"},
                              {"OnturnLight_F", "Turn F"},
                              {"OnturnLight_B", "Turn R"},
                              {"OnSBL", "SBL"},
                              {"OnHighBrakeLight", "High brake"},
                              {"OnBrake_lights_B", "Brake"},
                              {"OnReversing_lights", "Reverse"},
                              {"OnFog_lights", "Fog"},
                              {"OnlicenseLight", "Plate"},
                              {"OnADAS_lights", "ADAS"},
                              {"OnWelcomeLight", "Welcome"},
                              {"OnSideTurnSignalsLight", "Side turn"},
                              {"OnExteriorDoorHandleLight", "Handles"},
                              {"OnHazardWarningFlash", "Hazard"},
                              {"OnHALO_lights", "Halo"},
                              {"OnSidePositionLight", "Side pos."},
                              {"OnChargeLight", "Charge port"}};
    for (const Labelled& l : lamps) right.lamp(l.operation, l.text);
    addHelp(*s.scene, ui, "Click a field, type a value, then click its button");
}

void addGen1TestPanel(Package& pkg) {
    Gen1Scene s = addGen1Showroom(pkg, "Gen1TestPanel");
    s.scene->describe(kGen1Description);
    const Gen1Vehicle& v = s.vehicle;
    SceneNode& testBtn = s.scene->add("TestBtn").note("first-generation test panel");
    // "BTNS" gets the children of the hotspot set, not the set itself. "cams" skips the first two
    // views and takes the rest, so there must be at least two and their order matters.
    testBtn.with("TestBtn", {{"BTNS", field::nodes(children(*s.hotspots.set))},
                             {"Bodys", field::nodes(v.paintedParts)},
                             {"wheel", field::nodes(v.wheels)},
                             {"inside", field::nodes(v.interiorParts)},
                             {"cams", field::nodes(NodeList(s.views.begin() + 2, s.views.end()))}});
    SceneNode& ui = *s.ui.canvas;
    // Three rows: the heading and two rows for five buttons. The type string is the one attached
    // above and differs from the second generation's.
    Panel right(ui, "VisibilityPanel", 0.7f, 0.995f, 3, testBtn, "TestBtn");
    visibility(right, {{"OnclickshotBTN", "Hotspots"},
                       {"OnclickBodys", "Body"},
                       {"OnclickWheel", "Wheels"},
                       {"Onclickinside", "Interior"},
                       {"Onclickcame", "Cameras"}});
    addHelp(*s.scene, ui, "Each button shows or hides one group");
}

}  // namespace samples
