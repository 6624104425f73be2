#include "host/registration.h"

#include "host/APIControl.h"
#include "host/Constants.h"
#include "host/Controller.h"
#include "host/DataCache.h"
#include "host/FingerController.h"
#include "host/PositionSet.h"
#include "host/SceneLoader.h"
#include "host/ShowHideCanvas.h"
#include "host/TestBtn.h"
#include "host/VZAPP_APIControl.h"
#include "host/VZAPP_HostCycleReceiver.h"
#include "host/vzapp/TestBtn.h"

void registerHostTypes() {
    APIControl::staticType();
    Constants::staticType();
    Controller::staticType();
    DataCache::staticType();
    FingerController::staticType();
    PositionSet::staticType();
    SceneLoader::staticType();
    ShowHideCanvas::staticType();
    TestBtn::staticType();
    Vz::vzapp::VZAPP_APIControl::staticType();
    Vz::vzapp::VZAPP_HostCycleReceiver::staticType();
    Vz::vzapp::TestBtn::staticType();
    SceneLoader::registerBaseScene();
}
