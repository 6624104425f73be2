#pragma once
// A marker test scenes carry; it does nothing.
#include "platform/object.h"
#include "platform/registry.h"

class FingerController : public vz::Component {
    VZ_COMPONENT(FingerController)
};
