/*
 * Switches hotspot holders on and off to match the car view and the host's commands. Every command
 * runs init first, so one that arrives before start still finds the set ready. The groups follow
 * the surface's isInCar, which is read only at the moment of the switch, so SwitchInsideout has to
 * run again after that flag changes. Anything that touches a button's look goes through buttonOf,
 * which turns a holder into its SingleButton.
 */
#include "controls/btncontrol.h"

#include "controls/SingleButton.h"
#include "host/APIControl.h"
#include "platform/abort.h"
#include "platform/engine.h"
#include "platform/ui.h"

VZ_REGISTER(btncontrol, "btncontrol",
            VZ_FIELDS(t, BTNS, API, insidebtn, outsidebtn, collider, SPbtn, specialBTN);
            VZ_OPS(t, init, SwitchInsideout, OnDrv, OnRow2L, OnRow2R, OnRow3))

void btncontrol::start() {
    init();
}

void btncontrol::init() {
    if (inited) return;
    if (SPbtn) {
        SingleButton& special = buttonOf(*SPbtn);
        special.inition();
        // It starts invisible with its object still on.
        special.setIconAlphaAtOnce(0);
    }
    CTemp.a = 0;
    if (!API)
        if (vz::Object* surface = engine().findWithTag("APIcontrol"))
            API = surface->getComponent<APIControl>();
    // Set only at the end: if buttonOf throws above, the set-up counts as not done and the next
    // command tries it again.
    inited = true;
}

SingleButton& btncontrol::buttonOf(const vz::Object& holder) {
    SingleButton* button = holder.child(0).getComponent<SingleButton>();
    if (!button) throw vz::MissingReference("holder " + holder.name() + " has no SingleButton");
    return *button;
}

void btncontrol::SetBtnState(const std::string& str, bool b) {
    init();
    if (str == "ALL") {
        Allbtnstate = b;
        SwitchInsideout();
        return;
    }
    // The loop does not stop at a match, so holders that share a name switch together; an unknown
    // name changes nothing.
    for (const vz::Ref<vz::Object>& holder : BTNS)
        if (holder && holder->name() == str) holder->setActive(b);
}

void btncontrol::SwitchInsideout() {
    init();
    const bool inCar = API->isInCar;
    collider->setActive(!inCar && Allbtnstate);
    outsidebtn->setActive(!inCar && Allbtnstate);
    insidebtn->setActive(inCar && Allbtnstate);
}

void btncontrol::SetSIbtn(bool b) {
    init();
    SingleButton& special = buttonOf(*SPbtn);
    if (b) {
        SPbtn->setActive(true);
        special.show();
        return;
    }
    special.inition();
    special.setIconAlphaAtOnce(0);
    SPbtn->setActive(false);
}

void btncontrol::SetBtnscaleInside(const std::vector<std::string>& i) {
    init();
    for (const vz::Ref<vz::Object>& holder : BTNS) buttonOf(*holder).SetNum(i);
}

void btncontrol::SetBtnscaleOutside(float i) {
    init();
    for (const vz::Ref<vz::Object>& holder : BTNS) buttonOf(*holder).DooutsideScale(i);
}

void btncontrol::SetSpecialBTN(int i) {
    init();
    // Switching every seat on first undoes the previous choice: after seat 1, a call with 2 leaves
    // 0, 1 and 3 on.
    for (const vz::Ref<vz::Object>& seat : specialBTN) {
        seat->setActive(true);
        vz::Text* label = seat->child(0).child(0).getComponent<vz::Text>();
        if (!label) throw vz::MissingReference("seat button " + seat->name() + " has no label");
        label->color = CTemp;
    }
    vz::checked(specialBTN, i)->setActive(false);
}

void btncontrol::OnDrv() {
    SetSpecialBTN(0);
}

void btncontrol::OnRow2L() {
    SetSpecialBTN(1);
}

void btncontrol::OnRow2R() {
    SetSpecialBTN(2);
}

void btncontrol::OnRow3() {
    SetSpecialBTN(3);
}
