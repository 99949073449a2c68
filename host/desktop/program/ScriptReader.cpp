/*
 * The text is cut into lines, and each line into a verb and the rest; the verb decides how the
 * rest is read. Small parsers return nothing for a malformed word, and the line readers turn that
 * into a problem text. The first problem ends the parse, with the line's number and text added to
 * the message.
 */
#include "host/desktop/program/ScriptReader.h"

#include <SDL_keyboard.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <sstream>

namespace desktop {

namespace {

constexpr int kMaxTouchId = 999;

// Dropping "\r" lets scripts with Windows line ends read the same. Text of nothing but blanks
// gives an empty string.
std::string trim(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

std::optional<double> number(const std::string& word) {
    double value = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars stops at the first character that does not fit, so "1.5s" is caught by the end
    // check; it also reads "inf" and "nan", which the last test refuses.
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// A touch point is held in floats: a number past their range would land at infinity.
std::optional<float> coordinate(const std::string& word) {
    auto value = number(word);
    if (!value || std::abs(*value) > double(std::numeric_limits<float>::max())) return std::nullopt;
    return float(*value);
}

std::optional<int> touchId(const std::string& word) {
    int value = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // "1.5" stops at the point and fails the end check; "-1" reads well and fails the range.
    if (error != std::errc() || end != word.data() + word.size() || value < 0 || value > kMaxTouchId) {
        return std::nullopt;
    }
    return value;
}

bool endsWith(const std::string& text, const std::string& suffix) {
    // Strictly longer, so a bare ".png" with no name before it is refused.
    return text.size() > suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The command on one line without its comment; an empty `problem` means it read well.
struct LineReading {
    // Empty together with `problem` for a blank or comment line, which parse() skips.
    std::optional<ScriptCommand> command;
    std::string problem;
};

LineReading touchCommand(ScriptCommand::Kind kind, const std::vector<std::string>& args) {
    if (args.size() != 3) return {{}, "expects ID X Y"};
    auto id = touchId(args[0]);
    auto x = coordinate(args[1]), y = coordinate(args[2]);
    if (!id) return {{}, "touch id must be a whole number from 0 to 999"};
    if (!x || !y) return {{}, "coordinates must be numbers within a float's range"};
    ScriptCommand command;
    command.kind = kind;
    command.touchId = *id;
    command.location = stage::Vec2(*x, *y);
    return {command, ""};
}

LineReading textCommand(ScriptCommand::Kind kind, const std::string& text, const char* what) {
    if (text.empty()) return {{}, std::string("expects ") + what};
    ScriptCommand command;
    command.kind = kind;
    command.text = text;
    return {command, ""};
}

LineReading readLine(const std::string& raw) {
    std::string line = trim(raw);
    // With no blank in the line, find_first_of gives npos and the whole line is the verb.
    std::string verb = line.substr(0, line.find_first_of(" \t"));
    // Only one separator is skipped, so "type", two spaces and "hi" types " hi"; blanks at the
    // line's end are already trimmed.
    std::string rest = verb.size() < line.size() ? line.substr(verb.size() + 1) : "";
    // `type` keeps its text whole, "#" and inner spaces included.
    if (verb == "type") return textCommand(ScriptCommand::Kind::Type, rest, "the text to type");

    // Cut at the "#" before splitting, so a comment never counts as arguments.
    std::vector<std::string> args = words(rest.substr(0, rest.find('#')));
    if (verb.empty() || verb[0] == '#') return {};
    ScriptCommand command;
    if (verb == "wait") {
        // A wrong count of arguments and a malformed number end in the same message.
        auto seconds = args.size() == 1 ? number(args[0]) : std::nullopt;
        if (!seconds || *seconds < 0) return {{}, "expects a number of seconds, 0 or more"};
        command.kind = ScriptCommand::Kind::Wait;
        command.seconds = *seconds;
        return {command, ""};
    }
    if (verb == "down") return touchCommand(ScriptCommand::Kind::Down, args);
    if (verb == "move") return touchCommand(ScriptCommand::Kind::Move, args);
    if (verb == "up") return touchCommand(ScriptCommand::Kind::Up, args);
    if (verb == "cancel") return touchCommand(ScriptCommand::Kind::Cancel, args);
    if (verb == "key") {
        if (args.size() == 1 && args[0] == "back")
            command.kind = ScriptCommand::Kind::KeyBack;
        else if (args.size() == 1 && args[0] == "enter")
            command.kind = ScriptCommand::Kind::KeyEnter;
        else
            return {{}, "expects back or enter"};
        return {command, ""};
    }
    // Taken whole, not by words, so a name may hold spaces: "tap Big Button # go" looks for "Big
    // Button".
    std::string argument = args.empty() ? "" : trim(rest.substr(0, rest.find('#')));
    if (verb == "tap") return textCommand(ScriptCommand::Kind::Tap, argument, "a node name");
    if (verb == "keydown" || verb == "keyup") {
        // A name SDL knows, such as "z", "space" or "PageUp".
        if (SDL_GetScancodeFromName(argument.c_str()) == SDL_SCANCODE_UNKNOWN) return {{}, "expects a key name"};
        return textCommand(verb == "keydown" ? ScriptCommand::Kind::KeyDown : ScriptCommand::Kind::KeyUp, argument,
                           "a key name");
    }
    if (verb == "waitfor") return textCommand(ScriptCommand::Kind::WaitFor, argument, "a node name");
    if (verb == "screenshot") {
        // Checked by words, so unlike a node name the file name cannot hold spaces.
        if (args.size() != 1 || !endsWith(args[0], ".png")) return {{}, "expects one file name ending in .png"};
        return textCommand(ScriptCommand::Kind::Screenshot, args[0], "a file name");
    }
    if (verb == "quit") {
        if (!args.empty()) return {{}, "takes no arguments"};
        command.kind = ScriptCommand::Kind::Quit;
        return {command, ""};
    }
    return {{}, "unknown command"};
}

}  // namespace

ScriptReader::Result ScriptReader::parse(const std::string& script) {
    Result result;
    std::istringstream in(script);
    int number = 0;
    for (std::string raw; std::getline(in, raw);) {
        ++number;
        LineReading reading = readLine(raw);
        if (!reading.problem.empty()) {
            result.error = "line " + std::to_string(number) + ": " + reading.problem + ": \"" + trim(raw) + "\"";
            // The commands read so far are dropped, so a caller never gets half a script along
            // with an error.
            result.commands.clear();
            return result;
        }
        if (!reading.command) continue;
        reading.command->line = number;
        result.commands.push_back(*reading.command);
    }
    // An empty script arrives here with no commands and no error, which counts as success.
    return result;
}

}  // namespace desktop
