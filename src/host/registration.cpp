/*
 * Registers the host shell's component types with the platform and then has SceneLoader add the
 * base scene. Both TestBtn classes are listed, the second-generation one under its full namespace
 * to tell it from the global one.
 */
#include "host/registration.h"

#include "host/APIControl.h"
#include "host/Constants.h"
#include "host/Controller.h"
#include "host/DataCache.h"
#include "host/FingerController.h"
#include "host/HostCycleReceiver.h"
#include "host/PositionSet.h"
#include "host/SceneLoader.h"
#include "host/ShowHideCanvas.h"
#include "host/TestBtn.h"
#include "host/VZAPP_APIControl.h"
#include "host/VZAPP_HostCycleReceiver.h"
#include "host/vzapp/TestBtn.h"
#include "platform/registry.h"

// A new host component needs its header above and its type in this list.
void registerHostTypes() {
    vz::registerTypes<APIControl, Constants, Controller, DataCache, FingerController,
                      HostCycleReceiver, PositionSet, SceneLoader, ShowHideCanvas, TestBtn,
                      Vz::vzapp::VZAPP_APIControl, Vz::vzapp::VZAPP_HostCycleReceiver,
                      Vz::vzapp::TestBtn>();
    SceneLoader::registerBaseScene();
}
