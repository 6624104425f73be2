/*
 * Flips the backdrop's material between two textures; start must have picked up that material from
 * a set dayTime before ChangeDayTime uses it.
 */
#include "appearance/CarDayTime.h"

#include <memory>

#include "platform/engine.h"
#include "platform/log.h"

VZ_REGISTER(CarDayTime, "CarDayTime", describe(t); VZ_FIELDS(t, dayTime, day, night);
            VZ_OPS(t, ChangeDayTime))

namespace {

// An unset texture becomes a null pointer instead of being dereferenced.
std::shared_ptr<vz::Texture> shared(const vz::Ref<vz::Texture>& texture) {
    return texture ? texture->shared_from_this() : nullptr;
}

}  // namespace

void CarDayTime::start() {
    if (dayTime) material = dayTime->material();
}

void CarDayTime::ChangeDayTime() {
    isNight = !isNight;
    if (isNight) engine().log().error("ChangeDayTime");
    material->setTexture("_Tex", shared(isNight ? night : day));
}
