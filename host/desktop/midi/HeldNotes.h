#pragma once
// Which notes are sounding, counted per note (two keyboards may hold the same one), so
// that whoever sent the note ons can end every one of them.
#include <array>
#include <functional>

class HeldNotes {
public:
    // False for a note outside 0..127.
    bool press(int note);
    // False when the note is not held: there is nothing to end.
    bool release(int note);
    // Calls `end` once for every note on still held, and forgets them.
    void releaseAll(const std::function<void(int note)>& end);

private:
    std::array<int, 128> counts{};
};
