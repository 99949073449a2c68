#pragma once
// The desktop program as the app benchmarks start it: from an empty data folder of its
// own, playing a script, its stderr in a log file, all in one folder of the benchmark's.
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

inline std::filesystem::path programLogIn(const std::filesystem::path& folder) { return folder / "log.txt"; }

// Starts GLISSANDO_PROGRAM with `script` and `arguments` beside --script and --data-dir;
// `window` takes SDL_VIDEODRIVER out of the environment, so SDL opens a window on
// $DISPLAY instead of the dummy driver the runner names. The child's id, or -1 (said
// on stderr).
inline pid_t startProgram(const std::filesystem::path& folder, const std::string& script,
                          const std::vector<std::string>& arguments, bool window) {
    std::filesystem::remove_all(folder / "data");
    std::filesystem::create_directories(folder / "data");
    const std::string scriptPath = (folder / "script.txt").string();
    std::ofstream(scriptPath) << script;
    const std::string data = (folder / "data").string();
    const std::string log = programLogIn(folder).string();

    std::vector<const char*> argv = {GLISSANDO_PROGRAM, "--script", scriptPath.c_str(), "--data-dir", data.c_str()};
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable)
        if (!window || !std::string(*variable).starts_with("SDL_VIDEODRIVER=")) variables.push_back(*variable);
    std::vector<char*> environment;
    for (std::string& variable : variables) environment.push_back(variable.data());
    environment.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, GLISSANDO_PROGRAM, &actions, nullptr, const_cast<char**>(argv.data()), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned == 0) return child;
    std::fprintf(stderr, "cannot start %s\n", GLISSANDO_PROGRAM);
    return -1;
}

}  // namespace bench
