// vzviewer [--window] [--snapshots <folder>] [script | -]: runs a host session script against
// the viewer and prints its trace, optionally in a desktop preview window.
// vzviewer --check <package>: validates a scene package.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "platform/loader/package.h"
#include "viewer/viewer.h"
#include "vzviewer/TraceOutput.h"
#include "vzviewer/demo_scene.h"
#include "vzviewer/session_runner.h"
#ifdef VZVIEWER_WINDOW
#include "vzviewer/window/PreviewLoop.h"
#endif

namespace {

struct Options {
    bool window = false;
    std::filesystem::path snapshots;
    std::string script = "-";
};

// The options of a session run; nothing when they are wrong.
std::optional<Options> parseOptions(int argc, char** argv) {
    Options options;
    bool scriptSeen = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--window") {
            options.window = true;
        } else if (arg == "--snapshots" && i + 1 < argc) {
            options.snapshots = argv[++i];
        } else if (scriptSeen || (arg.size() > 1 && arg[0] == '-')) {
            return std::nullopt;
        } else {
            options.script = arg;
            scriptSeen = true;
        }
    }
    return options;
}

// Runs the script's lines (none for stdin in a window, which reads stdin itself); in a window,
// then stdin's lines while it stays open.
int runSession(const Options& options, std::istream* script, const std::filesystem::path& folder) {
    vzviewer::TraceOutput trace;
    vzviewer::SessionRunner runner(trace.stream());
    runner.setScriptFolder(folder);
    runner.setSnapshotFolder(options.snapshots);
    if (!options.window) {
        runner.start();
        runner.run(*script);
        return 0;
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
    return 0;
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

int checkPackage(const std::string& path) {
    auto problems = vz::Package::check(path);
    for (const std::string& problem : problems) std::cout << problem << '\n';
    if (problems.empty()) std::cout << "ok\n";
    return problems.empty() ? 0 : 1;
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
    if (first == "-h" || first == "--help") {
        std::cout << vzviewer::kUsage;
        return 0;
    }
    std::optional<Options> options = parseOptions(argc, argv);
    if (!options) {
        std::cerr << vzviewer::kUsage;
        return 2;
    }
    return runScript(*options);
}
