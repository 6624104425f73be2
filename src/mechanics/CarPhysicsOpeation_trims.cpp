// The three trims, the screen texture of each paint colour, and the pedals.
#include "mechanics/CarPhysicsOpeation.h"
#include "mechanics/PartMotions.h"
#include "platform/abort.h"

namespace {

constexpr const char* kScreenTexture = "_albedo";
// Part of the Ace trim that only shows while the rear screen is out.
constexpr const char* kRearSpaceInteract = "ktb_in_rear_spaceinteract";

}  // namespace

void CarPhysicsOpeation::ChangeCar(const std::string& type) {
    if (type == "Ace") {
        parts::setShown(carLux, false);
        parts::setShown(carEco, false);
        for (const vz::Ref<vz::Object>& o : carAce)
            // Stowed, it stays as it is.
            if (o->name() != kRearSpaceInteract || !IsHMIinpos()) o->setActive(true);
        RightTex = RightTex_Ace;
    } else if (type == "Lux" || type == "Eco") {
        const bool lux = type == "Lux";
        parts::setShown(lux ? carEco : carLux, false);
        parts::setShown(carAce, false);
        parts::setShown(lux ? carLux : carEco, true);
        RightTex = RightTex_Lux;  // the Eco trim has the Lux screens
    } else {
        return;
    }
    SetScreenTex(LastCarPaintColor);
}

void CarPhysicsOpeation::SetScreenTex(int index) {
    LastCarPaintColor = index;
    vz::Texture* texture = vz::checked(RightTex, index).get();
    RightMat->setTexture(kScreenTexture, texture ? texture->shared_from_this() : nullptr);
}

void CarPhysicsOpeation::SetKTAPedalActive(bool b) {
    parts::setShown(KTAPedal, b);
}
