/*
 * Registers the second-generation switcher, adding MMs to the base's fields, and forwards a
 * variant number to one slot.
 */
#include "appearance/vzapp/MatSwitch.h"

namespace Vz::vzapp {

VZ_REGISTER(MatSwitch, "Vz.vzapp.MatSwitch", describe(t); VZ_FIELDS(t, MMs))

void MatSwitch::SwitchMat(int i, int key) {
    if (i < 0 || size_t(i) >= MMs.size() || !MMs[size_t(i)]) return;
    // Only the slot was checked above; SetMat itself checks key.
    MMs[size_t(i)]->SetMat(key);
}

}  // namespace Vz::vzapp
