#include "controls/registration.h"

#include "controls/CameraFacingBillboard.h"
#include "controls/CameraScale.h"
#include "controls/LeidaParticle.h"
#include "controls/LineControl.h"
#include "controls/ScaleRelativeToCamera.h"
#include "controls/ScaleRelativeToCameraExtend.h"
#include "controls/vzweb/BillboardButtons.h"
#include "platform/registry.h"

void registerControlsTypes() {
    vz::registerTypes<CameraFacingBillboard, my::vzweb::BillboardButtons, ScaleRelativeToCamera,
                      ScaleRelativeToCameraExtend, CameraScale, LineControl, LeidaParticle>();
}
