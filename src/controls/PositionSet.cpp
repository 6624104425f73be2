/*
 * Copies target's world position every frame, leaving rotation and scale alone.
 */
#include "controls/PositionSet.h"

VZ_REGISTER(PositionSet, "PositionSet", t.field("target", &PositionSet::target))

void PositionSet::onCreate() {
    rect = &object();
}

void PositionSet::update() {
    if (target) rect->setPosition(target->position());
}
