#pragma once
// Runs the built program, or any command, through the shell, as the tests that drive the
// real program do.
#include <sys/wait.h>

#include <cstdlib>
#include <string>

// No display, so the program cannot open a window where a desktop is running the tests.
inline constexpr const char* kNoDisplay = "-u DISPLAY -u WAYLAND_DISPLAY";

// The command's exit code, or -1 when it did not exit on its own.
inline int exitCodeOf(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// `program arguments` in `folder` on SDL's dummy sound driver with `environment` (env's
// words: -u NAME, NAME=VALUE), its stderr into `log`, its stdout dropped.
inline int runProgram(const std::string& program, const std::string& arguments, const std::string& log,
                      const std::string& environment = kNoDisplay, const std::string& folder = ".") {
    return exitCodeOf("cd '" + folder + "' && env " + environment + " SDL_AUDIODRIVER=dummy '" + program + "' " +
                      arguments + " 2>'" + log + "' >/dev/null");
}
