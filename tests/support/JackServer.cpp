#include "tests/support/JackServer.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

bool JackServer::start(const std::string& logFolder) {
    static std::atomic<int> count{0};
    name = "glissando-test-" + std::to_string(getpid()) + "-" + std::to_string(count++);
    logPath = logFolder + "/jackd-" + name + ".log";
    setenv("JACK_DEFAULT_SERVER", name.c_str(), 1);
    if (!server.start({"jackd", "-n", name, "-d", "dummy", "-r", "48000", "-p", "256"}, logPath)) return false;
    // A client that knocks while the server is still starting is now and then turned
    // away ("Cannot connect to client"), and jack_wait gives up: ask again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        ChildProcess waiter;
        if (!waiter.start({"jack_wait", "-s", name, "-w", "-t", "5"})) return false;
        if (waiter.waitFor(10) == 0) return true;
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
