/*
 * Hands the control components to the platform's registry in one call.
 */
#include "controls/registration.h"

#include "controls/ButtonsList.h"
#include "controls/CameraFacingBillboard.h"
#include "controls/CameraScale.h"
#include "controls/Controller3D.h"
#include "controls/LeidaParticle.h"
#include "controls/LineControl.h"
#include "controls/ScaleRelativeToCamera.h"
#include "controls/ScaleRelativeToCameraExtend.h"
#include "controls/SingleButton.h"
#include "controls/btncontrol.h"
#include "controls/vzweb/BillboardButtons.h"
#include "platform/registry.h"

void registerControlsTypes() {
    // A new control needs its header included above and its type in this list, or this call does
    // not register it.
    vz::registerTypes<SingleButton, btncontrol, Controller3D, ButtonsList, CameraFacingBillboard,
                      my::vzweb::BillboardButtons, ScaleRelativeToCamera,
                      ScaleRelativeToCameraExtend, CameraScale, LineControl, LeidaParticle>();
}
