// The emulator prefix the tests that start the session runner honour.
#include "support/own_program.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <optional>
#include <string>

using ::testing::ElementsAre;

namespace {

// Sets VZ_TEST_EMULATOR for one test and puts back what the run had.
class EmulatorVariable : public ::testing::Test {
  protected:
    EmulatorVariable() {
        if (const char* value = std::getenv("VZ_TEST_EMULATOR")) saved_ = value;
    }
    ~EmulatorVariable() override {
        if (saved_)
            ::setenv("VZ_TEST_EMULATOR", saved_->c_str(), 1);
        else
            ::unsetenv("VZ_TEST_EMULATOR");
    }
    void set(const char* value) {
        if (value)
            ::setenv("VZ_TEST_EMULATOR", value, 1);
        else
            ::unsetenv("VZ_TEST_EMULATOR");
    }

  private:
    std::optional<std::string> saved_;
};

TEST_F(EmulatorVariable, UnsetOrBlankStartsTheProgramItself) {
    for (const char* value : {static_cast<const char*>(nullptr), "", "  \t "}) {
        set(value);
        EXPECT_THAT(vztest::programArgv("/build/vzviewer"), ElementsAre("/build/vzviewer"));
        EXPECT_EQ(vztest::programCommand("/build/vzviewer"), "'/build/vzviewer'");
    }
}

TEST_F(EmulatorVariable, WordsGoBeforeTheProgram) {
    set("  qemu-aarch64   -L / ");
    EXPECT_THAT(vztest::programArgv("/build/vzviewer"),
                ElementsAre("qemu-aarch64", "-L", "/", "/build/vzviewer"));
    EXPECT_EQ(vztest::programCommand("/build/vzviewer"),
              "'qemu-aarch64' '-L' '/' '/build/vzviewer'");
}

// The shell really starts the program through the named launcher: env stands in for the
// emulator and hands the program a variable only it sets.
TEST_F(EmulatorVariable, TheShellRunsTheProgramThroughTheLauncher) {
    set("env VZ_LAUNCHED_BY=launcher");
    FILE* pipe =
        ::popen((vztest::programCommand("/usr/bin/printenv") + " VZ_LAUNCHED_BY").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[64] = {};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    const int status = ::pclose(pipe);
    EXPECT_TRUE(read);
    EXPECT_STREQ(line, "launcher\n");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
