#include "controls/ShowHideCanvas.h"

VZ_REGISTER(ShowHideCanvas, "ShowHideCanvas",
            t.field("toggle", &ShowHideCanvas::toggle).field("canvas", &ShowHideCanvas::canvas))

void ShowHideCanvas::start() {
    // The listener goes with this component, so capturing it is safe.
    toggle->addValueChangedListener(*this, [this](bool isOn) { show(isOn); });
}

void ShowHideCanvas::show(bool isOn) {
    canvas->object().setActive(isOn);
}
