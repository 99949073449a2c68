/*
 * Runs a program through fork and exec and tracks it by a single process id, which is positive
 * from a successful fork until the child is reaped. waitFor does the reaping and resets the id,
 * and stop builds on it to escalate from SIGTERM to SIGKILL. Starting again first stops the
 * previous program.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

// A death by signal is reported the way shells do: SIGKILL, number 9, gives 137.
int statusOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

}  // namespace

bool ChildProcess::start(const std::vector<std::string>& arguments, const std::string& outputPath) {
    stop();
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // Read before the fork so the child can compare: the death signal set below does not cover a
    // parent that died earlier.
    pid_t parent = getpid();
    pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(127);  // the test died before the line above
        int out = open(outputPath.empty() ? "/dev/null" : outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return true;
}

int ChildProcess::waitFor(double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (pid > 0) {
        int status = 0;
        // WNOHANG makes this a poll, done before the deadline check so that even waitFor(0)
        // notices a program that has ended.
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            return statusOf(status);
        }
        if (std::chrono::steady_clock::now() > deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

bool ChildProcess::sendSignal(int number) const { return pid > 0 && kill(pid, number) == 0; }

int ChildProcess::stop() {
    if (pid <= 0) return -1;
    pid_t group = pid;
    kill(group, SIGTERM);
    int status = waitFor(5);
    // A pid that is still positive means the wait timed out, since reaping sets it to -1.
    if (pid > 0) {
        kill(group, SIGKILL);
        status = waitFor(5);
    }
    return status;
}

std::string ChildProcess::outputOf(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
        pclose(pipe);
    }
    return output;
}
