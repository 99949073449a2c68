#include "tests/support/JackServer.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// JACK keeps one machine-wide table of eight servers, and a server killed before it could
// unregister (its test killed, a run timed out) holds its row until a server of the same
// name starts again. Names from this small set are used over and over, so the next run
// reclaims what a killed one left instead of the table filling up for good.
constexpr int kNameCount = 4;

bool isServing(const std::string& name) {
    return ChildProcess::outputOf("jack_wait -c -s " + name + " 2>/dev/null") == "running\n";
}

}  // namespace

bool JackServer::start(const std::string& logFolder, int rate, int period, const std::string& namePrefix) {
    for (int number = 0; number < kNameCount; ++number) {
        name = namePrefix + std::to_string(number);
        if (isServing(name)) continue;
        logPath = logFolder + "/jackd-" + name + ".log";
        if (!server.start(
                {"jackd", "-n", name, "-d", "dummy", "-r", std::to_string(rate), "-p", std::to_string(period)},
                logPath))
            return false;
        if (waitUntilServing()) {
            setenv("JACK_DEFAULT_SERVER", name.c_str(), 1);
            return true;
        }
        // A jackd that finds its name taken, by a run that started it since the check
        // above, ends at once: the next name may be free.
        if (server.isRunning()) return false;
    }
    logPath = logFolder + "/jackd.log";
    std::ofstream(logPath) << "every server name is taken: " << namePrefix << "0 to " << namePrefix << kNameCount - 1
                           << " all run\n";
    return false;
}

bool JackServer::waitUntilServing() {
    // A client that knocks while the server is still starting is now and then turned
    // away ("Cannot connect to client"), and jack_wait gives up: ask again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        ChildProcess waiter;
        if (!waiter.start({"jack_wait", "-s", name, "-w", "-t", "5"})) return false;
        bool answered = waiter.waitFor(10) == 0;
        // The server that answered is only ours while our jackd still runs.
        server.waitFor(0);
        if (!server.isRunning()) return false;
        if (answered) return true;
    }
    return false;
}

JackServer::~JackServer() {
    server.stop();
    unsetenv("JACK_DEFAULT_SERVER");
}

std::string JackServer::getLog() const {
    std::ifstream in(logPath);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool JackServer::connect(const std::string& from, const std::string& to) {
    ChildProcess connector;
    return connector.start({"jack_connect", from, to}) && connector.waitFor(10) == 0;
}

std::vector<std::string> JackServer::listPorts() {
    std::vector<std::string> ports;
    std::istringstream lines(ChildProcess::outputOf("jack_lsp 2>/dev/null"));
    for (std::string line; std::getline(lines, line);) ports.push_back(line);
    return ports;
}

bool JackServer::waitForPort(const std::string& port, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        std::vector<std::string> ports = listPorts();
        if (std::find(ports.begin(), ports.end(), port) != ports.end()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}
