#pragma once
// Session traces of a sample scene over many frames: stages of host commands, each followed by
// some time and the values dumped at that moment, run through the vzviewer executable and
// compared with values worked out from the sample's fields and the motions' eases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace vztest {

inline double outQuad(double u) {
    u = std::clamp(u, 0.0, 1.0);
    return 1 - (1 - u) * (1 - u);
}
inline double outExpo(double u) {
    return u >= 1 ? 1 : 1 - std::pow(2.0, -10 * u);
}
inline double inExpo(double u) {
    return u <= 0 ? 0 : std::pow(2.0, 10 * (u - 1));
}

// The samples' closing curve of swing doors at the middle of the motion: Hermite between the
// keys (0, 0, out 0.4) and (0.8, 0.95, in 0.5) at 0.5.
inline double doorCloseAtHalf() {
    double s = 0.5 / 0.8, s2 = s * s, s3 = s2 * s;
    return 0.8 * 0.4 * (s3 - 2 * s2 + s) + 0.95 * (-2 * s3 + 3 * s2) + 0.8 * 0.5 * (s3 - s2);
}

// One dumped value: "pos", "rot", "scale" or "active" of a node line; "h", "v", "prio" or "live"
// of an aim line; "color" (four numbers) or "sprite" (its name in text) of an image line.
struct Probe {
    std::string target;
    std::string field;
    std::vector<double> expected;
    std::string text = {};
};

// Commands sent to "APIControl" together, then the time that passes, then the values at that
// moment. With events checked, the host messages, host activity calls and error lines written
// while the stage runs, exactly and in order.
struct Stage {
    std::vector<std::string> sends;
    double seconds;
    std::vector<Probe> probes;
    std::vector<std::string> events = {};
};

struct Trace {
    std::string name;
    std::vector<Stage> stages;
};

inline void PrintTo(const Trace& trace, std::ostream* out) {
    *out << trace.name;
}

// Frames of this length, so that stage times land on frames.
constexpr double kTraceDt = 0.1;

// The trace lines of a session script run by the vzviewer executable.
std::vector<std::string> runSession(const std::string& script);

// Runs the trace in the sample package's scene and checks every probe, and with checkEvents
// every stage's events.
void expectTrace(const Trace& trace, const std::string& scene, bool checkEvents);

}  // namespace vztest
