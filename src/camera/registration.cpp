#include "camera/registration.h"

#include "camera/CamRigController.h"
#include "camera/CameraBase.h"
#include "camera/CameraZoom.h"
#include "camera/CineRotate.h"
#include "camera/VZAPP_CamRigTransitions.h"
#include "camera/vzapp/CamRigController.h"
#include "camera/vzapp/CameraBase.h"
#include "camera/vzapp/CineRotate.h"

void registerCameraTypes() {
    CameraBase::staticType();
    CamRigController::staticType();
    CameraZoom::staticType();
    CineRotate::staticType();
    Vz::vzapp::VZAPP_CamRigTransitions::staticType();
    Vz::vzapp::CamRigController::staticType();
    Vz::vzapp::CameraBase::staticType();
    Vz::vzapp::CineRotate::staticType();
}
