/*
 * Builds the help panel from ordinary scene objects and takes it down again: a root with a canvas,
 * a dark background image and one text object per help line. toggle() decides by whether the held
 * reference still finds its panel, so a panel lost with its scene counts as hidden and the next
 * toggle builds a new one in the scene then active. The size and layout follow from lines(), so
 * adding a help line needs no other change here.
 */
#include "vzviewer/window/HelpOverlay.h"

#include "platform/scene.h"
#include "platform/ui.h"

namespace vzviewer {

namespace {

// Height of one row; the panel is one row taller than its text, which leaves half a row free above
// the first line.
constexpr float kLineHeight = 22;
constexpr float kPanelWidth = 620;
// Over any canvas a scene has.
constexpr int kSortingOrder = 1 << 20;

}  // namespace

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid.
const std::vector<std::string>& HelpOverlay::lines() {
    static const std::vector<std::string> help = {
        "H or F1: this help",
        "Esc or Q: quit",
        "F12: screenshot (a PNG; its path is printed)",
        "R: reopen the scene (every part and view as at its start)",
        "drag: orbit or look around; wheel: zoom",
        "right or middle drag: pan the picture (the window's own)",
        "Home or 0: undo the pan (the scene's own view)",
        "type script lines on the terminal (vzviewer --help)",
    };
    return help;
}

void HelpOverlay::toggle(vz::Engine& engine) {
    if (vz::Object* panel = panel_.get()) {
        engine.destroy(*panel);
        // Cleared at once, so shown() is false and the next toggle builds a panel, whenever the
        // engine actually removes the object.
        panel_ = nullptr;
        return;
    }
    show(engine);
}

void HelpOverlay::show(vz::Engine& engine) {
    vz::Scene* scene = engine.activeScene();
    // With no active scene there is nowhere to draw: nothing is built, panel_ stays empty and a
    // later toggle tries again.
    if (!scene) return;
    vz::Object& panel = scene->createObject("vzviewer help");
    panel.addComponent<vz::Canvas>().sortingOrder = kSortingOrder;
    // With the eight lines above this is 22 * 9 = 198.
    const float height = kLineHeight * float(lines().size() + 1);
    auto& back = scene->createObject("background", &panel).addComponent<vz::Image>();
    back.color = {0, 0, 0, 0.75f};
    // Neither the background nor the texts are raycast targets, so the panel does not catch the
    // pointer over the scene's own controls.
    back.raycastTarget = false;
    // Both anchors sit at the centre of the canvas, so the offsets below are plain distances from
    // the middle and the panel keeps its size whatever the display's resolution.
    back.anchorMin = back.anchorMax = {0.5f, 0.5f};
    back.offsetMin = {-kPanelWidth / 2, -height / 2};
    back.offsetMax = {kPanelWidth / 2, height / 2};
    for (size_t i = 0; i < lines().size(); ++i) {
        auto& text = scene->createObject("line", &panel).addComponent<vz::Text>();
        text.text = lines()[i];
        text.raycastTarget = false;
        text.anchorMin = text.anchorMax = {0.5f, 0.5f};
        // Offsets grow upwards, so rows count down from the top edge. With eight lines the first
        // has its top at 99 - 11 = 88 and the last at 99 - 165 = -66; each box is 17.6 high, which
        // leaves a gap of 4.4 before the next row.
        const float top = height / 2 - kLineHeight * (float(i) + 0.5f);
        text.offsetMin = {-kPanelWidth / 2, top - kLineHeight * 0.8f};
        text.offsetMax = {kPanelWidth / 2, top};
    }
    // Only the root is kept: the background and the texts are its children, and toggle() destroys
    // them through it.
    panel_ = &panel;
}

}  // namespace vzviewer
