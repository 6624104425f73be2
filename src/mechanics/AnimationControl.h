#pragma once
// The first-generation parts whose motion is authored as animation state machines: the roof
// window with its top cover and a cover overlay, a small table, a leg rest that also slides the
// second row, and the foot step; and the door handles, popped up and down.
#include <string>
#include <vector>

#include "mechanics/AnimatorParts.h"
#include "platform/animator.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/registry.h"

class SingleButton;

class AnimationControl : public AnimatorParts {
    VZ_COMPONENT(AnimationControl)
  public:
    vz::Ref<vz::Object> RVB_CoverUI;  // shown while the roof window is closed
    vz::Ref<vz::Animator> AC_KTADesk;
    vz::Ref<vz::Animator> AC_KTASeat;
    vz::Ref<vz::Object> Row2;                    // second-row seats, slid with the leg rest
    vz::Vec3 target;                             // Row2's local position while the leg rest is out
    vz::Vec3 row2motopos;                        // Row2's home, recorded before the first frame
    std::vector<vz::Ref<SingleButton>> Handles;  // door-handle hotspot buttons

    bool DeskOpen = false;
    bool Deskismoving = false;
    bool SeatOpen = false;
    bool Seatismoving = false;

    // Dropped for 6 seconds after each accepted toggle; the overlay follows the window.
    void OnClickTopwindow();
    // At once; the leg rest's next toggle goes the other way from B.
    void OnClickTopwindow(bool B);
    // Dropped for 3.5 seconds after each accepted toggle.
    void OnClickDesk();
    void OnClickDesk(bool B);
    // Dropped for 3.5 seconds after each accepted toggle; Row2 slides along.
    void OnClickSeat();
    // Row2 stays where it is.
    void OnclickSeat(bool b);
    // "up" pops the handles of the hotspot buttons, "down" retracts them; other texts do nothing.
    void DoHandle(const std::string& str);

  protected:
    void start() override;
};
