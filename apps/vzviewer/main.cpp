// vzviewer [script | -]: runs a host session script against the viewer and prints its trace.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "vzviewer/demo_scene.h"
#include "vzviewer/session_runner.h"

namespace {

int runSession(std::istream& script) {
    vzviewer::registerDemoScene();
    vzviewer::SessionRunner runner(std::cout);
    runner.run(script);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::cerr << vzviewer::kUsage;
        return 2;
    }
    std::string path = argc == 2 ? argv[1] : "-";
    if (path == "-h" || path == "--help") {
        std::cout << vzviewer::kUsage;
        return 0;
    }
    if (path == "-") return runSession(std::cin);
    std::ifstream script(path);
    if (!script) {
        std::cerr << "vzviewer: cannot open " << path << ": " << std::strerror(errno) << '\n';
        return 2;
    }
    return runSession(script);
}
