#pragma once
// Collects every log line written while it lives, debug lines included whatever the
// console's threshold, for tests and tools that read what the program said. Lines at
// or above the threshold still go to stderr unless muted.
#include <string>
#include <vector>

namespace stage {

class LogCapture {
public:
    explicit LogCapture(bool muteStderr = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Whole lines as written, e.g. "D/stage: break".
    std::vector<std::string> getLines() const;
    // Only the message part of the lines, in order.
    std::vector<std::string> getMessages() const;
    bool contains(const std::string& fragment) const;
    size_t count(const std::string& fragment) const;
    void clear();

private:
    bool muted = false;
};

}  // namespace stage
