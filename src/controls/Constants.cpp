/*
 * Registers Constants without describing any fields or operations here.
 */
#include "controls/Constants.h"

VZ_REGISTER(Constants, "Constants", (void)t)
