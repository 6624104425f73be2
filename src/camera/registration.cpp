/*
 * Registers the camera component types with the platform in a single call.
 */
#include "camera/registration.h"

#include "camera/CamRigController.h"
#include "camera/CameraBase.h"
#include "camera/CameraRotateInCar.h"
#include "camera/CameraTransform.h"
#include "camera/CameraZoom.h"
#include "camera/CineRotate.h"
#include "camera/Transformrotate.h"
#include "camera/VZAPP_CamRigTransitions.h"
#include "camera/vzapp/CamRigController.h"
#include "camera/vzapp/CameraBase.h"
#include "camera/vzapp/CineRotate.h"
#include "camera/vzweb/CameraRotate.h"
#include "platform/registry.h"

// Some types share a class name across namespaces; their registered names carry the namespace, as
// in "Vz.vzapp.CameraBase", which keeps them apart. A new camera component has to join this list.
void registerCameraTypes() {
    vz::registerTypes<CameraBase, CamRigController, CameraZoom, CineRotate, CameraTransform,
                      Transformrotate, Vz::vzapp::VZAPP_CamRigTransitions,
                      Vz::vzapp::CamRigController, Vz::vzapp::CameraBase, Vz::vzapp::CineRotate,
                      CameraRotateInCar, my::vzweb::CameraRotate>();
}
