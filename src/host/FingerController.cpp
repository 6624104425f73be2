/*
 * Registers the marker with neither fields nor operations to expose.
 */
#include "host/FingerController.h"

VZ_REGISTER(FingerController, "FingerController", (void)t)
