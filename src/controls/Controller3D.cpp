/*
 * Splits the host's text and passes name and state to the hotspot set.
 */
#include "controls/Controller3D.h"

#include "controls/btncontrol.h"
#include "platform/abort.h"
#include "platform/parse.h"

VZ_REGISTER(Controller3D, "Controller3D", VZ_OPS(t, SetBtnState))

void Controller3D::SetBtnState(const std::string& str) {
    strArr = vz::split(str, ",");
    // Parts after the second are ignored: "a,1,x" switches a on.
    const std::string& name = vz::checked(strArr, 0);
    const bool state = vz::checked(strArr, 1) == "1";
    getBTNC().SetBtnState(name, state);
}

btncontrol& Controller3D::getBTNC() {
    if (!BTNC) BTNC = object().getComponent<btncontrol>();
    return *BTNC;
}
