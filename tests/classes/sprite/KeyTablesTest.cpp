#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string_view>

#include "Classes/Sprite/KeyTables.h"

// Usable in constant expressions: the tables are there before any code runs.
static_assert(std::string_view(keySoundNames[87]) == "b_36.mp3");
static_assert(whiteKeyShapes[51] == 4);

TEST(KeyTablesTest, NamesByIndex) {
    struct Case {
        int index;
        const char* sound;
        const char* note;  // white keys only
    };
    const Case cases[] = {
        {0, "w_1.mp3", "A0"},   {23, "w_24.mp3", "C4"},   {28, "w_29.mp3", "A4"},
        {51, "w_52.mp3", "C8"}, {52, "b_1.mp3", nullptr}, {87, "b_36.mp3", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_STREQ(keySoundNames[c.index], c.sound);
        if (c.note) {
            EXPECT_STREQ(keyNoteNames[c.index], c.note);
        }
    }
}

TEST(KeyTablesTest, NoteNamesRunThroughTheOctaves) {
    // C begins each octave number, so the letters cycle A B C D E F G and the number
    // goes up at every C.
    const char letters[] = "ABCDEFG";
    int octave = 0;
    for (int i = 0; i < kWhiteKeyCount; ++i) {
        char letter = letters[i % 7];
        if (letter == 'C') ++octave;
        EXPECT_EQ(std::string_view(keyNoteNames[i]), std::string{letter} + char('0' + octave)) << i;
    }
}

TEST(KeyTablesTest, BlackKeysStandExactlyOnTheRightCutWhiteKeys) {
    std::set<int> rightCut;
    for (int i = 0; i < kWhiteKeyCount; ++i)
        if (whiteKeyShapes[i] == 1 || whiteKeyShapes[i] == 3) rightCut.insert(i);
    std::set<int> slots(std::begin(blackKeySlots), std::end(blackKeySlots));
    EXPECT_EQ(slots, rightCut);
    EXPECT_TRUE(std::is_sorted(std::begin(blackKeySlots), std::end(blackKeySlots)));
    EXPECT_EQ(slots.size(), size_t(kBlackKeyCount));
    // A white key cut on its left has a black key on its left neighbour's right edge.
    for (int i = 1; i < kWhiteKeyCount; ++i) {
        bool cutLeft = whiteKeyShapes[i] == 2 || whiteKeyShapes[i] == 3;
        EXPECT_EQ(cutLeft, rightCut.count(i - 1) == 1) << i;
    }
}
