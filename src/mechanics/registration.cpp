/*
 * Hands the mechanics types, from the global namespace and from Vz::vzapp, to vz::registerTypes in
 * a single call, listed as template arguments.
 */
#include "mechanics/registration.h"

#include "mechanics/AnimationControl.h"
#include "mechanics/CarPhysicsOpeation.h"
#include "mechanics/HandlePos.h"
#include "mechanics/VZAPP_AnimationControl.h"
#include "mechanics/VZAPP_CarPhysicsOpeation.h"
#include "platform/registry.h"

void registerMechanicsTypes() {
    vz::registerTypes<AnimationControl, CarPhysicsOpeation, HandlePos,
                      Vz::vzapp::VZAPP_AnimationControl, Vz::vzapp::VZAPP_CarPhysicsOpeation>();
}
