/*
 * Plays a Trace in the viewer program, run as a separate process, and compares what it prints with
 * the stages' expectations. expectTrace has scriptOf write the stages as a script, runSession
 * execute it, and partsOf cut the output into one part per stage. The cuts are the dumps of a
 * separator node, so script and parser must agree on where these stand. Dumps are then matched to
 * probes by position, not by name.
 */
#include "e2e/session_trace.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "support/own_program.h"
#include "support/temp_folder.h"

namespace vztest {
namespace {

// Dumped after the load and after every stage: its node line ends the stage's part of the
// trace.
constexpr const char* kSeparator = "SceneLoader";

// A stage's commands are sent before its step, so its time starts with them, and its probes are
// dumped after the step. The dump after the load keeps the load's own output out of the first
// stage.
std::string scriptOf(const Trace& trace, const std::string& scene) {
    std::ostringstream script;
    script << "load " << VZ_SOURCE_DIR << "/assets/samples/vehicle.gltf " << scene << "\n"
           << "dt " << kTraceDt << "\ndump " << kSeparator << "\n";
    for (const Stage& stage : trace.stages) {
        for (const std::string& send : stage.sends) script << "send APIControl " << send << "\n";
        script << "step " << stage.seconds << "\n";
        for (const Probe& probe : stage.probes) script << "dump " << probe.target << "\n";
        script << "dump " << kSeparator << "\n";
    }
    return script.str();
}

}  // namespace

std::vector<std::string> runSession(const std::string& script) {
    TempFolder folder("session_trace");
    const std::string in = (folder.path() / "trace.vzs").string();
    const std::string out = (folder.path() / "trace.out").string();
    // The temporary stream closes at the end of this statement, so the script is completely
    // written before the viewer reads it.
    std::ofstream(in) << script;
    const std::string command =
        vztest::programCommand(VZVIEWER_PATH) + " --strict '" + in + "' >'" + out + "' 2>/dev/null";
    // A failing run is reported without stopping, so the lines written so far are still returned.
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream trace(out);
    std::vector<std::string> lines;
    for (std::string line; std::getline(trace, line);) lines.push_back(line);
    return lines;
}

namespace {

// A dump's node line with the aim or image line that follows it.
struct Dump {
    std::string node;
    std::string detail;
};

// What one stage wrote: its dumps and its events without their frame numbers.
struct Part {
    std::vector<Dump> dumps;
    std::vector<std::string> events;
};

// The line after its "[<frame>] " prefix; empty when it has none.
std::string_view bodyOf(std::string_view line) {
    // For "[12] node A" close is 3 and the body starts at 5. A close below 2 means empty brackets.
    const size_t close = line.find("] ");
    if (line.empty() || line.front() != '[' || close == std::string_view::npos || close < 2)
        return {};
    for (char c : line.substr(1, close - 1))
        if (c < '0' || c > '9') return {};
    return line.substr(close + 2);
}

// An event as the stages name it: an error line without the script line it names, which
// depends on how the stages were laid out.
std::string eventOf(std::string_view body) {
    constexpr std::string_view kError = "error: line ";
    if (!body.starts_with(kError)) return std::string(body);
    const size_t colon = body.find(": ", kError.size());
    return colon == std::string_view::npos ? std::string(body)
                                           : "error: " + std::string(body.substr(colon + 2));
}

std::vector<Part> partsOf(const std::vector<std::string>& lines) {
    std::vector<Part> parts(1);
    for (const std::string& line : lines) {
        const std::string_view body = bodyOf(line);
        if (body.starts_with("node ")) {
            // The added space keeps a longer name that merely begins with the separator from
            // ending the stage.
            if (body.substr(5).starts_with(std::string(kSeparator) + " "))
                parts.emplace_back();
            else
                parts.back().dumps.push_back({line, ""});
        } else if ((body.starts_with("aim ") || body.starts_with("image ")) &&
                   !parts.back().dumps.empty()) {
            // A detail line belongs to the dump just before it. After a separator the new part has
            // no dumps yet, so the separator's own detail line is ignored.
            parts.back().dumps.back().detail = line;
        } else if (body.starts_with("host: ") || body.starts_with("activity: ") ||
                   body.starts_with("error: ")) {
            parts.back().events.push_back(eventOf(body));
        }
    }
    return parts;
}

std::string valueOf(const std::string& line, const std::string& field) {
    // The leading space stops a short field such as "h" from matching the end of a longer name.
    const std::string key = " " + field + "=";
    const size_t at = line.find(key);
    if (at == std::string::npos) return "";
    const size_t from = at + key.size();
    // For the last field on the line find returns npos; the huge count is then cut to the end of
    // the line by substr.
    return line.substr(from, line.find(' ', from) - from);
}

std::vector<double> numbersOf(const std::string& text) {
    std::vector<double> numbers;
    std::istringstream parts(text);
    for (std::string part; std::getline(parts, part, ',');) numbers.push_back(std::stod(part));
    return numbers;
}

bool onDetailLine(const std::string& field) {
    for (const char* f : {"h", "v", "prio", "live", "color", "sprite"})
        if (field == f) return true;
    return false;
}

// The trace prints four significant digits: above 100 degrees that is a tenth.
double toleranceOf(const std::string& field, double expected) {
    const double base = field == "rot" || field == "h" || field == "v" ? 0.05 : 2e-3;
    // Angles start at 0.05, so -110 gets 0.066, while a position of 0.75 keeps the base of 0.002.
    return std::max(base, std::abs(expected) * 6e-4);
}

void expectProbe(const Probe& probe, const Dump& dump) {
    const std::string value =
        valueOf(onDetailLine(probe.field) ? dump.detail : dump.node, probe.field);
    // Sprites are compared as text, before the check for an empty value, so a probe may expect
    // none.
    if (probe.field == "sprite") {
        EXPECT_EQ(value, probe.text) << dump.node << "\n" << dump.detail;
        return;
    }
    ASSERT_FALSE(value.empty()) << dump.node << "\n" << dump.detail;
    const std::vector<double> got = numbersOf(value);
    ASSERT_EQ(got.size(), probe.expected.size()) << dump.node << "\n" << dump.detail;
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], probe.expected[i], toleranceOf(probe.field, probe.expected[i])) << i;
}

}  // namespace

void expectTrace(const Trace& trace, const std::string& scene, bool checkEvents) {
    const std::vector<Part> parts = partsOf(runSession(scriptOf(trace, scene)));
    // Each separator opens a part: two stages write three separators and give four parts. The
    // first holds the load, the last stays empty.
    ASSERT_EQ(parts.size(), trace.stages.size() + 2) << "the run did not reach every stage";
    // The scene opens in frame 1; a stage's dumps carry the frame its time has reached.
    int frame = 1;
    for (size_t s = 0; s < trace.stages.size(); ++s) {
        const Stage& stage = trace.stages[s];
        const Part& part = parts[s + 1];
        // Rounded, because a quotient just below a whole number would lose a frame if truncated.
        frame += static_cast<int>(std::lround(stage.seconds / kTraceDt));
        SCOPED_TRACE("stage " + std::to_string(s + 1) + " at frame " + std::to_string(frame));
        if (checkEvents) {
            EXPECT_THAT(part.events, ::testing::ElementsAreArray(stage.events));
        }
        // Probes and dumps are paired by index, so a missing dump would shift all later pairs.
        ASSERT_EQ(part.dumps.size(), stage.probes.size());
        for (size_t i = 0; i < stage.probes.size(); ++i) {
            const Probe& probe = stage.probes[i];
            SCOPED_TRACE(probe.target + " " + probe.field);
            EXPECT_THAT(part.dumps[i].node,
                        ::testing::StartsWith("[" + std::to_string(frame) + "] "));
            expectProbe(probe, part.dumps[i]);
        }
    }
}

}  // namespace vztest
