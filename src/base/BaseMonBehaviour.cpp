/*
 * Delays an action by subtracting each frame's delta from the time left.
 */
#include "base/BaseMonBehaviour.h"

#include "platform/engine.h"
#include "platform/time.h"

void BaseMonBehaviour::DelyCall(float time, std::function<void()> action, bool isTimeIndependent) {
    StartRoutine(delayed(time, std::move(action), isTimeIndependent));
}

vz::Routine BaseMonBehaviour::delayed(float time, std::function<void()> action, bool unscaled) {
    float remaining = time;
    if (remaining <= 0) co_return;
    const vz::Time& clock = engine().time();
    for (;;) {
        // With a time of 0.05 and deltas of 0.02, 0.03, 0.01 and then -0.01 remain, so the action
        // runs on the third step.
        remaining -= clock.delta(unscaled);
        if (remaining <= 0) break;
        co_await vz::NextFrame{};
    }
    if (action) action();
}
