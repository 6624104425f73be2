/*
 * Frees each coroutine frame with its owner, and lets the awaiters record in the promise what the
 * routine waits for.
 */
#include "platform/routine.h"

namespace vz {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    // Null after a move or release(), when the frame is no longer this object's.
    if (handle_) handle_.destroy();
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = Routine::Wait::Frame;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Routine::Wait::Seconds;
    p.remaining = seconds;
    p.unscaled = unscaled;
}

}  // namespace vz
