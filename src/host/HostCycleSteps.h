#pragma once
// What the host cycle receivers of both generations share: the step commands' log label and
// the counters, which run from 0 to one below their limit, then -1 for "none", then 0 again.
#include <cstdint>

namespace hostcycle {

constexpr const char* kStepLabel = "AndroidOpenDoor:";  // every step but the weather's
constexpr int32_t kWeathers = 6;
constexpr int32_t kRoads = 4;
constexpr int32_t kSkins = 5;
constexpr int32_t kPhysicsSteps = 4;  // values 0 to 4 are logged; 1 toggles the tailgate

inline void advance(int32_t& counter, int32_t limit) {
    counter = counter + 1 >= limit ? -1 : counter + 1;
}

// The mechanics counter after one step: 0, 1, 2, 3, 4, then 0 again (4 is logged, then -1).
inline int32_t advancePhysics(int32_t& counter) {
    const int32_t logged = ++counter;
    if (counter >= kPhysicsSteps) counter = -1;
    return logged;
}

}  // namespace hostcycle
