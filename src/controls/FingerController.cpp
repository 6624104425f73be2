/*
 * Registers FingerController without describing any fields or operations here.
 */
#include "controls/FingerController.h"

VZ_REGISTER(FingerController, "FingerController", (void)t)
