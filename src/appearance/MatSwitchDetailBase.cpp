/*
 * Switches one visual element in a fixed order: the number is checked against both lists, then the
 * objects change, then the paint.
 */
#include "appearance/MatSwitchDetailBase.h"

#include "platform/abort.h"

void MatSwitchDetailBase::SetMat(int i) {
    checkVariant(i);
    if (!G.empty()) showObject(i);
    if (Mats.empty()) return;
    paint(Mats[size_t(i)]);
}

void MatSwitchDetailBase::checkVariant(int i) const {
    if (!G.empty()) vz::checked(G, i);
    if (!Mats.empty()) vz::checked(Mats, i);
}

void MatSwitchDetailBase::showObject(int i) {
    // Everything goes off before one goes on, so an object listed twice in G still shows when
    // chosen.
    for (auto& object : G) object->setActive(false);
    G[size_t(i)]->setActive(true);
}

void MatSwitchDetailBase::paint(const vz::Ref<vz::Material>& material) {
    for (auto* renderers : {&SKMR, &MR})
        for (auto& renderer : *renderers) {
            auto& slots = renderer->materials;
            if (slots.empty()) slots.resize(1);
            // Only the first slot is replaced; further slots keep their materials.
            slots.front() = material;
        }
    if (Tranmat) Tranmat->copyPropertiesFrom(*material);
}
