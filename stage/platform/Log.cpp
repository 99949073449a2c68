/*
 * Formats log lines, writes them to stderr and keeps copies for running captures. The printf-style
 * calls pass through logPrintV() into logWrite(), which builds the line and alone decides where it
 * goes. Threshold, captured lines and the depths of captures and mutes are one shared state under
 * a mutex. All captures share a single list, so nested ones see each other's lines.
 */
#include "stage/platform/Log.h"
#include "stage/platform/Assert.h"
#include "stage/platform/LogCapture.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace stage {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::string> captured;
    int captureDepth = 0;
    // A count, not a flag, so stderr stays mute until the last muting capture has ended.
    int muteDepth = 0;
    LogPriority threshold = LogPriority::Info;
    // The lowest priority anything reads: the threshold, or every line while a capture
    // runs. Kept beside the mutex so a line nobody reads is dropped before it is
    // formatted, at the cost of one load.
    std::atomic<LogPriority> lowestRead{LogPriority::Info};

    // Called with the mutex held, after the threshold or the captures changed.
    void updateLowestRead() { lowestRead.store(captureDepth > 0 ? LogPriority::Verbose : threshold); }
};

LogState& state() {
    static LogState* s = new LogState();  // outlives every static that may log at exit
    return *s;
}

char priorityLetter(LogPriority p) {
    // Indexed by the priority's number, so the letters must keep the order of LogPriority.
    static constexpr char letters[] = {'V', 'D', 'I', 'W', 'E', 'F'};
    return letters[static_cast<int>(p)];
}

// A relaxed load may briefly miss a change made by another thread; logWrite() tests the threshold
// again under the mutex.
bool isRead(LogPriority priority) { return priority >= state().lowestRead.load(std::memory_order_relaxed); }

}  // namespace

void logWrite(LogPriority priority, const char* tag, const char* message) {
    if (!isRead(priority)) return;
    std::string line;
    line += priorityLetter(priority);
    line += '/';
    line += tag ? tag : "";
    line += ": ";
    line += message ? message : "";
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // Stored before the newline is added, and whatever the threshold or the muting says.
    if (s.captureDepth > 0) s.captured.push_back(line);
    // During a capture isRead() lets every priority through, so without this second test debug
    // lines would reach stderr.
    if (s.muteDepth == 0 && priority >= s.threshold) {
        line += '\n';
        // The line and its newline go out in one call under the mutex, which keeps lines of
        // different threads apart.
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
}

void logPrintV(LogPriority priority, const char* tag, const char* format, va_list args) {
    if (!isRead(priority)) return;
    char small[512];
    va_list copy;
    // Formatting uses up a va_list, so the first pass works on a copy and `args` stays fresh for a
    // second.
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    // When formatting fails, the bare format string is logged, so the line is not lost.
    if (n < 0) return logWrite(priority, tag, format);
    // n leaves out the terminating zero: 511 characters fit in `small`, 512 need the string below.
    if (static_cast<size_t>(n) < sizeof small) return logWrite(priority, tag, small);
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(big.data(), big.size(), format, args);
    big.resize(static_cast<size_t>(n));
    logWrite(priority, tag, big.c_str());
}

void logPrint(LogPriority priority, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    logPrintV(priority, tag, format, args);
    va_end(args);
}

void setLogThreshold(LogPriority lowest) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // While a capture runs, lowestRead stays at Verbose and the new threshold affects only stderr.
    s.threshold = lowest;
    s.updateLowestRead();
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    logPrintV(LogPriority::Debug, kEngineLogTag, format, args);
    va_end(args);
}

void logWarning(const char* format, ...) {
    va_list args;
    va_start(args, format);
    logPrintV(LogPriority::Warn, kEngineLogTag, format, args);
    va_end(args);
}

// The build maps source paths to the project root, but a compiler cache with a base
// folder hands the compiler "../Classes/..." from a build folder inside the project.
namespace {
// "../../Classes/a.cpp" becomes "Classes/a.cpp"; only leading steps up are taken off.
const char* projectRelative(const char* file) {
    while (std::strncmp(file, "../", 3) == 0) file += 3;
    return file;
}
}  // namespace

void reportAssert(const char* file, const char* function, int line, const char* format, ...) {
    char message[1024];
    va_list args;
    va_start(args, format);
    // Longer messages are cut to 1023 characters. The text is then passed as an argument to "%s",
    // so percent signs in it are not read as formats.
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    logPrint(LogPriority::Debug, kEngineLogTag, "Assert failed: %s", message);
    logPrint(LogPriority::Error, kEngineLogTag, "%s function:%s line:%d", projectRelative(file), function, line);
}

LogCapture::LogCapture(bool muteStderr) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // Only the outermost capture empties the list; an inner one starts with the lines the outer
    // has gathered.
    if (s.captureDepth++ == 0) s.captured.clear();
    if (muteStderr) ++s.muteDepth;
    s.updateLowestRead();
    muted = muteStderr;
}

LogCapture::~LogCapture() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // The lines stay in the list until the next outermost capture begins.
    --s.captureDepth;
    if (muted) --s.muteDepth;
    s.updateLowestRead();
}

// Returns a copy, so callers can walk it without the mutex while other threads log.
std::vector<std::string> LogCapture::getLines() const {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return s.captured;
}

std::vector<std::string> LogCapture::getMessages() const {
    std::vector<std::string> messages;
    for (const std::string& line : getLines()) {
        // The first ": " ends the prefix, so "W/net: a: b" gives "a: b".
        size_t colon = line.find(": ");
        messages.push_back(colon == std::string::npos ? line : line.substr(colon + 2));
    }
    return messages;
}

bool LogCapture::contains(const std::string& fragment) const { return count(fragment) > 0; }

// Counts lines, not occurrences, and searches the prefix too, so "W/" finds the warnings.
size_t LogCapture::count(const std::string& fragment) const {
    size_t n = 0;
    for (const std::string& line : getLines())
        if (line.find(fragment) != std::string::npos) ++n;
    return n;
}

// Empties the shared list, and so takes the lines from every other running capture as well.
void LogCapture::clear() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.captured.clear();
}

}  // namespace stage
