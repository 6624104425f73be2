// The first-generation surface's hotspot set commands.
#include "base/VZNativeCaller.h"
#include "controls/Controller3D.h"
#include "controls/btncontrol.h"
#include "host/APIControl.h"
#include "platform/parse.h"

// The change is made before either report. For "ALL,1" the host gets
// "VR:ButtonClicked:BtnControlDone", then "VR:BtnControlDone:ALL,1".
void APIControl::BtnControl(const std::string& str) {
    C3D->SetBtnState(str);
    CallJs("BtnControlDone");
    VZNativeCaller::CallNative("VR:BtnControlDone:" + str);
}

// The pieces stay text here; SetNum of each button parses them.
void APIControl::SetInsideBtnScale(const std::string& str) {
    BTNC->SetBtnscaleInside(vz::split(str, ","));
}

void APIControl::SetOutSideBtnScale(const std::string& str) {
    BTNC->SetBtnscaleOutside(vz::parseFloat(str));
}
