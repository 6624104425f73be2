#include "vzviewer/DemoReporter.h"

#include "host/VZNativeCaller.h"

namespace vzviewer {

VZ_REGISTER(DemoReporter, "DemoReporter",
            t.field("settleDelay", &DemoReporter::settleDelay).op("Echo", &DemoReporter::Echo))

void DemoReporter::Echo(const std::string& text) {
    VZNativeCaller::CallNative("VR:Demo:Echo:" + text);
}

void DemoReporter::doorStopped(const std::string& door) {
    DelyCall(
        settleDelay, [door] { VZNativeCaller::CallNative("VR:Demo:DoorSettled:" + door); }, false);
}

}  // namespace vzviewer
