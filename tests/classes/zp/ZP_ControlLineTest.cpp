/*
 * Drives a slider, made of a track and two thumb sprites, with simulated touches and checks the
 * values it settles on, the events it sends and which thumb it shows. SetUp puts two blank frames
 * in the sprite-frame cache, from which track() and thumb() make sprites; addBar() puts a bar in
 * the scene with a listener that appends to `events`. Tests touch at points given by along() and
 * compare that log in order, so a test that reuses one bar for several cases clears the log
 * between them.
 */
#include <gtest/gtest.h>

#include "Classes/ZP/ZP_ControlLine.h"
#include "stage/platform/LogCapture.h"
#include "tests/classes/sprite/KeyboardFixture.h"

namespace {

using stage::Control;
using stage::Vec2;

// A 600 x 40 track and a 60 x 80 thumb: the allowed range is 0.05 .. 0.95.
constexpr float kTrack = 600, kThumb = 60;
// The bar's centre; its content is 600 x 80, so local (0, 0) is at (340, 560).
const Vec2 kCentre{640, 600};
// 640 - 600 / 2 = 340 and 600 - 80 / 2 = 560. It must change along with kCentre or the sizes, as
// the touch points are reckoned from it.
const Vec2 kOrigin{340, 560};

class ZP_ControlLineTest : public KeyboardFixture {
protected:
    void SetUp() override {
        KeyboardFixture::SetUp();
        // One sheet holds both frames: the track takes rows 0 to 39 and the thumb rows 40 to 119,
        // hence the height of 120. Nothing is painted on it, since the tests look at sizes, places
        // and states, not pixels.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 600, 120, 32, SDL_PIXELFORMAT_RGBA32);
        stage::Texture* texture = stage::Texture::createWithSurface(surface, "bar-fixture");
        stage::SpriteFrameCache& cache = stage::SpriteFrameCache::getInstance();
        cache.addSpriteFrame(stage::SpriteFrame::create(texture, stage::Rect(0, 0, kTrack, 40)), "piano_t.png");
        cache.addSpriteFrame(stage::SpriteFrame::create(texture, stage::Rect(0, 40, kThumb, 80)),
                             "btn_icon_slide_select_piano.png");
    }

    static stage::Sprite* track() { return stage::Sprite::createWithSpriteFrameName("piano_t.png"); }
    // A new sprite on each call: a bar needs the normal and the selected thumb as two separate
    // children, so addBar() calls this twice.
    static stage::Sprite* thumb() {
        return stage::Sprite::createWithSpriteFrameName("btn_icon_slide_select_piano.png");
    }

    // Built and used the way the play screens do.
    ZP_ControlLine* addBar() {
        ZP_ControlLine* bar = ZP_ControlLine::create(track(), thumb(), thumb());
        bar->setPosition(kCentre);
        scene->addChild(bar);
        bar->setName("control");
        // The value is read inside the callback, so each entry keeps what the bar held when it
        // sent that event, not what it ended on. Just the two kinds in the mask are recorded;
        // other control events leave no entry.
        bar->addTargetWithActionForControlEvents(
            [this](stage::Ref* sender, int event) {
                events.push_back({event, static_cast<ZP_ControlLine*>(sender)->getValue()});
            },
            Control::ValueChanged | Control::TouchUpInside);
        return bar;
    }
    // A point `x` along the track, on the bar's middle line.
    static Vec2 along(float x) { return kOrigin + Vec2(x, 40); }
    // Down and up share one touch id and one place, so a tap has no move in it.
    void tap(Vec2 at) {
        dispatcher().touchDown(7, at);
        dispatcher().touchUp(7, at);
    }

    // Values compare exactly, so an expectation must be the very float the bar computes. PrintTo
    // lets a failed comparison show readable pairs.
    struct Event {
        int event;
        float value;
        bool operator==(const Event&) const = default;
        friend void PrintTo(const Event& e, std::ostream* out) { *out << "{" << e.event << ", " << e.value << "}"; }
    };
    using Events = std::vector<Event>;
    Events events;
};

TEST_F(ZP_ControlLineTest, StartsAtZeroWithTheThumbOverTheTracksLeftEnd) {
    ZP_ControlLine* bar = addBar();
    EXPECT_EQ(bar->getContentSize(), stage::Size(kTrack, 80));
    EXPECT_TRUE(bar->isAnchorHonoured());
    EXPECT_EQ(bar->getBoundingBox(), stage::Rect(kOrigin, stage::Size(kTrack, 80)));
    EXPECT_EQ(bar->getBackgroundSprite()->getPosition(), Vec2(300, 40));
    // Zero lies below the allowed minimum of 0.05: the allowed range limits what a touch can give,
    // not the value the bar starts with.
    EXPECT_EQ(bar->getValue(), 0.0f);
    EXPECT_EQ(bar->getMinimumValue(), 0.0f);
    EXPECT_EQ(bar->getMaximumValue(), 1.0f);
    EXPECT_EQ(bar->getMinimumAllowedValue(), 0.05f);
    EXPECT_EQ(bar->getMaximumAllowedValue(), 0.95f);
    EXPECT_EQ(bar->getThumbSprite()->getPosition(), Vec2(0, 40));
    EXPECT_EQ(bar->getSelectedThumbSprite()->getPosition(), Vec2(0, 40));
    EXPECT_TRUE(bar->getThumbSprite()->isVisible());
    EXPECT_FALSE(bar->getSelectedThumbSprite()->isVisible());
    for (stage::Sprite* sprite : {bar->getBackgroundSprite(), bar->getThumbSprite(), bar->getSelectedThumbSprite()})
        EXPECT_EQ(sprite->getParent(), bar);
}

TEST_F(ZP_ControlLineTest, TapsGiveValuesWithinTheAllowedRange) {
    struct Case {
        float x;  // along the track
        float value;
    };
    // The value is x / 600 held to 0.05 .. 0.95: 150 gives 0.25, 15 gives 0.025 and is raised to
    // 0.05, 625 gives about 1.04 and is cut to 0.95. The first three cases all end on 0.05, which
    // shows that a touch sends its events even when the value stays the same.
    const Case cases[] = {
        {-25, 0.05f}, {0, 0.05f}, {15, 0.05f}, {150, 0.25f}, {300, 0.5f}, {600, 0.95f}, {625, 0.95f},
    };
    ZP_ControlLine* bar = addBar();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        events.clear();
        tap(along(c.x));
        EXPECT_EQ(bar->getValue(), c.value);
        // One change on the touch, one more re-derived from the thumb, then the lift.
        EXPECT_EQ(events, (Events{{Control::ValueChanged, c.value},
                                  {Control::ValueChanged, c.value},
                                  {Control::TouchUpInside, c.value}}));
        EXPECT_FLOAT_EQ(bar->getThumbSprite()->getPositionX(), c.value * kTrack);
    }
}

TEST_F(ZP_ControlLineTest, TouchAreaReachesHalfAThumbBeyondEitherEnd) {
    struct Case {
        Vec2 at;
        bool taken;
    };
    // The edges themselves count as inside: local x from -30 to 630 and y up to 80 are taken, one
    // unit more is not. The height is the thumb's 80, not the track's 40.
    const Case cases[] = {
        {along(-kThumb / 2), true},         {along(-kThumb / 2 - 1), false},
        {along(kTrack + kThumb / 2), true}, {along(kTrack + kThumb / 2 + 1), false},
        {kOrigin + Vec2(300, 80), true},    {kOrigin + Vec2(300, 81), false},
    };
    addBar();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        events.clear();
        tap(c.at);
        EXPECT_EQ(!events.empty(), c.taken);
    }
}

TEST_F(ZP_ControlLineTest, TouchTakenByTheBarNeverReachesTheKeyboardBeneath) {
    PianoKeyLayer* keyboard = addKeyboard();
    keyboard->setKeyNodePos(Vec2(0, 100));  // keys reach up to y 648, under the bar
    addBar();
    tap(along(300));
    EXPECT_TRUE(sound.getEffects().empty());
    // Local x 640 is 10 past the end of the touch area at 630, at the same height as the first
    // tap. The one sound it makes proves that keys do lie there, so the silence before was the
    // bar's doing.
    tap(along(kTrack + 40));
    EXPECT_EQ(sound.getEffects().size(), 1u);
}

TEST_F(ZP_ControlLineTest, SetValueClampsToTheValueRangeAndAlwaysSends) {
    ZP_ControlLine* bar = addBar();
    // setValue holds to the full range 0 .. 1, not to the allowed 0.05 .. 0.95 that touches obey:
    // 5 becomes 1 and -3 becomes 0.
    bar->setValue(5);
    EXPECT_EQ(bar->getValue(), 1.0f);
    EXPECT_EQ(bar->getThumbSprite()->getPosition(), Vec2(kTrack, 40));
    // The bar is already at 1, yet this sends again: three calls, three events.
    bar->setValue(1);
    bar->setValue(-3);
    EXPECT_EQ(bar->getValue(), 0.0f);
    EXPECT_EQ(events, (Events{{Control::ValueChanged, 1}, {Control::ValueChanged, 1}, {Control::ValueChanged, 0}}));
}

TEST_F(ZP_ControlLineTest, DraggingShowsTheSelectedThumbAndSendsEveryMove) {
    ZP_ControlLine* bar = addBar();
    dispatcher().touchDown(1, along(300));
    EXPECT_TRUE(bar->isSelected());
    EXPECT_FALSE(bar->getThumbSprite()->isVisible());
    EXPECT_TRUE(bar->getSelectedThumbSprite()->isVisible());
    dispatcher().touchMove(1, along(420));
    dispatcher().touchMove(1, along(420) + Vec2(0, 300));  // off the bar: still dragging
    dispatcher().touchMove(1, along(900));
    // Both thumbs move together though one is hidden, so swapping them at the lift makes no jump.
    EXPECT_EQ(bar->getSelectedThumbSprite()->getPosition(), bar->getThumbSprite()->getPosition());
    dispatcher().touchUp(1, along(900));
    EXPECT_FALSE(bar->isSelected());
    EXPECT_TRUE(bar->getThumbSprite()->isVisible());
    EXPECT_FALSE(bar->getSelectedThumbSprite()->isVisible());
    // One event for the touch, one for each of the three moves, two for the lift. 420 / 600 is
    // 0.7, and the move off the bar keeps x and so repeats it; 900 / 600 is 1.5, cut to 0.95. The
    // lift counts as inside although x 900 is past the touch area.
    EXPECT_EQ(events, (Events{{Control::ValueChanged, 0.5f},
                              {Control::ValueChanged, 0.7f},
                              {Control::ValueChanged, 0.7f},
                              {Control::ValueChanged, 0.95f},
                              {Control::ValueChanged, 0.95f},
                              {Control::TouchUpInside, 0.95f}}));
}

TEST_F(ZP_ControlLineTest, DisabledOrInvisibleBarDeclinesTouches) {
    ZP_ControlLine* bar = addBar();
    bar->setEnabled(false);
    // Disabling fades the normal thumb alone; the selected one stays opaque.
    EXPECT_EQ(bar->getThumbSprite()->getOpacity(), 128);
    EXPECT_EQ(bar->getSelectedThumbSprite()->getOpacity(), 255);
    tap(along(300));
    EXPECT_TRUE(events.empty());
    bar->setEnabled(true);
    EXPECT_EQ(bar->getThumbSprite()->getOpacity(), 255);
    bar->setVisible(false);
    tap(along(300));
    EXPECT_TRUE(events.empty());
    bar->setVisible(true);
    tap(along(300));
    // The same tap as the two declined ones now gives its usual three events, so those were
    // declined for the bar's state and not for the place.
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(ZP_ControlLineTest, MinimumAndMaximumSettersReplaceTheirAllowedBound) {
    ZP_ControlLine* bar = addBar();
    // A minimum above the maximum of 1 pushes the maximum to 2 + 1 = 3. The allowed minimum
    // follows to 2 while the allowed maximum stays at 0.95, and the value 0 is raised to 2, which
    // sends one event.
    bar->setMinimumValue(2);
    EXPECT_EQ(bar->getMinimumValue(), 2.0f);
    EXPECT_EQ(bar->getMaximumValue(), 3.0f);
    EXPECT_EQ(bar->getMinimumAllowedValue(), 2.0f);
    EXPECT_EQ(bar->getMaximumAllowedValue(), 0.95f);
    EXPECT_EQ(bar->getValue(), 2.0f);
    EXPECT_EQ(events, (Events{{Control::ValueChanged, 2}}));
    // With the range now 2 .. 3, a tap at 300 stands for 2.5, is cut to 0.95 and then raised to 2.
    for (float x : {0.0f, 300.0f, 600.0f}) {
        tap(along(x));
        EXPECT_EQ(bar->getValue(), 2.0f) << x;
        // The allowed bounds cross (2 above 0.95): the lower one, applied last, wins. The
        // value alone cannot tell, as setValue clamps 0.95 up to the minimum 2 as well.
        EXPECT_EQ(bar->valueForLocation(stage::Vec2(x, 0)), 2.0f) << x;
    }

    // The mirror case: a maximum below the minimum of 2 pushes the minimum to -1 - 1 = -2. The
    // value drops to -1, the top of the new range, so the thumb stands at the track's right end.
    bar->setMaximumValue(-1);
    EXPECT_EQ(bar->getMaximumValue(), -1.0f);
    EXPECT_EQ(bar->getMaximumAllowedValue(), -1.0f);
    EXPECT_EQ(bar->getMinimumValue(), -2.0f);
    EXPECT_EQ(bar->getValue(), -1.0f);
    EXPECT_EQ(bar->getThumbSprite()->getPositionX(), kTrack);
}

TEST_F(ZP_ControlLineTest, TwoSpriteFormGreysACopyOfTheThumb) {
    stage::Sprite* normal = thumb();
    ZP_ControlLine* bar = ZP_ControlLine::create(track(), normal);
    ASSERT_NE(bar, nullptr);
    stage::Sprite* selected = bar->getSelectedThumbSprite();
    ASSERT_NE(selected, nullptr);
    EXPECT_NE(selected, normal);
    // Track and thumb share one texture, so the texture alone would not prove that the copy shows
    // the thumb; the rectangle must match too.
    EXPECT_EQ(selected->getTexture(), normal->getTexture());
    EXPECT_EQ(selected->getTextureRect(), normal->getTextureRect());
    EXPECT_EQ(selected->getColor(), (stage::Color3B{166, 166, 166}));
    EXPECT_EQ(normal->getColor(), stage::Color3B::white);
}

TEST_F(ZP_ControlLineTest, MissingSpriteIsAssertedAndCreationFails) {
    struct Case {
        const char* what;
        stage::Sprite* background;
        stage::Sprite* thumbSprite;
        stage::Sprite* selected;
        const char* message;
    };
    const Case cases[] = {
        {"no track", nullptr, thumb(), thumb(), "Background sprite must be not nil"},
        {"no thumb", track(), nullptr, thumb(), "Thumb sprite must be not nil"},
        {"no selected thumb", track(), thumb(), nullptr, "Thumb sprite must be not nil"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, so the two lines counted below belong to this case alone.
        stage::LogCapture log(true);
        EXPECT_EQ(ZP_ControlLine::create(c.background, c.thumbSprite, c.selected), nullptr);
        std::vector<std::string> lines = log.getLines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], std::string("D/stage: Assert failed: ") + c.message);
        // rfind with position 0 tests for a prefix, which leaves the source line number at the end
        // of the message free to change.
        EXPECT_EQ(lines[1].rfind("E/stage: Classes/ZP/ZP_ControlLine.cpp function:initWithSprites line:", 0), 0u)
            << lines[1];
    }
    stage::LogCapture log(true);
    EXPECT_EQ(ZP_ControlLine::create(static_cast<stage::Sprite*>(nullptr), thumb()), nullptr);
    EXPECT_EQ(ZP_ControlLine::create("no-such-track.png", "no-such-thumb.png"), nullptr);
    EXPECT_TRUE(log.contains("Assert failed: Background sprite must be not nil"));
}

}  // namespace
