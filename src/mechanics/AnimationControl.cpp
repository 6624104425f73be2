/*
 * Drives the table, the leg rest and the second row, and passes handle commands on to the hotspot
 * buttons. For table and leg rest, a click takes the busy lock, schedules its release and hands
 * the flipped flag to the overload that writes the animator. The roof window's lock and cover
 * interlock come from the base class.
 */
#include "mechanics/AnimationControl.h"

#include "controls/SingleButton.h"
#include "platform/abort.h"
#include "platform/engine.h"
#include "platform/tween.h"

VZ_REGISTER(AnimationControl, "AnimationControl", describe(t);
            VZ_FIELDS(t, RVB_CoverUI, AC_KTADesk, AC_KTASeat, Row2, target, DeskOpen, SeatOpen,
                      Handles))

namespace {

constexpr const char* kIsOn = "IsOn";
constexpr float kDeskBusy = 3.5f;
constexpr float kSeatBusy = 3.5f;  // also how long the second row slides

}  // namespace

void AnimationControl::start() {
    if (Row2) row2motopos = Row2->localPosition();
    findSurface();
}

void AnimationControl::OnClickTopwindow() {
    // A toggle dropped by the busy lock leaves the overlay alone too.
    if (toggleTopWindow()) RVB_CoverUI->setActive(!TopWindowOpen);
}

void AnimationControl::OnClickTopwindow(bool B) {
    SeatOpen = B;
    setTopWindow(B);
}

void AnimationControl::OnClickDesk() {
    if (Deskismoving) return;
    DelyCall(
        kDeskBusy, [this] { Deskismoving = false; }, false);
    Deskismoving = true;
    OnClickDesk(!DeskOpen);
}

void AnimationControl::OnClickDesk(bool B) {
    DeskOpen = B;
    AC_KTADesk->SetBool(kIsOn, B);
}

void AnimationControl::OnClickSeat() {
    if (Seatismoving) return;
    DelyCall(
        kSeatBusy, [this] { Seatismoving = false; }, false);
    Seatismoving = true;
    OnclickSeat(!SeatOpen);
    // OnclickSeat has already stored the new state, so SeatOpen here means the leg rest is going
    // out. Reading it before that call would reverse the slide.
    engine().tweens().localMove(*Row2, SeatOpen ? target : row2motopos, kSeatBusy);
}

void AnimationControl::OnclickSeat(bool b) {
    SeatOpen = b;
    AC_KTASeat->SetBool(kIsOn, b);
}

void AnimationControl::DoHandle(const std::string& str) {
    if (str != "up" && str != "down") return;
    for (const vz::Ref<SingleButton>& button : Handles) {
        if (str == "up")
            button->DoHandleUP();
        else
            button->Dohandledown();
    }
}
