// The double and the duel screen: two keyboards, each with its own bar, arrow set and
// stored position, one shared zoom; the duel screen's top keyboard mirrored.
#include "Classes/Play/DoubleLayer.h"
#include "Classes/Play/PkLayer.h"
#include "tests/classes/play/PlayScreenFixture.h"

namespace {

using Stored = float (UserData::*)();

// Checks that the two keyboards of a screen stay independent in position and tied in zoom. Input
// goes in through touches on a bar or an arrow, or through the screen's own setters; the result is
// read in three places that must agree: the bar's value, the x of the keyboard's key node, and the
// number held by UserData.
class TwoKeyboardScreenTest : public PlayScreenFixture {
protected:
    // The x of a key node whose bar stands at 0.5: half of what the window cannot show hangs over
    // on each side. It is negative because the keyboard is shifted to the left.
    static constexpr float kCentred = -(kKeyboardWidth - kVisibleWidth) / 2;

    // Goes from the bar's own coordinates to world ones, so the point is right wherever the bar is
    // placed in its screen.
    static stage::Vec2 onBar(ZP_ControlLine* control, float fraction) {
        const stage::Size size = control->getContentSize();
        return control->convertToWorldSpace({size.width * fraction, size.height / 2});
    }
    // Taking the getter as a member pointer lets the case tables name the setting each row is
    // about.
    static float stored(Stored getter) { return (UserData::getInstance()->*getter)(); }

    // A tap on the button's centre: the arrows must lie clear of the bar's widened
    // touch area, which is drawn above them.
    static void tapCentre(stage::Node* button) {
        // A failed assertion leaves only this helper; the calling test runs on.
        ASSERT_NE(button, nullptr);
        const stage::Size size = button->getContentSize();
        const stage::Vec2 at = button->convertToWorldSpace({size.width / 2, size.height / 2});
        dispatcher().touchDown(0, at);
        dispatcher().touchUp(0, at);
    }

    // What the settings panel does to the screen: both keyboards follow, each against
    // its own bar, and no bar moves.
    template <class Screen>
    void checkZoomAndLabels(Stored scale) {
        auto* screen = show<Screen>();
        SCOPED_TRACE(screen->getName());
        // Sets the second bar apart from the first, which stays at 0.5. Were both keyboards placed
        // by the same bar, the position checks at the end would fail.
        bar(screen, "control2")->setValue(0.3f);
        screen->setPianoScale(1.5f);
        screen->setTextVist(false);
        EXPECT_EQ(screen->getPianoSizeX(), 1.5f * kKeyboardWidth);
        EXPECT_EQ(stored(scale), 1.5f);
        EXPECT_EQ(bar(screen, "control")->getValue(), 0.5f);
        EXPECT_EQ(bar(screen, "control2")->getValue(), 0.3f);
        for (const char* name : {"keyLayer1", "keyLayer2"}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(keyboard(screen, name)->getKeyNodeSizeX(), 1.5f * kKeyboardWidth);
            EXPECT_FALSE(keyboard(screen, name)->getKeys().back()->getText()->isVisible());
        }
        // At 0.5 the keyboard is centred again, now for 1.5 times the width.
        EXPECT_NEAR(keyNodeX(screen, "keyLayer1"), -(1.5f * kKeyboardWidth - kVisibleWidth) / 2, 0.01);
        EXPECT_LT(keyNodeX(screen, "keyLayer2"), 0);
        // 0.3 lies between the left end, where x is 0, and the middle, so x must fall between 0
        // and the centred position.
        EXPECT_GT(keyNodeX(screen, "keyLayer2"), -(1.5f * kKeyboardWidth - kVisibleWidth) / 2);
    }
};

TEST_F(TwoKeyboardScreenTest, DraggingABarMovesOnlyItsKeyboardAndStoresOnlyItsPosition) {
    struct Case {
        playtest::ScreenFactory factory;
        const char* bar;
        const char* moved;
        const char* still;
        Stored own;
        Stored other;
    };
    const Case cases[] = {
        {playtest::make<DoubleLayer>, "control", "keyLayer1", "keyLayer2", &UserData::getDouble1,
         &UserData::getDouble2},
        {playtest::make<DoubleLayer>, "control2", "keyLayer2", "keyLayer1", &UserData::getDouble2,
         &UserData::getDouble1},
        {playtest::make<PkLayer>, "control", "keyLayer1", "keyLayer2", &UserData::getPk1, &UserData::getPk2},
        {playtest::make<PkLayer>, "control2", "keyLayer2", "keyLayer1", &UserData::getPk2, &UserData::getPk1},
    };
    for (const Case& c : cases) {
        stage::Layer* screen = show(c.factory);
        SCOPED_TRACE(screen->getName() + " " + c.bar);
        // Taken before the drag and compared exactly afterwards: the other keyboard and its
        // setting may not change at all.
        const float stillX = keyNodeX(screen, c.still);
        const float otherStored = stored(c.other);
        ZP_ControlLine* control = bar(screen, c.bar);
        dispatcher().touchDown(0, onBar(control, 0.5f));
        dispatcher().touchMove(0, onBar(control, 0.0f));
        dispatcher().touchUp(0, onBar(control, 0.0f));
        EXPECT_EQ(control->getValue(), control->getMinimumAllowedValue());
        // The lowest bar value brings the keyboard's left end to the window's left edge, which is
        // x = 0.
        EXPECT_NEAR(keyNodeX(screen, c.moved), 0, 1e-3);
        EXPECT_EQ(keyNodeX(screen, c.still), stillX);
        EXPECT_EQ(stored(c.own), control->getMinimumAllowedValue());
        EXPECT_EQ(stored(c.other), otherStored);
    }
}

TEST_F(TwoKeyboardScreenTest, EachArrowSetStepsItsOwnKeyboard) {
    struct Case {
        playtest::ScreenFactory factory;
        int layoutTag;
        const char* image;
        std::vector<std::string> buttons;  // left, left fast, right, right fast
        const char* bar;
        const char* otherBar;
        const char* keyboard;
        Stored own;
    };
    const std::vector<std::string> layoutNames{"Button_left", "Button_left_speed", "Button_right",
                                               "Button_right_speed"};
    // The pairing differs between the screens: the set under Image_1_0 steps the first keyboard on
    // the double screen but the second on the duel screen, and Image_1 the reverse.
    const Case cases[] = {
        {playtest::make<DoubleLayer>,
         112,
         "Image_1_0",
         {"btnL1", "btnLSpeed1", "btnR1", "btnRSpeed1"},
         "control",
         "control2",
         "keyLayer1",
         &UserData::getDouble1},
        {playtest::make<DoubleLayer>, 111, "Image_1", layoutNames, "control2", "control", "keyLayer2",
         &UserData::getDouble2},
        {playtest::make<PkLayer>,
         111,
         "Image_1_0",
         {"btnL2", "btnLSpeed2", "btnR2", "btnRSpeed2"},
         "control2",
         "control",
         "keyLayer2",
         &UserData::getPk2},
        {playtest::make<PkLayer>, 111, "Image_1", layoutNames, "control", "control2", "keyLayer1", &UserData::getPk1},
    };
    // In the order of Case::buttons; the fast arrows step three times as far.
    const double steps[] = {-0.05, -0.15, 0.05, 0.15};
    for (const Case& c : cases) {
        stage::Layer* screen = show(c.factory);
        for (size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(screen->getName() + " " + c.image + "/" + c.buttons[i]);
            // Back to the middle before each arrow, so that steps do not add up and every expected
            // value is 0.5 plus one step.
            bar(screen, c.bar)->setValue(0.5f);
            const float otherValue = bar(screen, c.otherBar)->getValue();
            tapCentre(findByPath(screen->getChildByTag(c.layoutTag), {c.image, c.buttons[i]}));
            // Added in double and narrowed once, for example 0.5 + 0.15 to 0.65f. The comparisons
            // below are exact, so a sum made in float could miss by the last bit.
            const float expected = static_cast<float>(0.5 + steps[i]);
            EXPECT_EQ(bar(screen, c.bar)->getValue(), expected);
            EXPECT_EQ(bar(screen, c.otherBar)->getValue(), otherValue);
            EXPECT_EQ(stored(c.own), expected);
            EXPECT_NE(keyNodeX(screen, c.keyboard), kCentred);
        }
    }
}

TEST_F(TwoKeyboardScreenTest, ZoomAndLabelsApplyToBothKeyboards) {
    checkZoomAndLabels<DoubleLayer>(&UserData::getDbScale);
    checkZoomAndLabels<PkLayer>(&UserData::getPkScale);
}

TEST_F(TwoKeyboardScreenTest, TheDuelTopKeyboardFacesThePlayerAtTheTopEdge) {
    auto* screen = show<PkLayer>();
    PianoKeyLayer* top = keyboard(screen, "keyLayer2");
    EXPECT_EQ(top->getScaleY(), -1.0f);
    // Flipped about its own middle, y = 590, the layer still fills the strip from 460 to 460 + 260
    // = 720.
    EXPECT_EQ(top->getPosition(), stage::Vec2(0, 460));
    EXPECT_EQ(top->getContentSize(), stage::Size(1280, 260));

    ZP_ControlLine* control2 = bar(screen, "control2");
    // Brings the key node to x = 0, so that A0 starts exactly in the corner.
    control2->setValue(control2->getMinimumAllowedValue());
    // A0's front edge runs along the top of the screen from its left corner: at the right
    // hand of a player sitting there.
    stage::Node* a0 = top->getKeyNode()->getChildByTag(0);
    EXPECT_EQ(a0->convertToWorldSpace({0, 0}), stage::Vec2(0, 720));
    // Only y is flipped: x still grows to the right across the key's width of 134.
    EXPECT_EQ(a0->convertToWorldSpace({134, 0}), stage::Vec2(134, 720));
    EXPECT_EQ(a0->convertToWorldSpace({0, 260}), stage::Vec2(0, 460));
    // Its labels are turned half a turn, so that player reads them; the bottom
    // keyboard's stand upright.
    for (const auto& [name, turned] : {std::pair{"keyLayer2", true}, std::pair{"keyLayer1", false}}) {
        stage::AffineTransform label = static_cast<PianoKey*>(keyboard(screen, name)->getKeyNode()->getChildByTag(23))
                                           ->getText()
                                           ->getNodeToWorldTransform();
        // a and d carry the label's x and y direction; half a turn makes both negative.
        EXPECT_EQ(label.a < 0, turned) << name;
        EXPECT_EQ(label.d < 0, turned) << name;
        // The determinant tells a turn from a reflection. The layer's flip alone gives a > 0 and d
        // < 0, a negative result and mirrored letters; a label turned half a turn gives a positive
        // one.
        EXPECT_GT(label.a * label.d - label.b * label.c, 0.0f) << name << " shows mirror writing";
    }

    struct Touch {
        stage::Vec2 at;
        const char* sound;
    };
    // On the flipped keyboard a key's own y is 720 minus the touch's y. The first touch is 20 from
    // the front edge, in the middle of A0; the second is 180 in, on A0's right border, where the
    // black key lies.
    for (const Touch& t : {Touch{{67, 700}, "w_1.mp3"}, Touch{{134, 540}, "b_1.mp3"}}) {
        SCOPED_TRACE(t.sound);
        sounds.clear();
        dispatcher().touchDown(1, t.at);
        EXPECT_EQ(sounds.getEffectNames(), std::vector<std::string>{t.sound});
        EXPECT_EQ(keyboard(screen, "keyLayer1")->getPressedKeys().size(), 0u);
        ASSERT_EQ(top->getPressedKeys().size(), 1u);
        // Released before the next touch, which expects exactly one pressed key.
        dispatcher().touchUp(1, t.at);
    }
}

}  // namespace
