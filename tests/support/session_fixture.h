#pragma once
// A session runner on a built-in scene of the test's own: run() feeds it script lines after
// "scene <name>" and gives every trace line written so far.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "vzviewer/session_runner.h"

namespace vztest {

class BuiltinSessionTest : public ::testing::Test {
  protected:
    explicit BuiltinSessionTest(std::string scene) : scene_(std::move(scene)) {}

    std::vector<std::string> run(const std::string& script) {
        std::istringstream in("scene " + scene_ + "\n" + script);
        runner.run(in);
        std::vector<std::string> lines;
        std::istringstream text(out.str());
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        return lines;
    }

    std::ostringstream out;
    vzviewer::SessionRunner runner{out};

  private:
    std::string scene_;
};

}  // namespace vztest
