#include "mechanics/registration.h"

#include "mechanics/AnimationControl.h"
#include "mechanics/CarPhysicsOpeation.h"
#include "mechanics/HandlePos.h"
#include "mechanics/VZAPP_AnimationControl.h"
#include "mechanics/VZAPP_CarPhysicsOpeation.h"

void registerMechanicsTypes() {
    AnimationControl::staticType();
    CarPhysicsOpeation::staticType();
    HandlePos::staticType();
    Vz::vzapp::VZAPP_AnimationControl::staticType();
    Vz::vzapp::VZAPP_CarPhysicsOpeation::staticType();
}
