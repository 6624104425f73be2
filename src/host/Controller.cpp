/*
 * Registers the marker and exposes its per-instance flag as a field.
 */
#include "host/Controller.h"

VZ_REGISTER(Controller, "Controller", VZ_FIELDS(t, isEditor))
