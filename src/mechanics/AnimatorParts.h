#pragma once
// What the animator parts of both generations drive alike through their state machines' "IsOn":
// the roof window with the top-cover interlock (the cover is closed before the window opens),
// and the foot step, which follows the first-generation doors. The machines are never read
// back; busy locks drop toggles until their delayed release.
#include "base/BaseMonBehaviour.h"
#include "platform/animator.h"
#include "platform/ref.h"
#include "platform/registry.h"

class APIControl;

class AnimatorParts : public BaseMonBehaviour {
  public:
    template <typename T>
    static void describe(vz::TypeBuilder<T>& t) {
        VZ_FIELDS(t, AC_RVBTopWindow, RVB_TopCover, AC_KTAFootSetp, TopWindowOpen, TopcoverOpen,
                  FootStepOpen);
    }

    vz::Ref<vz::Animator> AC_RVBTopWindow;
    vz::Ref<vz::Animator> RVB_TopCover;
    vz::Ref<vz::Animator> AC_KTAFootSetp;  // may be unset
    // The first-generation surface whose mechanics supply the door state; found before the
    // first frame.
    vz::Ref<APIControl> API;

    bool TopWindowOpen = false;
    bool TopWindowismoving = false;
    bool TopcoverOpen = false;
    bool Topcoverismoing = false;
    bool FootStepOpen = false;  // the last value given to OnClickFootStep

    // Dropped for 10 seconds after each accepted toggle.
    void OnclickTopCover();
    // The foot step follows the first-generation door state, whatever b says. A failure is
    // logged and goes no further than the foot step, so that a door command goes on.
    void OnClickFootStep();
    void OnClickFootStep(bool b);

  protected:
    // Takes the surface of the first object tagged "APIcontrol"; none is no failure.
    void findSurface();
    // The toggle with the interlock: an open cover is closed first and the window follows when
    // the cover has had its time. False when the busy lock dropped the request.
    bool toggleTopWindow();
    // At once, with no lock and no cover.
    void setTopWindow(bool B);
    // Whether any first-generation door is open.
    bool IsDoorOpen() const;
};
