/*
 * Moves the object it sits on between two local positions in one second, starting slowly and
 * ending fast, both directions sharing moveTo.
 */
#include "mechanics/HandlePos.h"

#include "platform/engine.h"
#include "platform/tween.h"

VZ_REGISTER(HandlePos, "HandlePos", VZ_FIELDS(t, Targetpos, Motopos))

namespace {

constexpr float kMoveTime = 1;

}  // namespace

void HandlePos::DoHandleUP() {
    moveTo(Targetpos);
}

void HandlePos::Dohandledown() {
    moveTo(Motopos);
}

void HandlePos::moveTo(vz::Vec3 local) {
    engine().tweens().localMove(object(), local, kMoveTime).ease(vz::Ease::InExpo);
}
