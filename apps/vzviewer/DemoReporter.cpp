/*
 * Sends messages to the host through VZNativeCaller, echoes at once and door reports after a
 * delay.
 */
#include "vzviewer/DemoReporter.h"

#include "base/VZNativeCaller.h"

namespace vzviewer {

VZ_REGISTER(DemoReporter, "DemoReporter", VZ_FIELDS(t, settleDelay); VZ_OPS(t, Echo))

void DemoReporter::Echo(const std::string& text) {
    VZNativeCaller::CallNative("VR:Demo:Echo:" + text);
}

void DemoReporter::doorStopped(const std::string& door) {
    // door is copied because the reference may be gone when the delay ends.
    DelyCall(
        settleDelay, [door] { VZNativeCaller::CallNative("VR:Demo:DoorSettled:" + door); }, false);
}

}  // namespace vzviewer
