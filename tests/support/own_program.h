#pragma once
// Starting one of the build's own programs (the session runner, the sample generator) from a
// test. Where the tests themselves run under user-mode emulation, the kernel cannot start a
// program of the emulated CPU without a binfmt handler (none in a container); VZ_TEST_EMULATOR
// then names the emulator to start it through, as shell words (e.g. "qemu-aarch64 -L /").
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace vztest {

// The words of VZ_TEST_EMULATOR; none when it is unset or blank.
inline std::vector<std::string> emulatorWords() {
    std::vector<std::string> words;
    const char* value = std::getenv("VZ_TEST_EMULATOR");
    std::istringstream split(value ? value : "");
    for (std::string word; split >> word;) words.push_back(word);
    return words;
}

// The argument vector that starts program (for posix_spawnp, which finds the emulator on PATH).
inline std::vector<std::string> programArgv(const std::filesystem::path& program) {
    std::vector<std::string> argv = emulatorWords();
    argv.push_back(program.string());
    return argv;
}

// The same as a shell command, each word quoted; the caller appends the program's arguments.
inline std::string programCommand(const std::filesystem::path& program) {
    std::string command;
    for (const std::string& word : programArgv(program))
        command += (command.empty() ? "'" : " '") + word + "'";
    return command;
}

}  // namespace vztest
