/*
 * Registers the first-generation variant table with its base's fields.
 */
#include "appearance/MatSwitchDetail.h"

VZ_REGISTER(MatSwitchDetail, "MatSwitchDetail", describe(t))
