#pragma once
// A marker test scenes carry; nothing reads it.
#include "platform/object.h"
#include "platform/registry.h"

class Controller : public vz::Component {
    VZ_COMPONENT(Controller)
  public:
    bool isEditor = false;
};
