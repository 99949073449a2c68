/*
 * Pins down the script language: which line becomes which command, how lines are counted and what
 * is refused. Good lines are parsed one at a time and compared field by field. Bad ones are set
 * between two good lines, because a single mistake must void the whole script and be reported with
 * its line number and text.
 */
#include <gtest/gtest.h>

#include "host/desktop/program/ScriptReader.h"

using namespace desktop;
using stage::Vec2;
using Kind = ScriptCommand::Kind;

namespace {

TEST(ScriptReaderTest, ReadsEveryCommand) {
    // A field left out of a row is still compared, so the defaults also check that the parser
    // leaves unused fields at zero or empty.
    struct Case {
        const char* line;
        Kind kind;
        double seconds = 0;
        int touchId = 0;
        Vec2 location = {};
        const char* text = "";
    };
    // A `#` after a command starts a comment, but `type` takes the rest of its line as it is, so
    // "#1" stays in the text. Names may hold spaces and lose those around them, and the carriage
    // return of a Windows line ending is dropped.
    const Case cases[] = {
        {"wait 0.25", Kind::Wait, 0.25},
        {"  wait 2   # settle", Kind::Wait, 2},
        {"down 0 640 360", Kind::Down, 0, 0, {640, 360}},
        {"move 3 10.5 -2", Kind::Move, 0, 3, {10.5f, -2}},
        {"up 3 0 0", Kind::Up, 0, 3, {0, 0}},
        {"cancel 12 1 2", Kind::Cancel, 0, 12, {1, 2}},
        {"key back", Kind::KeyBack},
        {"key enter", Kind::KeyEnter},
        {"keydown z", Kind::KeyDown, 0, 0, {}, "z"},
        {"keyup PageUp  # an octave", Kind::KeyUp, 0, 0, {}, "PageUp"},
        {"keydown Left Shift", Kind::KeyDown, 0, 0, {}, "Left Shift"},
        {"tap Button_Start", Kind::Tap, 0, 0, {}, "Button_Start"},
        {"tap  record button  # a name with a space", Kind::Tap, 0, 0, {}, "record button"},
        {"waitfor SingleLayer", Kind::WaitFor, 0, 0, {}, "SingleLayer"},
        {"type 我的 录音 #1", Kind::Type, 0, 0, {}, "我的 录音 #1"},
        {"screenshot shots/menu.png", Kind::Screenshot, 0, 0, {}, "shots/menu.png"},
        {"quit\r", Kind::Quit},
    };
    for (const Case& c : cases) {
        auto result = ScriptReader::parse(c.line);
        ASSERT_TRUE(result.error.empty()) << c.line << ": " << result.error;
        // This must stop the test on failure, since the next line reads the first command.
        ASSERT_EQ(result.commands.size(), 1u) << c.line;
        const ScriptCommand& command = result.commands[0];
        EXPECT_EQ(command.kind, c.kind) << c.line;
        EXPECT_EQ(command.seconds, c.seconds) << c.line;
        EXPECT_EQ(command.touchId, c.touchId) << c.line;
        EXPECT_EQ(command.location, c.location) << c.line;
        EXPECT_EQ(command.text, c.text) << c.line;
    }
}

TEST(ScriptReaderTest, NumbersLinesPastCommentsAndBlanks) {
    auto result = ScriptReader::parse("# warm up\n\nwait 1\n   \n# press\ndown 0 1 1\n");
    ASSERT_TRUE(result.error.empty());
    ASSERT_EQ(result.commands.size(), 2u);
    // Comments, blank lines and lines of spaces give no command but still count, so the two
    // commands keep their places, 3 and 6.
    EXPECT_EQ(result.commands[0].line, 3);
    EXPECT_EQ(result.commands[1].line, 6);
}

TEST(ScriptReaderTest, MalformedLineIsNamedWithItsNumberAndText) {
    // The rows mark the limits: a wait is a number that is not negative, a touch id is a whole
    // number from 0 and below 1000, a picture is a single name ending in .png, and command words
    // are case-sensitive.
    const char* malformed[] = {
        "wait",
        "wait soon",
        "wait -1",
        "wait 1 2",
        "wait nan",
        "down 0 1",
        "down 0 1 2 3",
        "down x 1 2",
        "down -1 1 2",
        "down 1000 1 2",
        "move 0 1 y",
        "up 1.5 1 2",
        "key",
        "key home",
        "key back twice",
        "keydown",
        "keyup nosuchkey",
        "keydown # z",
        "tap",
        "tap   # nothing",
        "waitfor",
        "type",
        "screenshot",
        "screenshot menu.jpg",
        "screenshot a.png b.png",
        "quit now",
        "jump 1 2",
        "Wait 1",
    };
    for (const char* line : malformed) {
        // The good line before the bad one must not survive either, so a caller never gets half a
        // script.
        auto result = ScriptReader::parse("wait 1\n" + std::string(line) + "\nquit\n");
        EXPECT_TRUE(result.commands.empty()) << line;
        EXPECT_EQ(result.error.rfind("line 2: ", 0), 0u) << line << " → " << result.error;
        EXPECT_NE(result.error.find(std::string("\"") + line + "\""), std::string::npos)
            << line << " → " << result.error;
    }
}

}  // namespace
