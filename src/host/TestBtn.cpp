#include "host/TestBtn.h"

VZ_REGISTER(TestBtn, "TestBtn", describe(t))

void TestBtn::OnclickshotBTN() {
    ToggleGroup(BTNS);
}
void TestBtn::OnclickBodys() {
    ToggleGroup(Bodys);
}
void TestBtn::OnclickWheel() {
    ToggleGroup(wheel);
}
void TestBtn::Onclickinside() {
    ToggleGroup(inside);
}
void TestBtn::Onclickcame() {
    ToggleGroup(cams);
}

void TestBtn::ToggleGroup(const Objects& group) {
    if (group.empty()) return;
    // An unset slot aborts there, as any missing reference does; earlier slots stay changed.
    const bool show = !group.front()->activeInHierarchy();
    for (const vz::Ref<vz::Object>& o : group) o->setActive(show);
}
