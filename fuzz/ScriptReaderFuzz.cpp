// Arbitrary text as an input script. Beyond "no crash": a script is either refused with
// a message naming its line, or every command it yields is one the player can act on.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "host/desktop/program/ScriptReader.h"

namespace {

using Kind = desktop::ScriptCommand::Kind;

// These four kinds are the ones whose touchId and location checkCommand tests.
bool isTouch(Kind kind) { return kind == Kind::Down || kind == Kind::Move || kind == Kind::Up || kind == Kind::Cancel; }

void checkCommand(const desktop::ScriptCommand& command) {
    // Infinity would pass the >= 0 test by itself, so finiteness is tested as well.
    if (command.kind == Kind::Wait)
        fuzzCheck(std::isfinite(command.seconds) && command.seconds >= 0, "a wait lasts a finite time, 0 or more");
    if (isTouch(command.kind)) {
        fuzzCheck(command.touchId >= 0 && command.touchId <= 999, "touch ids are 0..999");
        fuzzCheck(std::isfinite(command.location.x) && std::isfinite(command.location.y),
                  "a touch lands at a finite point");
    }
    if (command.kind == Kind::Tap || command.kind == Kind::WaitFor || command.kind == Kind::Type)
        fuzzCheck(!command.text.empty(), "tap, waitfor and type carry text");
    // The size test asks for something before the extension: ".png" alone has 4 characters and
    // fails, "a.png" has 5 and passes.
    if (command.kind == Kind::Screenshot)
        fuzzCheck(command.text.size() > 4 && command.text.ends_with(".png") &&
                      command.text.find_first_of(" \t\r\n") == std::string::npos,
                  "a screenshot names one .png file");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The length comes from size, so zero bytes in the input stay part of the script.
    const std::string script(reinterpret_cast<const char*>(data), size);
    const desktop::ScriptReader::Result result = desktop::ScriptReader::parse(script);
    if (!result.error.empty()) {
        // A script that fails late must not hand back the commands read before the bad line.
        fuzzCheck(result.commands.empty(), "a refused script yields no commands");
        fuzzCheck(result.error.starts_with("line "), "a refusal names the line");
        return 0;
    }
    // Starting at 0 makes 1 the lowest line accepted. Lines may be skipped but not repeated: 1, 4,
    // 5 passes, 1, 1 fails.
    int previousLine = 0;
    for (const desktop::ScriptCommand& command : result.commands) {
        fuzzCheck(command.line > previousLine, "commands come in line order, one a line");
        previousLine = command.line;
        checkCommand(command);
    }
    return 0;
}
