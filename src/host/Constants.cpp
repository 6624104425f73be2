/*
 * Registers the marker with no fields, its flag being static.
 */
#include "host/Constants.h"

VZ_REGISTER(Constants, "Constants", (void)t)
