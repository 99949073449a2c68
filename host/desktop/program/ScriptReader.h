#pragma once
// Reads an input script: one command a line, blank lines allowed, "#" starts a
// comment (except inside the text of `type`, which takes the rest of its line).
//   wait S                     seconds, fractions allowed
//   down|move|up|cancel ID X Y touch ID (0..999) at design point (X, Y)
//   key back | key enter
//   keydown|keyup NAME         a key of the computer keyboard, by SDL's name ("z", "space")
//   tap NAME                   down and up on the named node
//   waitfor NAME               until a visible node of that name is on screen
//   type TEXT                  UTF-8 text for the focused entry
//   screenshot NAME.png        relative to the script's folder
//   quit
// Parses text only (no I/O) and never throws, so it can be fuzzed.
#include <string>
#include <vector>

#include "host/desktop/program/ScriptCommand.h"

namespace desktop {

class ScriptReader {
public:
    struct Result {
        std::vector<ScriptCommand> commands;
        // Empty on success; otherwise names the first bad line: "line 3: ...: \"text\"".
        std::string error;
    };

    static Result parse(const std::string& script);
};

}  // namespace desktop
