/*
 * Registers Controller with isEditor as its one described field.
 */
#include "controls/Controller.h"

VZ_REGISTER(Controller, "Controller", t.field("isEditor", &Controller::isEditor))
