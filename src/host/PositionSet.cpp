/*
 * Copies the target's position each frame; without a target the element stays put.
 */
#include "host/PositionSet.h"

VZ_REGISTER(PositionSet, "PositionSet", VZ_FIELDS(t, target))

void PositionSet::onCreate() {
    rect = &object();
}

void PositionSet::update() {
    if (target) rect->setPosition(target->position());
}
