/*
 * Shows or hides the list as one; start() applies the closed state, whatever was active in the
 * scene before.
 */
#include "controls/ButtonsList.h"

VZ_REGISTER(ButtonsList, "ButtonsList", VZ_FIELDS(t, objs); VZ_OPS(t, onClickButtonShow))

void ButtonsList::start() {
    apply();
}

void ButtonsList::onClickButtonShow() {
    open = !open;
    apply();
}

void ButtonsList::apply() {
    for (vz::Object* child : object().children()) child->setActive(open);
    for (const vz::Ref<vz::Object>& o : objs) o->setActive(open);
}
