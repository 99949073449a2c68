/*
 * A signal travels as one byte through a pipe: the handler writes it, the watcher thread reads it
 * and pushes a quit event to SDL. Construction makes the pipe, then the thread, then the handlers;
 * destruction restores the old handlers before it stops the thread and closes the pipe, so no
 * handler writes to a closed end.
 */
#include "host/desktop/program/QuitSignals.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "stage/platform/Log.h"

namespace desktop {

namespace {

constexpr int kSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};
// No signal has number 0, so this byte cannot be mistaken for one.
constexpr char kStopWatching = 0;

// One program per process: the handler can reach nothing but globals.
int wakePipe[2] = {-1, -1};
std::atomic<int> lastSignal{0};

void noteSignal(int number) {
    // The handler may interrupt code about to read errno, and write() can change it.
    const int saved = errno;
    lastSignal.store(number);
    const char byte = static_cast<char>(number);
    [[maybe_unused]] ssize_t written = ::write(wakePipe[1], &byte, 1);
    errno = saved;
}

void pushQuit() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    if (SDL_PushEvent(&quit) < 0) stage::logWarning("QuitSignals: cannot ask the loop to quit: %s", SDL_GetError());
}

}  // namespace

QuitSignals::QuitSignals() {
    if (::pipe2(wakePipe, O_CLOEXEC) != 0) {
        stage::logWarning("QuitSignals: no pipe, signals end the program at once");
        return;
    }
    watcher = std::thread([this] { watch(); });
    struct sigaction handler {};
    handler.sa_handler = noteSignal;
    handler.sa_flags = SA_RESTART;
    sigemptyset(&handler.sa_mask);
    for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &handler, &before[i]);
}

QuitSignals::~QuitSignals() {
    // Without a pipe no thread was started and no handler installed, so there is nothing to undo.
    if (!watcher.joinable()) return;
    for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &before[i], nullptr);
    [[maybe_unused]] ssize_t written = ::write(wakePipe[1], &kStopWatching, 1);
    watcher.join();
    ::close(wakePipe[0]);
    ::close(wakePipe[1]);
    wakePipe[0] = wakePipe[1] = -1;
}

int QuitSignals::getLastSignal() const { return lastSignal.load(); }

void QuitSignals::watch() {
    for (;;) {
        char byte = kStopWatching;
        const ssize_t n = ::read(wakePipe[0], &byte, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || byte == kStopWatching) return;
        stage::log("Signal %d: ending the run", int{byte});
        pushQuit();
    }
}

}  // namespace desktop
