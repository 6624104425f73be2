/*
 * Keeps the wanted state of the roof window, top cover and foot step in flags and writes it to the
 * animators. An accepted toggle raises its busy lock and schedules the release. The foot step
 * instead asks the mechanics behind API whether a door is open, so findSurface has to run first.
 */
#include "mechanics/AnimatorParts.h"

#include "host/APIControl.h"
#include "mechanics/CarPhysicsOpeation.h"
#include "platform/abort.h"
#include "platform/engine.h"

namespace {

constexpr const char* kIsOn = "IsOn";
constexpr float kTopWindowBusy = 6;
// Also how long an opening window waits for the cover to close.
constexpr float kTopCoverBusy = 10;

}  // namespace

void AnimatorParts::findSurface() {
    vz::Object* tagged = engine().findWithTag("APIcontrol");
    API = tagged ? tagged->getComponent<APIControl>() : nullptr;
}

void AnimatorParts::OnclickTopCover() {
    if (Topcoverismoing) return;
    DelyCall(
        kTopCoverBusy, [this] { Topcoverismoing = false; }, false);
    Topcoverismoing = true;
    TopcoverOpen = !TopcoverOpen;
    RVB_TopCover->SetBool(kIsOn, TopcoverOpen);
}

bool AnimatorParts::toggleTopWindow() {
    if (TopWindowismoving) return false;
    DelyCall(
        kTopWindowBusy, [this] { TopWindowismoving = false; }, false);
    TopWindowismoving = true;
    TopWindowOpen = !TopWindowOpen;
    // Tested before OnclickTopCover below flips TopcoverOpen; with the cover shut the window moves
    // at once.
    if (!TopcoverOpen) AC_RVBTopWindow->SetBool(kIsOn, TopWindowOpen);
    // Opened at 0 seconds under an open cover, the window moves at 10. Its own lock ends at 6, so
    // a toggle at 7 can still cancel the opening.
    if (TopWindowOpen && TopcoverOpen) {
        OnclickTopCover();
        // The flag may have been flipped back meanwhile; the window takes its state then.
        DelyCall(
            kTopCoverBusy, [this] { AC_RVBTopWindow->SetBool(kIsOn, TopWindowOpen); }, false);
    }
    return true;
}

void AnimatorParts::setTopWindow(bool B) {
    TopWindowOpen = B;
    AC_RVBTopWindow->SetBool(kIsOn, B);
}

void AnimatorParts::OnClickFootStep() {
    engine().guard(typeInfo().name + ".OnClickFootStep",
                   [this] { AC_KTAFootSetp->SetBool(kIsOn, IsDoorOpen()); });
}

void AnimatorParts::OnClickFootStep(bool b) {
    FootStepOpen = b;
    if (AC_KTAFootSetp) OnClickFootStep();
}

bool AnimatorParts::IsDoorOpen() const {
    // When OnClickFootStep is the caller, these throws land in its guard.
    if (!API) throw vz::MissingReference("API is unset");
    if (!API->CPO) throw vz::MissingReference("APIControl.CPO is unset");
    return API->CPO->IsDoorOpen();
}
