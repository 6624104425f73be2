/*
 * Swaps the weather and sky copies, destroying the old one before the new one is made. my_number
 * records which weather is on show, so a repeated request can be told from a new one; the sky
 * keeps no such record.
 */
#include "appearance/CarWeatherDayNight.h"

#include "appearance/TemplateCopies.h"
#include "platform/engine.h"

VZ_REGISTER(CarWeatherDayNight, "CarWeatherDayNight", describe(t);
            VZ_FIELDS(t, weather, dayTimeArray))

void CarWeatherDayNight::OnClickWeatherShow(int number) {
    const bool shown = my_number != kNone;
    surroundings::removeCopy(engine(), weatherobj);
    // With weather 2 shown, another 2 ends here with nothing shown, while a 3 goes on to make a
    // new copy.
    if (shown && number == my_number) {
        my_number = kNone;
        return;
    }
    vz::Object* copy = surroundings::copyTemplate(engine(), weather, number);
    if (!copy) {
        my_number = kNone;
        return;
    }
    // The copy takes over its template's active flag, which may be off.
    copy->setActive(true);
    weatherobj = copy;
    my_number = number;
}

void CarWeatherDayNight::OnClickSkybox(int number) {
    surroundings::removeCopy(engine(), skiobj);
    vz::Object* copy = surroundings::copyTemplate(engine(), dayTimeArray, number);
    if (!copy) return;
    copy->setActive(true);
    skiobj = copy;
}
