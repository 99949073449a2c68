/*
 * Tests a list view from the outside, through touches, wheel turns and drawn frames. Each test
 * starts from a 400 × 300 list in a running scene, and its rows are either copied from a model row
 * or bound to a vector of names. Finger positions are worked out from the rows' current boxes, and
 * results are read back from scroll offsets, row labels, journals of what handlers heard and a
 * canvas that records clips and quads. Time passes when a test calls step(), so a glide needs
 * steps after the finger lifts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "stage/core/Canvas.h"
#include "stage/platform/LogCapture.h"
#include "stage/ui/Button.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/ListView.h"
#include "stage/ui/Panel.h"
#include "stage/ui/Text.h"
#include "tests/stage/ui/UiFixture.h"

using namespace stage;

namespace {

// What a frame drew, as "clip x y w h", "quad" and "unclip".
class ClipRecorder : public Canvas {
public:
    void drawQuad(Texture*, const Vertex (&)[4]) override { events.add("quad"); }
    void pushClip(const Rect& r) override {
        // Cast to int so that a whole-number box reads "100" and not "100.000000"; a fraction
        // would be cut off.
        events.add("clip " + std::to_string(int(r.origin.x)) + " " + std::to_string(int(r.origin.y)) + " " +
                   std::to_string(int(r.size.width)) + " " + std::to_string(int(r.size.height)));
    }
    void popClip() override { events.add("unclip"); }
    Journal events;
};

class ListViewTest : public UiFixture {
protected:
    // A 400 × 300 list at (100, 100): x 100..500, y 100..400.
    void SetUp() override {
        // Has to come first, as it makes the scene the list is added to.
        UiFixture::SetUp();
        list = ListView::create();
        // The warning checked further down quotes this name.
        list->setName("ListView");
        list->setContentSize(Size(400, 300));
        list->setPosition(100, 100);
        scene->addChild(list);
    }
    // A 400 × 100 row: a touchable "Image" (380 × 90, 10 points in) holding a 60 × 40
    // "Button_stop" and a "Text_name". The button's centre lies 60, 50 from the row's
    // lower-left corner.
    static Panel* makeRow(const std::string& name) {
        Panel* row = Panel::create();
        // All rows share this name, so tests tell them apart by index or by their Text_name.
        row->setName("Panel");
        row->setContentSize(Size(400, 100));
        row->setBackgroundColor(Color4B{20, 20, 20, 255});
        ImageView* image = ImageView::create();
        image->setName("Image");
        image->setTouchEnabled(true);
        image->setContentSize(Size(380, 90));
        // Centred here, the image spans x 10..390 and y 5..95 of the row, which puts the button at
        // (10 + 50, 5 + 45) = (60, 50).
        image->setPosition(200, 50);
        row->addChild(image);
        Button* button = Button::create();
        button->setName("Button_stop");
        button->setContentSize(Size(60, 40));
        button->setPosition(50, 45);
        button->setTag(0);
        image->addChild(button);
        Text* text = Text::create(name);
        text->setName("Text_name");
        text->setPosition(200, 45);
        image->addChild(text);
        return row;
    }
    static Node* part(Node* row, const char* name) { return row->getChildByName("Image")->getChildByName(name); }
    static std::string nameOf(Node* row) { return static_cast<Text*>(part(row, "Text_name"))->getString(); }
    // Rows named "0", "1", ... from the model.
    void fill(int rows) {
        list->pushBackCustomItem(makeRow("0"));
        // Row 0 is itself the model, so each later row starts as a copy reading "0" and needs its
        // own number.
        list->setItemModel(list->getItem(0));
        for (int i = 1; i < rows; ++i) {
            list->pushBackDefaultItem();
            static_cast<Text*>(part(list->getItems().back(), "Text_name"))->setString(std::to_string(i));
        }
    }
    // Scene position of a row's button: the list's origin, plus the row's box in the list, plus
    // (60, 50). For row 0 of an unscrolled 300-point list the box starts at y 200, giving (160,
    // 350). The box moves with the scroll, so ask again after scrolling.
    Vec2 buttonOf(size_t row) const {
        Rect box = list->getItem(row)->getBoundingBox();
        return Vec2(100 + box.origin.x + 60, 100 + box.origin.y + 50);
    }

    ListView* list = nullptr;
};

TEST_F(ListViewTest, DefaultItemsAreDeepCopiesOfTheModelWithoutItsHandlers) {
    fill(1);
    Widget* model = list->getItem(0);
    int modelClicks = 0;
    // Attached before the copies are made, so a copy that took handlers along would count here
    // too.
    static_cast<Button*>(part(model, "Button_stop"))->addClickEventListener([&](Ref*) { ++modelClicks; });
    list->pushBackDefaultItem();
    list->pushBackDefaultItem();
    ASSERT_EQ(list->getItemCount(), 3u);

    Widget* copy = list->getItem(2);
    ASSERT_NE(copy, model);
    EXPECT_EQ(copy->getName(), "Panel");
    auto* button = dynamic_cast<Button*>(part(copy, "Button_stop"));
    ASSERT_NE(button, nullptr);
    EXPECT_NE(button, part(model, "Button_stop"));
    EXPECT_EQ(button->getContentSize(), Size(60, 40));
    EXPECT_EQ(button->getTag(), 0);
    EXPECT_TRUE(static_cast<Widget*>(copy->getChildByName("Image"))->isTouchEnabled());
    EXPECT_EQ(nameOf(copy), "0");
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(static_cast<Panel*>(copy)->getBackgroundColor(), (Color4B{20, 20, 20, 255}));

    static_cast<Text*>(part(copy, "Text_name"))->setString("changed");
    EXPECT_EQ(nameOf(model), "0") << "copies share nothing with the model";

    // Three rows just fill the list, so rows 0 and 2 are both within reach. The later tap on the
    // model shows that such taps do arrive, which gives the zero its meaning.
    input().touchDown(0, buttonOf(2));
    input().touchUp(0, buttonOf(2));
    EXPECT_EQ(modelClicks, 0) << "handlers are not copied";
    input().touchDown(0, buttonOf(0));
    input().touchUp(0, buttonOf(0));
    EXPECT_EQ(modelClicks, 1);
}

TEST_F(ListViewTest, ItemsStackFromTheTopAndCloseUpWhenRemoved) {
    fill(3);
    list->setItemsMargin(10);
    // Upper edges in the list's coordinates. Each row takes 100 and each margin 10, so they run
    // 300, 190, 80, and the third row hangs 20 points below the list.
    auto tops = [&] {
        std::vector<float> y;
        for (Widget* item : list->getItems()) y.push_back(item->getBoundingBox().getMaxY());
        return y;
    };
    EXPECT_EQ(tops(), (std::vector<float>{300, 190, 80}));

    list->removeItem(0);
    ASSERT_EQ(list->getItemCount(), 2u);
    EXPECT_EQ(nameOf(list->getItem(0)), "1");
    EXPECT_EQ(nameOf(list->getItem(1)), "2");
    EXPECT_EQ(tops(), (std::vector<float>{300, 190}));
    EXPECT_EQ(list->getChildByName("Panel"), list->getItem(0)) << "items are children found by name";

    LogCapture log(true);
    // After the removal, index 2 is one past the end.
    EXPECT_EQ(list->getItem(2), nullptr);
    list->removeItem(7);
    EXPECT_TRUE(log.contains("ListView \"ListView\": no item"));
    EXPECT_EQ(list->getItemCount(), 2u);

    list->removeAllItems();
    EXPECT_EQ(list->getItemCount(), 0u);
    EXPECT_EQ(list->getChildrenCount(), 0u);
}

TEST_F(ListViewTest, ADragThatBecomesAScrollCancelsTheRowsTouch) {
    fill(5);
    Journal button, below;
    addGround(below);
    watch(static_cast<Widget*>(part(list->getItem(0), "Button_stop")), button);
    // Kept fixed for the whole drag, since buttonOf(0) would move along with the scrolling row.
    Vec2 start = buttonOf(0);

    input().touchDown(0, start);
    // 6 points stay below the threshold, so the button still hears this move, the 1 in "0 1 3".
    input().touchMove(0, start + Vec2(0, 6));
    EXPECT_EQ(list->getScrollOffset(), 0) << "not yet a scroll";
    // Only the 10 points of the crossing move, from 6 to 16, scroll the list; the 6 before it are
    // not made up for.
    input().touchMove(0, start + Vec2(0, 16));
    EXPECT_EQ(list->getScrollOffset(), 10) << "the move that crossed the threshold";
    input().touchMove(0, start + Vec2(0, 36));
    EXPECT_EQ(list->getScrollOffset(), 30);
    input().touchUp(0, start + Vec2(0, 36));

    EXPECT_EQ(button.text(), "0 1 3") << "no end and no click once the list took over";
    EXPECT_EQ(below.text(), "");
}

TEST_F(ListViewTest, AScrollGlidesOnAndStopsAtTheLastItem) {
    fill(5);  // 500 points of rows in a 300-point list
    ASSERT_EQ(list->getMaxScrollOffset(), 200);
    // The rows' margin at the left is the list's own.
    auto drag = [&](float from, int moves, float by) {
        input().touchDown(0, {105, from});
        for (int i = 1; i <= moves; ++i) {
            input().touchMove(0, {105, from + by * static_cast<float>(i)});
            // A frame after each move gives the finger a speed, not just a distance, by the time
            // it lifts.
            step();
        }
        input().touchUp(0, {105, from + by * static_cast<float>(moves)});
    };

    // The first move of 12 already crosses the threshold and counts in full, so the offset at
    // release is 4 × 12 = 48.
    drag(150, 4, 12);
    float released = list->getScrollOffset();
    EXPECT_EQ(released, 48);
    step();
    EXPECT_GT(list->getScrollOffset(), released) << "glides on after the finger lifts";
    step(120);
    float settled = list->getScrollOffset();
    EXPECT_LT(settled, 200);
    step(10);
    EXPECT_EQ(list->getScrollOffset(), settled) << "comes to rest";

    // From 48 or more, another 240 points overshoot the limit of 200; the drag back by 240 then
    // overshoots 0.
    drag(110, 8, 30);
    step(120);
    EXPECT_EQ(list->getScrollOffset(), 200) << "never beyond the content";

    drag(300, 8, -30);
    step(120);
    EXPECT_EQ(list->getScrollOffset(), 0);

    input().touchDown(0, {105, 150});
    input().touchUp(0, {105, 150});
    step(10);
    EXPECT_EQ(list->getScrollOffset(), 0) << "a tap does not scroll";
}

// A notch of the wheel towards the person shows the rows below, never past either end;
// a wheel beside the list is not the list's.
TEST_F(ListViewTest, TheWheelOverTheListScrollsItANotchAtATime) {
    fill(5);  // 500 points of rows in a 300-point list at (100, 100)
    const struct {
        Vec2 at;
        float notches;
        float offset;
    } turns[] = {
        {{105, 150}, -1, ListView::kWheelStep},
        {{105, 150}, -2, 3 * ListView::kWheelStep},
        {{105, 150}, -2, 200},
        {{50, 150}, 3, 200},
        {{105, 150}, 1, 200 - ListView::kWheelStep},
        {{105, 150}, 9, 0},
    };
    // Each turn starts from the offset the last one left, so their order matters. One notch and
    // two make three steps, and two more are cut off at 200. At x 50 the wheel is left of the
    // list's edge at 100 and changes nothing.
    for (const auto& turn : turns) {
        input().dispatchScroll(turn.at, Vec2(0, turn.notches));
        EXPECT_EQ(list->getScrollOffset(), turn.offset) << turn.notches << " at " << turn.at.x;
    }
}

TEST_F(ListViewTest, ItemsAreClippedToTheListForDrawingAndTouches) {
    fill(5);
    list->setScrollOffset(100);  // row 0 now lies above the list, y 400..500
    Journal first, below;
    addGround(below);
    watch(static_cast<Widget*>(part(list->getItem(0), "Button_stop")), first);
    // Row 0's button is now at y 450, above the list's upper edge at 400.
    input().touchDown(0, buttonOf(0));
    input().touchUp(0, buttonOf(0));
    EXPECT_EQ(first.text(), "") << "a row scrolled out of sight takes no touch";
    EXPECT_EQ(below.text(), "began ended");

    ClipRecorder canvas;
    scene->visit(canvas, AffineTransform::identity(), 255);
    const std::vector<std::string>& drawn = canvas.events.entries;
    ASSERT_GE(drawn.size(), 2u);
    EXPECT_EQ(drawn.front(), "clip 100 100 400 300");
    EXPECT_EQ(drawn.back(), "unclip");
    // Used as the reference, so that the check below does not depend on how many quads a row
    // takes.
    size_t withBar = drawn.size();

    list->setScrollBarEnabled(false);
    ClipRecorder noBar;
    scene->visit(noBar, AffineTransform::identity(), 255);
    EXPECT_EQ(noBar.events.entries.size(), withBar - 1) << "the scroll bar is one quad";
}

// 10,000 bound items of 100 points in the 300-point list: scrolled through a step at a time,
// then flung, every row drawn shows the item at its place, and only the rows around the view
// exist.
class BoundListViewTest : public ListViewTest {
protected:
    void SetUp() override {
        ListViewTest::SetUp();
        for (int i = 0; i < 10000; ++i) names.push_back("item " + std::to_string(i));
        list->setItemModel(makeRow("model"));
        // The list is told only how many items there are. The binder reads names whenever a row is
        // bound, so names has to agree with the list's count and order at that moment.
        list->bindItems(names.size(), [this](Widget* row, size_t index) {
            static_cast<Text*>(part(row, "Text_name"))->setString(names[index]);
            auto* button = static_cast<Widget*>(part(row, "Button_stop"));
            button->setTag(static_cast<int>(index));
            // Reads the tag at the click, so it reports the item the row holds by then. Tests
            // expect one entry per tap, so binding a row again must not leave a second handler
            // behind.
            button->addClickEventListener(
                [this](Ref* sender) { clicked.push_back(static_cast<Widget*>(sender)->getTag()); });
        });
    }
    // Draws, then checks each row that met the list's box against the item at its place.
    void draw() {
        ClipRecorder canvas;
        scene->visit(canvas, AffineTransform::identity(), 255);
        const Rect box(Vec2(), list->getContentSize());
        for (Widget* row : list->getItems()) {
            // Rows hidden or kept ready beyond an edge are not judged.
            if (!row->isVisible() || !box.intersectsRect(row->getBoundingBox())) continue;
            const float top = row->getBoundingBox().getMaxY();
            // Row i has its top at 300 + offset - 100 × i, solved here for i: at offset 130, a top
            // of 330 gives (300 + 130 - 330) / 100 = 1. The 300 is the list's height, so this
            // holds only while the list keeps that height.
            const auto index = static_cast<size_t>((300 + list->getScrollOffset() - top) / 100);
            if (nameOf(row) != names[index]) wrong.push_back(nameOf(row) + " in the place of " + names[index]);
            shown.insert(index);
        }
    }
    void tapButtonOf(size_t row) {
        const Vec2 button = buttonOf(row);
        input().touchDown(0, button);
        input().touchUp(0, button);
    }

    std::vector<std::string> names;
    std::set<size_t> shown;
    std::vector<std::string> wrong;
    std::vector<int> clicked;
};

TEST_F(BoundListViewTest, EachRowShownHoldsItsItemAndOnlyTheRowsAroundTheViewExist) {
    ASSERT_EQ(list->getItemCount(), 10000u);
    ASSERT_EQ(list->getMaxScrollOffset(), 10000 * 100 - 300);
    size_t mostRows = 0;
    // Steps of 130 are shorter than the view, so no row is jumped over, and they are no multiple
    // of 100, so the edges cut rows at varying places. The bound allows one step past the maximum,
    // so the end is reached whatever the remainder.
    for (float offset = 0; offset <= list->getMaxScrollOffset() + 130; offset += 130) {
        list->setScrollOffset(offset);
        draw();
        mostRows = std::max(mostRows, list->getChildrenCount());
    }
    // The message is built only when the check fails, so front() is not called on an empty vector.
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " rows wrong, the first: " << wrong.front();
    EXPECT_EQ(shown.size(), names.size()) << "every item came into view";
    EXPECT_LE(mostRows, 6u) << "four rows meet the box, one more beyond each edge";

    // A fling from the top: the finger's moves are frames apart, as on a screen.
    list->setScrollOffset(0);
    input().touchDown(0, {105, 110});
    for (int i = 1; i <= 6; ++i) {
        input().touchMove(0, {105, 110.0f + 45 * static_cast<float>(i)});
        step();
    }
    input().touchUp(0, {105, 380});
    step(240);
    draw();
    const float settled = list->getScrollOffset();
    ASSERT_GT(settled, 1000) << "the glide carried the list on";
    // Settled at 1234, the view covers 1234..1534: row 12 is cut by the top edge and row 13, at
    // 1300..1400, lies inside.
    const auto row = static_cast<size_t>(settled / 100) + 1;  // wholly in view
    EXPECT_EQ(nameOf(list->getItem(row)), names[row]);
    tapButtonOf(row);
    EXPECT_EQ(clicked, std::vector<int>{static_cast<int>(row)});
    EXPECT_LE(list->getChildrenCount(), 6u);
}

// The row the finger went down on scrolls out of view and beyond while the finger still
// drags: the list follows the finger to the end and lets it go.
TEST_F(BoundListViewTest, ADragFromARowFollowsTheFingerAfterTheRowLeavesTheView) {
    list->setContentSize(Size(400, 350));  // a row leaves the top before the next comes in below
    // In the taller list this is y 400. The drag ends at y 700, beyond the list's upper edge at
    // 450, and row 0 is out of view after the first 100 points.
    const Vec2 start = buttonOf(0);
    input().touchDown(0, start);
    for (int i = 1; i <= 10; ++i) {
        input().touchMove(0, start + Vec2(0, 30.0f * static_cast<float>(i)));
        step();
    }
    EXPECT_EQ(list->getScrollOffset(), 300);
    input().touchUp(0, start + Vec2(0, 300));
    step(240);
    const float settled = list->getScrollOffset();
    EXPECT_GT(settled, 300) << "it glides on";

    // Another finger, whose drag would go unanswered if the list still held on to the first one.
    input().touchDown(1, {105, 150});
    input().touchMove(1, {105, 200});
    input().touchUp(1, {105, 200});
    EXPECT_EQ(list->getScrollOffset(), settled + 50) << "the next drag is followed too";
    step(240);
    EXPECT_TRUE(clicked.empty());
    EXPECT_LE(list->getChildrenCount(), 8u) << "five rows meet the box, one more beyond each edge, and the held one";
}

// The source drops an item first; the list closes up behind it and binds the rows again.
TEST_F(BoundListViewTest, ARemovedItemsRowsCloseUpAndRebindFromTheSource) {
    // The view covers 500000..500300, rows 5000 to 5002, so the item removed is the middle one on
    // screen.
    list->setScrollOffset(500000);
    draw();
    // Rows bound before this line ran would still take the old names.
    names.erase(names.begin() + 5001);
    list->removeItem(5001);
    EXPECT_EQ(list->getItemCount(), 9999u);
    EXPECT_EQ(list->getMaxScrollOffset(), 9999 * 100 - 300);
    for (size_t row = 5000; row < 5004; ++row) EXPECT_EQ(nameOf(list->getItem(row)), names[row]);
    EXPECT_EQ(nameOf(list->getItem(5001)), "item 5002");
    tapButtonOf(5001);
    EXPECT_EQ(clicked, std::vector<int>{5001}) << "the row took its new index";

    EXPECT_EQ(nameOf(list->getItem(42)), "item 42") << "a row out of view is bound when asked for";
    EXPECT_EQ(list->getItem(9999), nullptr);
    list->removeAllItems();
    EXPECT_EQ(list->getItemCount(), 0u);
    // The limit stops at 0 and does not become 0 - 300.
    EXPECT_EQ(list->getMaxScrollOffset(), 0);
}

}  // namespace
