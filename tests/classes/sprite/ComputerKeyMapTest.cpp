// The computer keyboard's map: every key's note, the octave moves up to both ends of the
// keyboard, held keys, the fixed level, and letting go of everything when focus goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Sprite/ComputerKeyMap.h"
#include "Classes/Sprite/KeyNotes.h"
#include "Classes/Sprite/KeyTables.h"
#include "stage/input/KeyCode.h"

namespace {

using stage::KeyCode::digit;
using stage::KeyCode::letter;
using Effect = ComputerKeyMap::Effect;
using Kind = ComputerKeyMap::Effect::Kind;

Effect press(int keyIndex) { return {Kind::Press, keyIndex}; }
Effect release(int keyIndex) { return {Kind::Release, keyIndex}; }
// The default Effect stands for an event that changes nothing: a key outside the map, a repeat, or
// a move past a limit.
Effect none() { return {}; }
// Key indices do not follow pitch: white keys are 0 to 51 and black keys 52 to 87. Note 21 (A0) is
// key 0, note 22 (A#0) is key 52 and note 108 (C8) is key 51.
int keyOf(int note) { return KeyNotes::keyOfNote(note); }

// The white keys by name, black keys as the white key's note + 1.
int whiteKey(const std::string& name) {
    for (int i = 0; i < kWhiteKeyCount; ++i)
        if (name == keyNoteNames[i]) return i;
    // A name that is not in the table gives -1, which is no key's index.
    return -1;
}

// GoogleTest builds a new fixture for each test, so the map starts at octave 0 with nothing held,
// and Z plays C3.
class ComputerKeyMapTest : public ::testing::Test {
protected:
    // Negative steps go down, positive ones up, and zero does nothing. Each press is followed by
    // its key up, since a second key down without one is taken as a repeat and would not move the
    // map.
    void moveOctave(int steps) {
        const int key = steps < 0 ? stage::KeyCode::PageDown : stage::KeyCode::PageUp;
        for (int i = 0; i < std::abs(steps); ++i) {
            map.keyDown(key);
            map.keyUp(key);
        }
    }
    // Level step 10 of 10, which is full level.
    ComputerKeyMap map{10, 10};
};

// The values just outside the range, key 88 and notes 20 and 109, give -1. The round trip over all
// 88 notes also shows that no two notes share a key.
TEST(KeyNotesTest, NotesOfTheKeysAndKeysOfTheNotes) {
    EXPECT_EQ(KeyNotes::noteOfKey(0), 21);
    EXPECT_EQ(KeyNotes::noteOfKey(whiteKey("C4")), 60);
    EXPECT_EQ(KeyNotes::noteOfKey(51), 108);
    EXPECT_EQ(KeyNotes::noteOfKey(52), 22);   // A#0
    EXPECT_EQ(KeyNotes::noteOfKey(87), 106);  // A#7
    EXPECT_EQ(KeyNotes::noteOfKey(88), -1);
    EXPECT_EQ(KeyNotes::keyOfNote(20), -1);
    EXPECT_EQ(KeyNotes::keyOfNote(109), -1);
    // One key for every note from A0 to C8, and back again.
    for (int note = 21; note <= 108; ++note) EXPECT_EQ(KeyNotes::noteOfKey(KeyNotes::keyOfNote(note)), note) << note;
}

TEST_F(ComputerKeyMapTest, EveryKeyOfBothRowsPlaysItsNote) {
    struct Case {
        int keyCode;
        int note;
    };
    // The lower row covers notes 48 to 59 and the upper row 60 to 76, 29 keys without a gap.
    const Case cases[] = {
        {letter('Z'), 48}, {letter('S'), 49}, {letter('X'), 50}, {letter('D'), 51}, {letter('C'), 52},
        {letter('V'), 53}, {letter('G'), 54}, {letter('B'), 55}, {letter('H'), 56}, {letter('N'), 57},
        {letter('J'), 58}, {letter('M'), 59}, {letter('Q'), 60}, {digit(2), 61},    {letter('W'), 62},
        {digit(3), 63},    {letter('E'), 64}, {letter('R'), 65}, {digit(5), 66},    {letter('T'), 67},
        {digit(6), 68},    {letter('Y'), 69}, {digit(7), 70},    {letter('U'), 71}, {letter('I'), 72},
        {digit(9), 73},    {letter('O'), 74}, {digit(0), 75},    {letter('P'), 76},
    };
    // Ties the note numbers to the key names at both ends, so the loop does not rest on keyOf()
    // alone.
    EXPECT_EQ(keyOf(48), whiteKey("C3"));
    EXPECT_EQ(keyOf(76), whiteKey("E5"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(map.keyDown(c.keyCode), press(keyOf(c.note)));
        EXPECT_EQ(map.keyUp(c.keyCode), release(keyOf(c.note)));
    }
}

TEST_F(ComputerKeyMapTest, KeysOutsideTheMapAreNotTaken) {
    // Digits 4 and 8 lie where the piano has no black key, between E and F and between B and C.
    // The last two values are outside any sensible range of key codes.
    for (int keyCode : {stage::KeyCode::Back, stage::KeyCode::Enter, stage::KeyCode::Backspace, 7, 10, letter('A'),
                        letter('K'), letter('L'), digit(1), digit(4), digit(8), -1, 1000}) {
        SCOPED_TRACE(keyCode);
        EXPECT_EQ(map.keyDown(keyCode), none());
        EXPECT_EQ(map.keyUp(keyCode), none());
    }
    // Keys that are not taken must not be remembered as held either.
    EXPECT_TRUE(map.releaseAll().empty());
}

TEST_F(ComputerKeyMapTest, OctaveMovesStopOnceEitherEndIsInReach) {
    // More moves than there are octaves, so the last ones have to be ignored.
    moveOctave(-10);
    EXPECT_EQ(map.getOctave(), ComputerKeyMap::kLowestOctave);
    // Z is C0, below the keyboard; N, J, M are its lowest keys.
    EXPECT_EQ(map.keyDown(letter('Z')), none());
    // Z played nothing, so letting it go must not release anything.
    EXPECT_EQ(map.keyUp(letter('Z')), none());
    // Three octaves down is 36 notes: N goes from 57 to 21, which is A0, the lowest note there is.
    EXPECT_EQ(map.keyDown(letter('N')), press(whiteKey("A0")));
    EXPECT_EQ(map.keyDown(letter('J')), press(keyOf(22)));
    EXPECT_EQ(map.keyDown(letter('M')), press(whiteKey("B0")));
    EXPECT_EQ(map.keyDown(letter('Q')), press(whiteKey("C1")));
    map.releaseAll();

    moveOctave(+10);
    EXPECT_EQ(map.getOctave(), ComputerKeyMap::kHighestOctave);
    EXPECT_EQ(map.keyDown(letter('Z')), press(whiteKey("C6")));
    EXPECT_EQ(map.keyDown(letter('I')), press(whiteKey("C8")));
    EXPECT_EQ(map.keyDown(digit(9)), none());
    EXPECT_EQ(map.keyDown(letter('P')), none());

    // Z is still held from above, and without this its next key down would count as a repeat.
    map.releaseAll();
    // From +3 to -1, so Z is 48 - 12 = 36, or C2. Moves tried beyond the top were not saved up, or
    // it would sound higher.
    moveOctave(-4);
    EXPECT_EQ(map.keyDown(letter('Z')), press(whiteKey("C2")));
}

TEST_F(ComputerKeyMapTest, AHeldKeyPlaysOnceAndReleasesTheNoteItPressed) {
    EXPECT_EQ(map.keyDown(letter('Z')), press(whiteKey("C3")));
    EXPECT_EQ(map.keyDown(letter('Z')), none()) << "a repeat";
    moveOctave(+1);
    EXPECT_EQ(map.keyDown(letter('X')), press(whiteKey("D4")));
    // The map keeps the note each held key started. Worked out afresh in the new octave, this
    // release would go to C4 and leave C3 sounding.
    EXPECT_EQ(map.keyUp(letter('Z')), release(whiteKey("C3")));
    EXPECT_EQ(map.keyUp(letter('Z')), none());
    EXPECT_EQ(map.keyUp(letter('X')), release(whiteKey("D4")));
    // A repeat of an octave key does not move the map twice.
    map.keyDown(stage::KeyCode::PageUp);
    map.keyDown(stage::KeyCode::PageUp);
    // One from moveOctave() and one from the two key downs together.
    EXPECT_EQ(map.getOctave(), 2);
}

TEST_F(ComputerKeyMapTest, SpaceHoldsSustain) {
    EXPECT_EQ(map.keyDown(stage::KeyCode::Space), Effect{Kind::SustainOn});
    // A repeat while Space is held must not switch sustain on again; only the first key down and
    // the first key up have an effect.
    EXPECT_EQ(map.keyDown(stage::KeyCode::Space), none());
    EXPECT_EQ(map.keyUp(stage::KeyCode::Space), Effect{Kind::SustainOff});
    EXPECT_EQ(map.keyUp(stage::KeyCode::Space), none());
}

TEST_F(ComputerKeyMapTest, TheArrowsStepTheFixedLevelWithinItsRange) {
    ComputerKeyMap soft(1, 10);
    // The level is the step divided by the number of steps: 1 / 10 = 0.1.
    EXPECT_FLOAT_EQ(soft.getLevel(), 0.1f);
    EXPECT_EQ(soft.keyDown(stage::KeyCode::ArrowDown), Effect{Kind::LevelChanged});
    // Let go between presses, so that the next none() comes from the lower limit and not from a
    // repeat.
    soft.keyUp(stage::KeyCode::ArrowDown);
    EXPECT_EQ(soft.keyDown(stage::KeyCode::ArrowDown), none()) << "already the softest";
    soft.keyUp(stage::KeyCode::ArrowDown);
    EXPECT_EQ(soft.getLevelStep(), 0);
    EXPECT_FLOAT_EQ(soft.getLevel(), 0);

    EXPECT_FLOAT_EQ(map.getLevel(), 1);
    EXPECT_EQ(map.keyDown(stage::KeyCode::ArrowUp), none()) << "already full";
    map.keyUp(stage::KeyCode::ArrowUp);
    EXPECT_EQ(map.keyDown(stage::KeyCode::ArrowDown), Effect{Kind::LevelChanged});
    // 10 - 1 = 9: the refused step up was not counted.
    EXPECT_EQ(map.getLevelStep(), 9);
}

TEST_F(ComputerKeyMapTest, LosingFocusLetsGoOfEverythingHeld) {
    map.keyDown(letter('Z'));
    map.keyDown(letter('Q'));
    map.keyDown(stage::KeyCode::Space);
    // Moves the map up while both notes sound; the releases below must still name the keys that
    // were pressed before the move.
    map.keyDown(stage::KeyCode::PageUp);
    std::vector<Effect> effects = map.releaseAll();
    // Two notes and the sustain. The held PageUp is let go as well but has no effect to report.
    EXPECT_EQ(effects.size(), 3u);
    // Looked up one by one, because the order of the effects is left open.
    for (const Effect& expected : {release(whiteKey("C3")), release(whiteKey("C4")), Effect{Kind::SustainOff}})
        EXPECT_NE(std::find(effects.begin(), effects.end(), expected), effects.end()) << expected.keyIndex;
    EXPECT_TRUE(map.releaseAll().empty());
    EXPECT_EQ(map.keyUp(letter('Z')), none()) << "the key up that comes late";
    // Pressed again after focus returns, the keys play again.
    EXPECT_EQ(map.keyDown(letter('Z')), press(whiteKey("C4")));
    map.keyDown(stage::KeyCode::PageUp);
    // PageUp never got a key up, yet it moves the map again from 1 to 2, so releaseAll() forgets
    // octave keys too.
    EXPECT_EQ(map.getOctave(), 2);
}

// What the screen marks and tells: the letters on the keys they reach, the note Z plays.
TEST_F(ComputerKeyMapTest, OctaveMovesAreEffectsAndTheMarksFollowThem) {
    std::vector<ComputerKeyMap::Mark> marks = map.getMarks();
    ASSERT_EQ(marks.size(), 29u);
    EXPECT_EQ(marks.front().label, 'Z');
    EXPECT_EQ(marks.front().keyIndex, whiteKey("C3"));
    EXPECT_EQ(marks.back().label, 'P');
    EXPECT_EQ(marks.back().keyIndex, whiteKey("E5"));
    EXPECT_EQ(map.getLowestNoteName(), "C3");

    EXPECT_EQ(map.keyDown(stage::KeyCode::PageDown), Effect{Kind::OctaveChanged});
    // Without this key up, the first PageDown inside moveOctave() would be a repeat and the map
    // would stop one octave short.
    map.keyUp(stage::KeyCode::PageDown);
    EXPECT_EQ(map.getLowestNoteName(), "C2");
    moveOctave(-2);
    EXPECT_EQ(map.keyDown(stage::KeyCode::PageDown), none()) << "at the lowest octave";
    marks = map.getMarks();
    ASSERT_FALSE(marks.empty());
    // Z to H would now be notes 12 to 20, below the keyboard, so those nine keys get no mark and
    // N, at 57 - 36 = 21, comes first.
    EXPECT_EQ(marks.front().label, 'N') << "A0 is the first key Z's row reaches";
    EXPECT_EQ(marks.front().keyIndex, 0);
}

}  // namespace
