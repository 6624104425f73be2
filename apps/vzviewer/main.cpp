// vzviewer [--window] [--snapshots <folder>] [--strict] [--summary] [--record <file>]
// [script | -]: runs a host session script against the viewer and prints its trace, optionally in
// a desktop preview window.
// vzviewer --check <package>: validates a scene package.
// vzviewer --commands [type]: lists what component types take.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "viewer/viewer.h"
#include "vzviewer/CommandList.h"
#include "vzviewer/PackageCheck.h"
#include "vzviewer/SessionRecorder.h"
#include "vzviewer/TraceOutput.h"
#include "vzviewer/demo_scene.h"
#include "vzviewer/session_runner.h"
#ifdef VZVIEWER_WINDOW
#include "vzviewer/window/PreviewLoop.h"
#endif

namespace {

struct Options {
    bool window = false;
    bool strict = false;
    bool summary = false;
    std::filesystem::path snapshots;
    std::string record;  // the file to record the session into; empty for none
    std::string script = "-";
};

// The options of a session run; nothing, with the reason on standard error, when they are wrong.
std::optional<Options> parseOptions(int argc, char** argv) {
    Options options;
    bool scriptSeen = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string problem;
        if (arg == "--window") {
            options.window = true;
        } else if (arg == "--strict") {
            options.strict = true;
        } else if (arg == "--summary") {
            options.summary = true;
        } else if (arg == "--snapshots") {
            if (i + 1 < argc)
                options.snapshots = argv[++i];
            else
                problem = "--snapshots needs a folder";
        } else if (arg == "--record") {
            if (i + 1 < argc)
                options.record = argv[++i];
            else
                problem = "--record needs a file";
        } else if (arg.size() > 1 && arg[0] == '-') {
            problem = "unknown option \"" + arg + "\"";
        } else if (scriptSeen) {
            problem = "one script only: \"" + options.script + "\" and \"" + arg + "\"";
        } else {
            options.script = arg;
            scriptSeen = true;
        }
        if (!problem.empty()) {
            std::cerr << "vzviewer: " << problem << " (vzviewer --help lists the options)\n";
            return std::nullopt;
        }
    }
    return options;
}

void printSummary(const vzviewer::SessionStats& stats, std::ostream& out) {
    std::string scenes;
    for (const std::string& scene : stats.scenes) scenes += (scenes.empty() ? "" : ", ") + scene;
    out << "summary: scenes opened: " << (scenes.empty() ? "none" : scenes) << '\n'
        << "summary: commands sent: " << stats.commands << '\n'
        << "summary: snapshots written: " << stats.snapshots.size() << '\n';
    for (const std::string& file : stats.snapshots) out << "summary:   " << file << '\n';
    out << "summary: error lines: " << stats.errorLines
        << "; script lines that failed: " << stats.failedLines << '\n';
}

// With --strict, script lines that failed make the run fail.
int finish(const Options& options, const vzviewer::SessionRunner& runner, std::ostream& out) {
    if (options.summary) printSummary(runner.stats(), out);
    return options.strict && runner.stats().failedLines > 0 ? 1 : 0;
}

// Runs the script's lines (none for stdin in a window, which reads stdin itself); in a window,
// then stdin's lines while it stays open.
int runSession(const Options& options, std::istream* script, const std::filesystem::path& folder) {
    std::ofstream recording;
    std::optional<vzviewer::SessionRecorder> recorder;
    if (!options.record.empty()) {
        recording.open(options.record);
        if (!recording) {
            std::cerr << "vzviewer: cannot write " << options.record << ": " << std::strerror(errno)
                      << '\n';
            return 2;
        }
        recorder.emplace(recording);
    }
    vzviewer::TraceOutput trace;
    vzviewer::SessionRunner runner(trace.stream());
    if (recorder) runner.setRecorder(&*recorder);
    runner.setScriptFolder(folder);
    runner.setSnapshotFolder(options.snapshots);
    if (!options.window) {
        runner.start();
        runner.run(*script);
        return finish(options, runner, trace.stream());
    }
#ifdef VZVIEWER_WINDOW
    std::string why;
    auto loop = vzviewer::PreviewLoop::open(runner, why);
    if (!loop) {
        std::cerr << "vzviewer: --window: " << why << '\n';
        return 1;
    }
    runner.start();
    int lines = script ? runner.run(*script) : 0;
    loop->run(lines + 1);
    runner.finishSnapshots();
    return finish(options, runner, trace.stream());
#else
    std::cerr << "vzviewer: --window: this build has no desktop window (X11 not found)\n";
    return 1;
#endif
}

int runScript(const Options& options) {
    if (options.script == "-") return runSession(options, options.window ? nullptr : &std::cin, {});
    std::ifstream script(options.script);
    if (!script) {
        std::cerr << "vzviewer: cannot open " << options.script << ": " << std::strerror(errno)
                  << '\n';
        return 2;
    }
    return runSession(options, &script, std::filesystem::path(options.script).parent_path());
}

int listCommands(int argc, char** argv) {
    std::vector<std::string> lines;
    if (argc == 2) {
        lines = vzviewer::describeAllTypes();
    } else if (const vz::TypeInfo* type = vz::Registry::instance().find(argv[2]); type) {
        lines = vzviewer::describeType(*type);
    } else {
        std::cerr << "vzviewer: no component type \"" << argv[2]
                  << "\" (vzviewer --commands lists every type)\n";
        return 2;
    }
    for (const std::string& line : lines) std::cout << line << '\n';
    return 0;
}

int checkPackage(const std::string& path) {
    const vzviewer::PackageCheck check = vzviewer::checkPackage(path);
    for (const std::string& line : check.lines()) std::cout << line << '\n';
    return check.problems.empty() ? 0 : 1;
}

}  // namespace

#ifdef __SANITIZE_ADDRESS__
// Mesa's GLX keeps one allocation per process for good; the leak check would fail every run
// that draws.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libGLX_mesa.so\n";
}
// Quietly: standard error stays the session's own.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
#endif

int main(int argc, char** argv) {
    vz::Viewer::registerTypes();
    vzviewer::registerDemoScene();
    std::string first = argc >= 2 ? argv[1] : "";
    if (first == "--check") {
        if (argc == 3) return checkPackage(argv[2]);
        std::cerr << vzviewer::kUsage;
        return 2;
    }
    if (first == "--commands" && argc <= 3) return listCommands(argc, argv);
    if (first == "-h" || first == "--help") {
        std::cout << vzviewer::kUsage;
        return 0;
    }
    std::optional<Options> options = parseOptions(argc, argv);
    if (!options) return 2;
    return runScript(*options);
}
