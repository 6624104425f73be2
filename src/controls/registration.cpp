#include "controls/registration.h"

#include "platform/registry.h"

void registerControlsTypes() {}
