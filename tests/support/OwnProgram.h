#pragma once
// How a test starts one of the build's own programs: as it is, or, in a cross build,
// through the emulator CTest runs the tests with (CMAKE_CROSSCOMPILING_EMULATOR), since
// the machine cannot run them itself.
#include <string>
#include <vector>

// The command line, program first unless an emulator goes before it.
inline std::vector<std::string> ownProgramCommand(const std::string& program) {
    std::vector<std::string> command;
    if (*GLISSANDO_TEST_EMULATOR) command.emplace_back(GLISSANDO_TEST_EMULATOR);
    command.push_back(program);
    return command;
}

// The same for a shell, each word quoted.
inline std::string ownProgramShellCommand(const std::string& program) {
    std::string line;
    for (const std::string& word : ownProgramCommand(program)) line += (line.empty() ? "'" : " '") + word + "'";
    return line;
}
