#include "host/ShowHideCanvas.h"

VZ_REGISTER(ShowHideCanvas, "ShowHideCanvas", VZ_FIELDS(t, toggle, canvas))

void ShowHideCanvas::start() {
    // The listener goes with this component, so capturing it is safe.
    toggle->addValueChangedListener(*this, [this](bool isOn) { show(isOn); });
}

void ShowHideCanvas::show(bool isOn) {
    canvas->object().setActive(isOn);
}
