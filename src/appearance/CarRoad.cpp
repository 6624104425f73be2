/*
 * Swaps the road copy: the old one goes first, so a number without a template leaves no road, and
 * a new one gets the fixed position and rotation.
 */
#include "appearance/CarRoad.h"

#include "appearance/TemplateCopies.h"
#include "platform/engine.h"

VZ_REGISTER(CarRoad, "CarRoad", describe(t); VZ_FIELDS(t, road))

void CarRoad::OnClickRoadShow(int number) {
    surroundings::removeCopy(engine(), roadobj);
    vz::Object* copy = surroundings::copyTemplate(engine(), road, number);
    if (!copy) return;
    copy->setPosition(startPos);
    copy->setEulerAngles(startRotation);
    roadobj = copy;
}
