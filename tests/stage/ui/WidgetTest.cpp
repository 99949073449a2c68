/*
 * Tests how widgets take touches and how buttons, images and texts show their state. Gestures go
 * through the event dispatcher; one journal records what a widget's handlers heard and another
 * what reached a ground node beneath it. Looks are checked by drawing a frame into a recording
 * view and comparing textures, boxes and colours. The handlers write into journals local to a
 * test, so widgets must not be touched once those journals are gone.
 */
#include <gtest/gtest.h>

#include <set>

#include "stage/platform/LogCapture.h"
#include "stage/ui/Button.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/Text.h"
#include "tests/stage/ui/UiFixture.h"
#include "tests/support/RecordingView.h"

using namespace stage;

namespace {

// One finger's path: where it lands, where it moves, how it ends.
struct Gesture {
    const char* name;
    Vec2 down;
    std::vector<Vec2> moves;
    enum End { Up, Cancel } end;
    // Read only when the gesture ends in Up; a cancel has no position.
    Vec2 up;
    // Phases as the button reports them: 0 down, 1 moved, 2 released on it, 3 cancelled or slid
    // off, with "click" following a 2.
    const char* heardByButton;
    const char* heardBelow;
};

class WidgetTest : public UiFixture {
protected:
    // A 100 × 50 button centred on (200, 200): x 150..250, y 175..225.
    Button* addButton(Node* parent, const std::string& name, int z = 0) {
        Button* button = Button::create();
        button->setName(name);
        button->setContentSize(Size(100, 50));
        button->setPosition(200, 200);
        parent->addChild(button, z);
        return button;
    }
    // Plays the whole gesture with finger 0 and without a frame in between. It does not compare
    // the expected texts; that is left to the caller.
    void play(const Gesture& gesture) {
        input().touchDown(0, gesture.down);
        for (Vec2 to : gesture.moves) input().touchMove(0, to);
        if (gesture.end == Gesture::Up)
            input().touchUp(0, gesture.up);
        else
            input().cancelAllTouches();
    }
    void tap(Vec2 at) { play({"tap", at, {}, Gesture::Up, at, "", ""}); }
};

TEST_F(WidgetTest, ButtonPhasesAndClicksFollowTheFinger) {
    const Gesture gestures[] = {
        {"tap", {200, 200}, {}, Gesture::Up, {200, 200}, "0 2 click", ""},
        {"moves inside", {200, 200}, {{210, 205}, {240, 180}}, Gesture::Up, {240, 180}, "0 1 1 2 click", ""},
        {"slides off and back", {200, 200}, {{300, 200}, {200, 200}}, Gesture::Up, {200, 200}, "0 3", ""},
        {"released outside", {200, 200}, {}, Gesture::Up, {400, 400}, "0 3", ""},
        {"cancelled", {200, 200}, {{205, 200}}, Gesture::Cancel, {}, "0 1 3", ""},
        {"lands outside", {400, 400}, {{200, 200}}, Gesture::Up, {200, 200}, "", "began moved ended"},
    };
    // Sliding to x 300 leaves the button's 150..250 and ends the touch for it with a 3, so coming
    // back brings neither a phase nor a click. A touch that lands outside stays with the ground
    // even when it moves onto the button.
    for (const Gesture& gesture : gestures) {
        SCOPED_TRACE(gesture.name);
        Journal button, below;
        addGround(below);
        watch(addButton(scene, "Button_1"), button);
        play(gesture);
        EXPECT_EQ(button.text(), gesture.heardByButton);
        EXPECT_EQ(below.text(), gesture.heardBelow) << "a claimed touch never reaches the listener beneath";
        // Must run before the journals go out of scope at the end of this pass, since the
        // listeners hold references to them. It also keeps old buttons from covering the next one.
        scene->removeAllChildren();
    }
}

TEST_F(WidgetTest, TheWidgetOnTopTakesTheTouch) {
    Journal low, high, below;
    addGround(below);
    Node* panel = Node::create();
    scene->addChild(panel);
    // The names run against the drawing order: "lower" has z 1 and lies on top, although "upper"
    // was added later.
    Button* lower = addButton(panel, "lower", 1);
    Button* upper = addButton(panel, "upper", 0);
    watch(lower, low);
    watch(upper, high);

    tap({200, 200});
    EXPECT_EQ(low.text(), "0 2 click") << "higher z-order is drawn above";
    EXPECT_EQ(high.text(), "");

    lower->setEnabled(false);
    tap({200, 200});
    EXPECT_EQ(high.text(), "0 2 click") << "a disabled widget lets the touch through";

    // "lower" is still disabled, so with "upper" hidden the touch falls through both to the
    // ground.
    upper->setVisible(false);
    tap({200, 200});
    EXPECT_EQ(below.text(), "began ended") << "a hidden widget takes nothing";
    EXPECT_EQ(low.text(), "0 2 click");
}

TEST_F(WidgetTest, AHeldWidgetFollowsOneFingerAndLeavesTheOthers) {
    Journal button, below;
    addGround(below);
    watch(addButton(scene, "Button_1"), button);
    input().touchDown(0, {200, 200});
    input().touchDown(1, {600, 600});
    // Finger 2 lands on the button while finger 0 holds it. The ground journal ends up with finger
    // 1's touch alone, so this one is swallowed without being reported.
    input().touchDown(2, {210, 210});
    input().touchUp(2, {210, 210});
    input().touchUp(1, {600, 600});
    input().touchUp(0, {200, 200});
    EXPECT_EQ(button.text(), "0 2 click") << "a second finger on it changes nothing";
    EXPECT_EQ(below.text(), "began ended") << "a finger elsewhere goes on to what lies there";
}

TEST_F(WidgetTest, ImageTakesTouchesOnlyWhenAsked) {
    addFrame("bar.png", 100, 50);
    Journal image, below;
    addGround(below);
    ImageView* view = ImageView::create(Picture::frame("bar.png"));
    view->setPosition(200, 200);
    scene->addChild(view);
    // The listeners are attached while touch is still off, so the silence after the first tap
    // comes from that setting.
    watch(view, image);
    EXPECT_EQ(view->getContentSize(), Size(100, 50)) << "the picture's size";

    tap({200, 200});
    EXPECT_EQ(image.text(), "");
    EXPECT_EQ(below.text(), "began ended");

    view->setTouchEnabled(true);
    tap({200, 200});
    EXPECT_EQ(image.text(), "0 2 click");
}

// Handlers commonly close the screen they sit on.
TEST_F(WidgetTest, HandlersMayRemoveTheirWidget) {
    // Counted before a button exists and compared after the last one is gone, so a removed button
    // that something kept alive would show up as a surplus.
    size_t nodes = Node::getLiveNodeCount();
    for (const char* when : {"began", "ended", "click"}) {
        SCOPED_TRACE(when);
        Button* button = addButton(scene, "Button_close");
        std::string moment = when;
        // Captures a bare pointer: an owning reference would have the button keep itself alive
        // through its own handler. Removal at "began" leaves the release to arrive with the widget
        // already gone, and removal at "ended" comes just before the click would.
        button->addTouchEventListener([button, moment](Ref*, int phase) {
            if ((moment == "began" && phase == 0) || (moment == "ended" && phase == 2)) button->removeFromParent();
        });
        button->addClickEventListener([button, moment](Ref*) {
            if (moment == "click") button->removeFromParent();
        });
        tap({200, 200});
        step();
        EXPECT_EQ(scene->getChildByName("Button_close"), nullptr);
    }
    EXPECT_EQ(Node::getLiveNodeCount(), nodes);
}

// The looks as drawn: which texture a frame shows for each state.
TEST_F(WidgetTest, ButtonShowsTheLookOfItsState) {
    RecordingView view;
    manager().setView(&view);
    // The three pictures are alike in size and colour, so only their textures tell them apart.
    SpriteFrame* normal = addFrame("normal.png", 40, 20);
    SpriteFrame* pressed = addFrame("pressed.png", 40, 20);
    SpriteFrame* disabled = addFrame("disabled.png", 40, 20);
    Button* button =
        Button::create(Picture::frame("normal.png"), Picture::frame("pressed.png"), Picture::frame("disabled.png"));
    button->setPosition(200, 200);
    scene->addChild(button);
    // Runs one frame and gathers the textures it drew. Comparing whole sets means that a second
    // look drawn along with the expected one fails the check.
    auto drawn = [&] {
        step();
        std::set<Texture*> textures;
        for (const RecordingView::Quad& quad : view.getQuads()) textures.insert(quad.texture);
        return textures;
    };
    using Textures = std::set<Texture*>;
    EXPECT_EQ(button->getContentSize(), Size(40, 20)) << "the normal picture's size";
    EXPECT_EQ(drawn(), Textures{normal->getTexture()});

    input().touchDown(0, {200, 200});
    EXPECT_EQ(drawn(), Textures{pressed->getTexture()}) << "while held";
    input().touchUp(0, {200, 200});
    EXPECT_EQ(drawn(), Textures{normal->getTexture()});

    // The label tick's "on" state.
    button->setNormalImageVisible(false);
    button->setPressedImageVisible(true);
    EXPECT_EQ(drawn(), Textures{pressed->getTexture()}) << "pressed picture while idle";
    button->setNormalImageVisible(true);
    button->setPressedImageVisible(false);

    button->setEnabled(false);
    EXPECT_EQ(drawn(), Textures{disabled->getTexture()});
    button->setEnabled(true);

    // The size is given before the picture changes, so the 40 × 20 picture must not bring its own
    // size back. Colour and opacity are also set first and have to carry over to the new picture.
    button->setContentSize(Size(100, 50));
    button->setColor(Color3B{10, 20, 30});
    button->setOpacity(128);
    button->setNormalPicture(Picture::frame("pressed.png"));
    // An assertion, because front() below needs at least one quad.
    ASSERT_EQ(drawn().size(), 1u);
    const RecordingView::Quad& quad = view.getQuads().front();
    EXPECT_EQ(button->getContentSize(), Size(100, 50)) << "a given size stays when the picture changes";
    // 100 × 50 centred on (200, 200) starts at (150, 175).
    EXPECT_EQ(quad.bounds(), Rect(150, 175, 100, 50)) << "the picture is stretched over the box";
    EXPECT_EQ(quad.corners[0].color, (Color4B{10, 20, 30, 128}));
    // The view is a local, so the manager must let go of it before the test returns.
    manager().setView(nullptr);
}

TEST_F(WidgetTest, MissingPictureIsLoggedAndTheButtonStillWorks) {
    // Has to exist before the button is created, as that is when the warning is logged.
    LogCapture log(true);
    Journal journal;
    Button* button = Button::create(Picture::frame("nowhere.png"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(log.contains("nowhere.png"));
    EXPECT_EQ(button->getNormalRenderer(), nullptr);
    // With no picture to take a size from, the button needs one given before it can be hit.
    button->setContentSize(Size(100, 50));
    button->setPosition(200, 200);
    scene->addChild(button);
    watch(button, journal);
    tap({200, 200});
    EXPECT_EQ(journal.text(), "0 2 click");
}

TEST_F(WidgetTest, TextFollowsItsString) {
    Text* text = Text::create("1", "Arial", 24);
    ASSERT_NE(text, nullptr);
    float narrow = text->getContentSize().width;
    text->setString("12345");
    EXPECT_EQ(text->getString(), "12345");
    EXPECT_EQ(text->getRenderer()->getString(), "12345");
    EXPECT_GT(text->getContentSize().width, narrow) << "the widget's size is the text's";
    text->setTextColor(Color4B{255, 0, 0, 255});
    EXPECT_EQ(text->getRenderer()->getTextColor(), (Color4B{255, 0, 0, 255}));

    // From here on the size is fixed: the shorter string no longer shrinks the widget, and the
    // renderer sits at half of 300 × 40, that is (150, 20).
    text->setContentSize(Size(300, 40));
    text->setString("1");
    EXPECT_EQ(text->getContentSize(), Size(300, 40)) << "a given size stays";
    EXPECT_EQ(text->getRenderer()->getPosition(), Vec2(150, 20)) << "centred";
}

}  // namespace
