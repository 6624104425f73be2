#pragma once
// What `--check` and a script's check line report of a package: its problems, and warnings
// about scenes that would open but show nothing.
#include <filesystem>
#include <string>
#include <vector>

namespace vzviewer {

struct PackageCheck {
    std::vector<std::string> problems;
    // "warning: ..." lines; they leave a package without problems ok.
    std::vector<std::string> warnings;

    // The lines to print: the problems, then the warnings, then "ok" when there is no problem.
    std::vector<std::string> lines() const;
};

PackageCheck checkPackage(const std::filesystem::path& path);

}  // namespace vzviewer
