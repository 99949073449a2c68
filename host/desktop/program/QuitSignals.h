#pragma once
// The signals that ask a program to end (SIGHUP when the terminal closes or the session
// ends, SIGINT, SIGQUIT, SIGTERM) become a quit request to the loop, as closing the window
// does, so the run ends in order and a take in progress is finished. The handler only
// writes a byte; a thread of this object's own turns it into an SDL_QUIT event. Make one
// on the main thread before any other thread starts (the Java VM keeps these handlers
// when started with -Xrs) and after SDL's events are up; SDL's own handlers must be off
// (SDL_HINT_NO_SIGNAL_HANDLERS). The handlers stay until the object goes.
#include <csignal>
#include <thread>

namespace desktop {

class QuitSignals {
public:
    QuitSignals();
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // The last signal that asked, 0 if none.
    int getLastSignal() const;

private:
    void watch();

    struct sigaction before[4] = {};
    std::thread watcher;
};

}  // namespace desktop
