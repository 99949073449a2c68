#pragma once
// A program a test starts and stops, in a process group of its own. It is ended when the
// object goes (a failed assertion too) and, through the kernel, when the test process
// dies, so nothing a test starts outlives it.
#include <sys/types.h>
#include <string>
#include <vector>

class ChildProcess {
public:
    // Starts `arguments` (the program first, looked up in PATH) with its output, both
    // streams, into `outputPath` ("" for /dev/null). False when it cannot start.
    bool start(const std::vector<std::string>& arguments, const std::string& outputPath = "");
    // SIGTERM, then SIGKILL after a grace period; returns its exit status (-1 if none ran).
    int stop();
    bool isRunning() const { return pid > 0; }
    // The program's process id (its main thread's too); -1 when none runs.
    pid_t getPid() const { return pid; }
    // Sends `number` to the program alone (not its group); false when none runs.
    bool sendSignal(int number) const;
    // Waits for the program to end on its own, up to `seconds`; its exit status, or -1.
    int waitFor(double seconds);

    // Runs a shell command to its end and gives back what it printed on stdout.
    static std::string outputOf(const std::string& command);

    ChildProcess() = default;
    ~ChildProcess() { stop(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

private:
    pid_t pid = -1;
};
