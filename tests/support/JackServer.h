#pragma once
// A real JACK server on the dummy driver (no sound card needed) for one test, under a
// name of its own, which every JACK client the test starts, in process or as a program,
// finds through JACK_DEFAULT_SERVER. Stopped when the object goes.
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"

class JackServer {
public:
    // Starts "jackd -n NAME -d dummy -r RATE -p PERIOD" under the first of a few fixed
    // names that no server runs under, and waits until it takes clients; false when it
    // does not (its log then says why: getLog()).
    // A benchmark gives names of its own, apart from the tests'.
    bool start(const std::string& logFolder, int rate = 48000, int period = 256,
               const std::string& namePrefix = "glissando-test-");
    ~JackServer();

    const std::string& getName() const { return name; }
    std::string getLog() const;

    // jack_connect; false when it fails.
    static bool connect(const std::string& from, const std::string& to);
    // Every port name jack_lsp lists.
    static std::vector<std::string> listPorts();
    // Waits up to `seconds` for a port of that name to exist.
    static bool waitForPort(const std::string& port, double seconds);

private:
    bool waitUntilServing();

    ChildProcess server;
    std::string name;
    std::string logPath;
};
