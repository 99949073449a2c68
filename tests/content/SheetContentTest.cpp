#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "stage/platform/FileLocator.h"
#include "stage/render/FrameListParser.h"
#include "stage/render/SpriteFrame.h"
#include "stage/render/SpriteFrameCache.h"
#include "tests/content/ContentFixture.h"

using stage::SpriteFrame;

namespace {

// The three keyboards' pictures: white keys stand at a pitch of 134 points, black keys
// from the black-key height to the top of the white keys.
struct Keyboard {
    const char* prefix;
    float whiteHeight;
    float blackKeyY;
};
constexpr Keyboard kKeyboards[] = {{"nor_key_", 548, 190}, {"dou_key_", 238, 105}, {"pk_key_", 260, 114}};
constexpr float kWhiteWidth = 134;

// Which sides of each white outline are cut away for a black key.
struct Outline {
    const char* number;
    bool cutLeft;
    bool cutRight;
};
constexpr Outline kOutlines[] = {{"1", true, true}, {"2", false, true}, {"3", true, false}, {"4", false, false}};

std::string whiteFrame(const Keyboard& keyboard, const char* number, bool pressed) {
    return std::string(keyboard.prefix) + (pressed ? "w_on_" : "w_") + number + ".png";
}

std::string blackFrame(const Keyboard& keyboard, bool pressed) {
    return std::string(keyboard.prefix) + (pressed ? "b_on.png" : "b.png");
}

SpriteFrame* frameNamed(const std::string& name) {
    return stage::SpriteFrameCache::getInstance().getSpriteFrameByName(name);
}

// Opacity of the picture at (x, y) in points from its bottom-left corner, as drawn:
// trimmed margins are transparent, and rotated pictures are read turned back upright.
int alphaAt(const SpriteFrame& frame, float x, float y) {
    const stage::Rect& rect = frame.getRect();
    const stage::Size& original = frame.getOriginalSize();
    float left = (original.width - rect.size.width) / 2 + frame.getOffset().x;
    float top = (original.height - rect.size.height) / 2 - frame.getOffset().y;
    int u = static_cast<int>(std::floor(x - left));
    int v = static_cast<int>(std::floor(original.height - y - top));
    if (u < 0 || v < 0 || float(u) >= rect.size.width || float(v) >= rect.size.height) return 0;
    int texelX = static_cast<int>(rect.origin.x) + (frame.isRotated() ? static_cast<int>(rect.size.height) - 1 - v : u);
    int texelY = static_cast<int>(rect.origin.y) + (frame.isRotated() ? u : v);
    SDL_Surface* surface = frame.getTexture()->getSurface();
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + texelY * surface->pitch;
    return row[texelX * 4 + 3];
}

class SheetContentTest : public ContentFixture {};

TEST_F(SheetContentTest, TheSheetsLoadWholeWithoutComplaintAndShareNoFrameName) {
    EXPECT_TRUE(logs.getLines().empty()) << "loading the sheets said:\n" << loggedText();
    std::map<std::string, std::string> sheetOfFrame;
    for (const std::string& base : sheetNames()) {
        std::optional<std::string> bytes = stage::FileLocator::getInstance().readFile(base + ".plist");
        ASSERT_TRUE(bytes.has_value()) << base << ".plist";
        stage::FrameListParser::Result list = stage::FrameListParser::parse(bytes->data(), bytes->size());
        EXPECT_EQ(list.error, "") << base << ".plist";
        EXPECT_TRUE(list.skipped.empty()) << base << ".plist has unreadable entries, first: " << list.skipped.front();
        for (const auto& frame : list.frames) {
            auto [known, added] = sheetOfFrame.emplace(frame.name, base);
            // The sheets arrive in any order, so a shared name would give either picture.
            EXPECT_TRUE(added) << frame.name << " is in both " << known->second << " and " << base;
        }
    }
    EXPECT_EQ(stage::SpriteFrameCache::getInstance().getFrameCount(), sheetOfFrame.size());
}

TEST_F(SheetContentTest, EveryFrameTheAppNamesIsInTheSheets) {
    std::vector<std::string> names{"piano_t.png", "btn_icon_slide_select_piano.png"};
    for (const Keyboard& keyboard : kKeyboards) {
        for (bool pressed : {false, true}) {
            for (const Outline& outline : kOutlines) names.push_back(whiteFrame(keyboard, outline.number, pressed));
            names.push_back(blackFrame(keyboard, pressed));
        }
    }
    for (const std::string& name : names)
        if (!frameNamed(name)) ADD_FAILURE() << "no frame " << name;
}

TEST_F(SheetContentTest, KeyPicturesHaveTheirKeyboardsSizesPressedOrNot) {
    for (const Keyboard& keyboard : kKeyboards) {
        SpriteFrame* black = frameNamed(blackFrame(keyboard, false));
        ASSERT_NE(black, nullptr) << blackFrame(keyboard, false);
        for (bool pressed : {false, true}) {
            for (const Outline& outline : kOutlines) {
                std::string name = whiteFrame(keyboard, outline.number, pressed);
                SpriteFrame* white = frameNamed(name);
                ASSERT_NE(white, nullptr) << name;
                const stage::Size& size = white->getOriginalSize();
                EXPECT_TRUE(size == stage::Size(kWhiteWidth, keyboard.whiteHeight))
                    << name << " is " << size.width << " × " << size.height;
            }
            std::string name = blackFrame(keyboard, pressed);
            SpriteFrame* frame = frameNamed(name);
            ASSERT_NE(frame, nullptr) << name;
            EXPECT_EQ(frame->getOriginalSize().height, keyboard.whiteHeight - keyboard.blackKeyY)
                << name << " does not reach from the black-key height to the top of the white keys";
            EXPECT_EQ(frame->getOriginalSize().width, black->getOriginalSize().width)
                << name << ": a key must not change width when pressed";
        }
    }
}

// Expects the sides of a white picture cut away where a black key stands beside it
// (from the black-key height to the top, half a black key wide) and nowhere else.
void expectCuts(const std::string& name, const Outline& outline, const Keyboard& keyboard, float halfBlack) {
    constexpr float kInset = 3;  // clear of antialiased borders
    constexpr float kSlack = 4;  // how far a cut may miss the black key's outline
    SpriteFrame* white = frameNamed(name);
    ASSERT_NE(white, nullptr) << name;
    const float top = keyboard.whiteHeight;
    const float besideBlack = (keyboard.blackKeyY + top) / 2;
    EXPECT_GT(alphaAt(*white, kWhiteWidth / 2, besideBlack), 0) << name << ": the middle is cut";
    for (bool right : {false, true}) {
        auto alpha = [&](float fromEdge, float y) {
            return alphaAt(*white, right ? kWhiteWidth - fromEdge : fromEdge, y);
        };
        const std::string where = name + ", " + (right ? "right" : "left") + " side: ";
        EXPECT_GT(alpha(kInset, keyboard.blackKeyY - kSlack), 0) << where << "the front is cut";
        if (!(right ? outline.cutRight : outline.cutLeft)) {
            EXPECT_GT(alpha(kInset, besideBlack), 0) << where << "cut, but no black key stands there";
            continue;
        }
        EXPECT_EQ(alpha(kInset, keyboard.blackKeyY + kSlack), 0) << where << "the cut stops above the black key";
        EXPECT_EQ(alpha(halfBlack - kSlack, top - kInset), 0) << where << "the cut is narrower than half a black key";
        EXPECT_GT(alpha(halfBlack + kSlack, besideBlack), 0) << where << "the cut is wider than half a black key";
    }
}

// A black key is centred on a white key's edge: a cut too wide shows a gap beside it,
// a cut on the wrong side a notch where no black key stands.
TEST_F(SheetContentTest, WhiteKeysAreCutExactlyWhereTheirBlackNeighboursStand) {
    for (const Keyboard& keyboard : kKeyboards) {
        SpriteFrame* black = frameNamed(blackFrame(keyboard, false));
        ASSERT_NE(black, nullptr) << blackFrame(keyboard, false);
        const float halfBlack = black->getOriginalSize().width / 2;
        EXPECT_GT(alphaAt(*black, halfBlack, black->getOriginalSize().height / 2), 0)
            << blackFrame(keyboard, false) << " is see-through";
        for (bool pressed : {false, true})
            for (const Outline& outline : kOutlines)
                expectCuts(whiteFrame(keyboard, outline.number, pressed), outline, keyboard, halfBlack);
    }
}

// The thumb frames the stretch of the miniature keyboard that one screen shows at zoom 1.
TEST_F(SheetContentTest, TheScrollThumbIsAsWideAsOneScreenOfTheMiniatureKeyboard) {
    SpriteFrame* track = frameNamed("piano_t.png");
    SpriteFrame* thumb = frameNamed("btn_icon_slide_select_piano.png");
    ASSERT_NE(track, nullptr);
    ASSERT_NE(thumb, nullptr);
    const double screenShare = 1280.0 / 6968.0;
    const double thumbShare = thumb->getOriginalSize().width / track->getOriginalSize().width;
    EXPECT_NEAR(thumbShare, screenShare, screenShare * 0.15);
}

}  // namespace
