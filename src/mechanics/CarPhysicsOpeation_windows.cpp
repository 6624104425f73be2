// Window slots toggled open and shut, and the panes the host places with its position lists.
#include "mechanics/CarPhysicsOpeation.h"
#include "mechanics/PartMotions.h"
#include "platform/abort.h"
#include "platform/engine.h"

// Slots count from 1, so 1 gives WindowFL and 4 gives WindowBR; anything else gives null.
bool* CarPhysicsOpeation::windowFlag(int i) {
    bool* flags[] = {&WindowFL, &WindowFR, &WindowBL, &WindowBR};
    return i >= 1 && i <= 4 ? flags[i - 1] : nullptr;
}

// A slot outside 1 to 4 leaves here before WindowR is read.
void CarPhysicsOpeation::OnClickWindowRotation(int i) {
    bool* flag = windowFlag(i);
    if (!flag) return;
    parts::toggleWindow(engine().tweens(), *flag, vz::checked(WindowR, i - 1).get(),
                        WindowRotatePow, WindowScale, Windowtime);
}

void CarPhysicsOpeation::onWindowStateChanged(const std::string& state) {
    parts::placePanesFromState(window, state);
}

// The panes are placed before the report, so they keep their new positions even when the report
// throws for lack of a host bridge.
void CarPhysicsOpeation::onWindowPosChanged(const std::string& position) {
    parts::placePanesFromPosition(window, position);
    parts::reportWindowPosition(position);
}
