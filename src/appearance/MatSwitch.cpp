/*
 * Registers the first-generation switcher with the fields its base describes.
 */
#include "appearance/MatSwitch.h"

VZ_REGISTER(MatSwitch, "MatSwitch", describe(t))
