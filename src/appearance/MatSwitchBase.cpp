/*
 * Spreads one variant number over a whole table through setAll, storing it first so that inition
 * can apply it again. The wheel command also sets the scale before it hands over to SetRVBWheel.
 * The template bodies stay in this source because both instantiations are made at its end.
 */
#include "appearance/MatSwitchBase.h"

#include "appearance/MatSwitchDetail.h"
#include "appearance/vzapp/MatSwitchDetail.h"

template <typename Detail>
void MatSwitchBase<Detail>::inition() {
    setAll(WheelsMS, wheelnum);
    setAll(DM1, doornum);
    setAll(CB, bodynum);
}

template <typename Detail>
void MatSwitchBase<Detail>::SwitchCarbodyMat(int i) {
    bodynum = i;
    setAll(CB, i);
}

template <typename Detail>
void MatSwitchBase<Detail>::SwitchDoorMat(int i) {
    doornum = i;
    setAll(DM1, i);
}

template <typename Detail>
void MatSwitchBase<Detail>::SwitchKTAWheelMat(int i, const std::string& str) {
    // A text like "rim20inchA" gives scale 1; any other, even an empty one, gives 1.05 on each
    // axis.
    const vz::Vec3 scale = str.find("20inch") != std::string::npos ? inch20 : inch21;
    for (auto& wheel : Wheels) wheel->setLocalScale(scale);
    SetRVBWheel(i);
}

template <typename Detail>
void MatSwitchBase<Detail>::SetRVBWheel(int i) {
    wheelnum = i;
    setAll(WheelsMS, i);
}

template <typename Detail>
void MatSwitchBase<Detail>::setAll(const std::vector<vz::Ref<Detail>>& table, int i) {
    for (auto& entry : table) entry->SetMat(i);
}

// Another Detail type would need its own line here, or its members would not link.
template class MatSwitchBase<MatSwitchDetail>;
template class MatSwitchBase<Vz::vzapp::MatSwitchDetail>;
