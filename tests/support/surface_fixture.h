#pragma once
// A material switcher of either generation for the command surfaces' tests. Every variant of an
// entry is one child object of the entry, so the variant an entry shows is its one active child.
#include <string>
#include <vector>

#include "appearance/MatSwitch.h"
#include "appearance/vzapp/MatSwitch.h"
#include "platform/engine.h"
#include "platform/scene.h"

namespace vztest {

// An entry under parent with one child object per variant, all shown.
template <typename Detail>
Detail& variantEntry(vz::Scene& scene, vz::Object& parent, const std::string& name, int variants) {
    vz::Object& o = scene.createObject(name, &parent);
    Detail& d = o.addComponent<Detail>();
    for (int i = 0; i < variants; ++i)
        d.G.push_back(&scene.createObject(name + std::to_string(i), &o));
    return d;
}

// The active variant of an entry; -1 while none or several are shown.
inline int shownVariant(const vz::Component& entry) {
    int shown = -1;
    const auto& objects = entry.object().children();
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i]->activeSelf()) {
            if (shown != -1) return -1;
            shown = int(i);
        }
    return shown;
}

// "MatSwitch" with body paints 0 to 7 (CB), interiors 0 to 2 (DM1), rims 0 to 2 (WheelsMS) and
// two wheel objects; the second generation also gets slots 0 to 4 with two variants each (MMs).
// Call inside Engine::build so that nothing wakes before the tables are set.
template <typename MatSwitchT, typename Detail>
MatSwitchT& buildMatSwitch(vz::Scene& scene) {
    vz::Object& o = scene.createObject("MatSwitch");
    MatSwitchT& ms = o.addComponent<MatSwitchT>();
    ms.CB = {&variantEntry<Detail>(scene, o, "Body", 8)};
    ms.DM1 = {&variantEntry<Detail>(scene, o, "Interior", 3)};
    ms.WheelsMS = {&variantEntry<Detail>(scene, o, "Rims", 3)};
    ms.Wheels = {&scene.createObject("WheelL", &o), &scene.createObject("WheelR", &o)};
    if constexpr (requires { ms.MMs; })
        for (int slot = 0; slot < 5; ++slot)
            ms.MMs.push_back(&variantEntry<Detail>(scene, o, "Slot" + std::to_string(slot), 2));
    return ms;
}

}  // namespace vztest
