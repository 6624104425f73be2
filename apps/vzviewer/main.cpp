// vzviewer [script | -]: runs a host session script against the viewer and prints its trace.
// vzviewer --check <package>: validates a scene package.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "platform/package.h"
#include "vzviewer/demo_scene.h"
#include "vzviewer/session_runner.h"

namespace {

int runSession(std::istream& script, const std::filesystem::path& folder = {}) {
    vzviewer::registerDemoScene();
    vzviewer::SessionRunner runner(std::cout);
    runner.setScriptFolder(folder);
    runner.start();
    runner.run(script);
    return 0;
}

int checkPackage(const std::string& path) {
    auto problems = vz::Package::check(path);
    for (const std::string& problem : problems) std::cout << problem << '\n';
    if (problems.empty()) std::cout << "ok\n";
    return problems.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string first = argc >= 2 ? argv[1] : "-";
    if (first == "--check" && argc == 3) return checkPackage(argv[2]);
    if (argc > 2 || first == "--check") {
        std::cerr << vzviewer::kUsage;
        return 2;
    }
    if (first == "-h" || first == "--help") {
        std::cout << vzviewer::kUsage;
        return 0;
    }
    if (first == "-") return runSession(std::cin);
    std::ifstream script(first);
    if (!script) {
        std::cerr << "vzviewer: cannot open " << first << ": " << std::strerror(errno) << '\n';
        return 2;
    }
    return runSession(script, std::filesystem::path(first).parent_path());
}
