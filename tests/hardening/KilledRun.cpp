/*
 * Launches a program as a child process and sends it SIGKILL once inotify has reported a chosen
 * number of matching writes in a watched folder. start() sets up the watch and spawns the child;
 * finishAll() then polls the watches of a group of runs and lets advance() drain events, kill and
 * reap for each. The exit status and the event count stay in the object for the caller to read
 * afterwards. The destructor kills and reaps a child that has not ended.
 */
#include "tests/hardening/KilledRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace {

// What writing does to a folder; reads and openings are not counted.
constexpr uint32_t kWrites = IN_CREATE | IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVE | IN_DELETE;

// The program's own environment, without a display: offscreen needs none.
std::vector<std::string> childEnvironment() {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        if (variable.rfind("DISPLAY=", 0) == 0 || variable.rfind("WAYLAND_DISPLAY=", 0) == 0) continue;
        variables.push_back(variable);
    }
    return variables;
}

// The pointers borrow the strings' own buffers, so `strings` must outlive the result unchanged.
// The closing null marks the end of the list for posix_spawn.
std::vector<char*> pointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& text : strings) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

KilledRun::KilledRun(std::string runFolder, std::string watched, std::string prefix, int killAt)
    : folder(std::move(runFolder)),
      watchedFolder(std::move(watched)),
      namePrefix(std::move(prefix)),
      killAtEvent(killAt) {}

KilledRun::~KilledRun() {
    if (pid > 0 && !ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    if (watch >= 0) ::close(watch);
}

bool KilledRun::start(const std::string& program) {
    // Non-blocking, so that advance() can read until nothing is left; close-on-exec, so that the
    // child does not inherit the descriptor.
    watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // The watch is in place before the spawn, or the child's first writes could go uncounted.
    if (watch < 0 || ::inotify_add_watch(watch, watchedFolder.c_str(), kWrites) < 0) return false;
    std::vector<std::string> arguments{program,      "--verbose",     "--offscreen", "--script", folder + "/script.txt",
                                       "--data-dir", folder + "/data"};
    std::vector<std::string> environment = childEnvironment();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (folder + "/log.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int error = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, pointersTo(arguments).data(),
                                    pointersTo(environment).data());
    posix_spawn_file_actions_destroy(&actions);
    // A pid of -1 makes finishAll() and the destructor pass this run over.
    if (error != 0) pid = -1;
    return error == 0;
}

void KilledRun::finishAll(const std::vector<KilledRun*>& runs) {
    for (;;) {
        // Rebuilt each round, because runs drop out as they end.
        std::vector<pollfd> watches;
        std::vector<KilledRun*> going;
        for (KilledRun* run : runs) {
            if (run->pid <= 0 || !run->advance()) continue;
            going.push_back(run);
            watches.push_back({run->watch, POLLIN, 0});
        }
        if (going.empty()) return;
        // The timeout only lets runs that end without a file event be noticed.
        ::poll(watches.data(), watches.size(), 50);
    }
}

bool KilledRun::advance() {
    if (ended) return false;
    alignas(inotify_event) char buffer[16384];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* at = buffer; at < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            // Records vary in length: the header is followed by `len` bytes of padded name.
            at += sizeof(inotify_event) + event->len;
            // An event on the folder itself carries no name.
            if (event->len == 0 || std::strncmp(event->name, namePrefix.c_str(), namePrefix.size()) != 0) continue;
            // Equality sends the signal once, though events already queued are still counted after
            // it.
            if (++eventsSeen == killAtEvent) ::kill(pid, SIGKILL);
        }
    }
    // Zero means the child still runs, which can be so just after the kill; a later round reaps
    // it.
    if (::waitpid(pid, &status, WNOHANG) != pid) return true;
    ended = true;
    return false;
}

bool KilledRun::wasKilled() const { return ended && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }

std::string KilledRun::getLog() const {
    std::ifstream in(folder + "/log.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
