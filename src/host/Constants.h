#pragma once
// A marker scenes carry; its flag is one for all instances and nothing reads it.
#include "platform/object.h"
#include "platform/registry.h"

class Constants : public vz::Component {
    VZ_COMPONENT(Constants)
  public:
    static inline bool isEditor = false;
};
