/*
 * Holds the layout files to what the screens do with them. Tables name a layout, a path in it and
 * an expectation; a test loads the layout through the fixture, resolves the path with findPath,
 * and judges the node by its type, its name or the space it covers. Tests on a whole subtree walk
 * it with forEachDescendant. Positions are compared as world boxes, so nodes at different depths
 * can be held against one fixed area. Failures carry the path from the layout's root, so the node
 * can be found in the file.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "stage/core/AffineTransform.h"
#include "stage/render/SpriteFrame.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/ui/Button.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/ListView.h"
#include "stage/ui/Panel.h"
#include "stage/ui/Text.h"
#include "tests/content/ContentFixture.h"

using stage::Node;

namespace {

// Read by the loading test alone; the other tests name their layouts in their own tables, so a new
// layout has to be added here to have its pictures checked.
const std::vector<std::string> kLayouts{"StartScene.csb", "GameSingle.csb", "GameDouble.csb", "GameDouble2.csb",
                                        "GamePK.csb",     "SetLayer.csb",   "MusicLayer.csb"};

// What the app does with a widget decides what it must be. Touchable: it is given a
// touch or click handler, which only fires on a widget that takes touches.
enum class Kind { Node, Widget, Touchable, Button, Text, Image, Panel, ListView };

// Why `node` cannot serve as `kind`; empty when it can.
std::string kindProblem(Node* node, Kind kind) {
    // Null when the node is no widget, and also when `node` itself is null. Callers rule out a
    // null node first, because Kind::Node would accept it.
    auto* widget = dynamic_cast<stage::Widget*>(node);
    switch (kind) {
        // Nothing more to ask: the path lookup has already shown that the node exists.
        case Kind::Node: return "";
        case Kind::Widget: return widget ? "" : "not a widget";
        // The type alone is not enough here: a button with touches switched off in the file fails
        // as well.
        case Kind::Touchable: return widget && widget->isTouchEnabled() ? "" : "not a widget that takes touches";
        case Kind::Button: return dynamic_cast<stage::Button*>(node) ? "" : "not a button";
        case Kind::Text: return dynamic_cast<stage::Text*>(node) ? "" : "not a text";
        case Kind::Image: return dynamic_cast<stage::ImageView*>(node) ? "" : "not an image";
        case Kind::Panel: return dynamic_cast<stage::Panel*>(node) ? "" : "not a panel";
        case Kind::ListView: return dynamic_cast<stage::ListView*>(node) ? "" : "not a list view";
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return "unknown kind";
}

// One expectation: following `path` from the root of `layout` must lead to a node that can serve
// as `kind`.
struct WidgetCase {
    std::string layout;
    std::vector<std::string> path;  // from the layout's root
    Kind kind;
};

// The button bar every play screen binds under "Image_1".
void addButtonBar(std::vector<WidgetCase>& cases, const std::string& layout) {
    cases.push_back({layout, {"Image_1"}, Kind::Image});
    for (const char* button :
         {"Button_back", "Button_set", "Button_record", "Button_main", "Button_list", "Button_gitf"})
        cases.push_back({layout, {"Image_1", button}, Kind::Button});
    cases.push_back({layout, {"Image_1", "Text_time"}, Kind::Text});
    cases.push_back({layout, {"Image_1", "Button_gitf", "red_1"}, Kind::Node});
    cases.push_back({layout, {"Image_1", "Button_gitf", "red_1", "Text_2"}, Kind::Text});
}

// A set of four scroll arrows inside the image `holder` under the root.
void addArrows(std::vector<WidgetCase>& cases, const std::string& layout, const std::string& holder) {
    // For the holder "Image_1" this repeats a case that addButtonBar has already added; the node
    // is then simply checked twice.
    cases.push_back({layout, {holder}, Kind::Image});
    for (const char* button : {"Button_left_speed", "Button_left", "Button_right_speed", "Button_right"})
        cases.push_back({layout, {holder, button}, Kind::Button});
}

// Collects the expectations screen by screen. Whoever makes a screen look up another widget adds
// its path here, with the loosest kind that the screen's use of it allows.
std::vector<WidgetCase> widgetCases() {
    std::vector<WidgetCase> cases;
    for (const char* button : {"Button_1", "Button_8", "Button_2", "Button_9", "Button_3", "Button_10"})
        cases.push_back({"StartScene.csb", {button}, Kind::Button});
    for (const char* layout : {"GameSingle.csb", "GameDouble.csb", "GamePK.csb"}) {
        addButtonBar(cases, layout);
        addArrows(cases, layout, "Image_1");
    }
    // This layout brings a second set of arrows and no button bar, while GamePK.csb holds both its
    // sets in one file, under "Image_1" and "Image_1_0".
    addArrows(cases, "GameDouble2.csb", "Image_1_0");
    addArrows(cases, "GamePK.csb", "Image_1_0");

    const std::vector<std::string> settings{"Node_1", "ListView"};
    // Puts the shared prefix before `rest`: {"Panel_1", "Image_2"} becomes Node_1, ListView,
    // Panel_1, Image_2, and an empty `rest` stands for the list itself.
    auto setting = [&](std::vector<std::string> rest, Kind kind) {
        std::vector<std::string> path = settings;
        path.insert(path.end(), rest.begin(), rest.end());
        cases.push_back({"SetLayer.csb", path, kind});
    };
    cases.push_back({"SetLayer.csb", {"Node_1"}, Kind::Node});
    cases.push_back({"SetLayer.csb", {"Node_1", "r_up2_2"}, Kind::Node});
    setting({}, Kind::ListView);
    setting({"Panel_1"}, Kind::Widget);
    setting({"Panel_1", "Image_2"}, Kind::Node);
    setting({"Panel_1", "Image_2", "Text_num"}, Kind::Text);
    setting({"Panel_1", "Image_2", "Button_d"}, Kind::Touchable);
    setting({"Panel_1", "Image_2", "Button_a"}, Kind::Touchable);
    setting({"Panel_1_0"}, Kind::Widget);
    setting({"Panel_1_0", "Image_2"}, Kind::Touchable);
    setting({"Panel_1_0", "Image_2", "Button_tick"}, Kind::Button);
    setting({"Panel_1_1"}, Kind::Widget);
    setting({"Panel_1_1", "Image_2"}, Kind::Touchable);
    setting({"Panel_1_1", "Image_2", "Button_share"}, Kind::Touchable);

    const std::vector<std::string> row{"Node_1", "ListView", "Panel", "Image"};
    cases.push_back({"MusicLayer.csb", {"Node_1"}, Kind::Node});
    cases.push_back({"MusicLayer.csb", {"Node_1", "r_up2_2"}, Kind::Node});
    cases.push_back({"MusicLayer.csb", {"Node_1", "ListView"}, Kind::ListView});
    cases.push_back({"MusicLayer.csb", {"Node_1", "ListView", "Panel"}, Kind::Panel});
    cases.push_back({"MusicLayer.csb", row, Kind::Touchable});
    for (const char* button : {"Button_stop", "Button_edit", "Button_share", "Button_delect"}) {
        // A fresh copy for each button; appending to `row` itself would make the second path end
        // in Button_stop, Button_edit.
        std::vector<std::string> path = row;
        path.push_back(button);
        cases.push_back({"MusicLayer.csb", path, Kind::Button});
    }
    for (const char* text : {"Text_name", "Text_time"}) {
        std::vector<std::string> path = row;
        path.push_back(text);
        cases.push_back({"MusicLayer.csb", path, Kind::Text});
    }
    return cases;
}

// Every node below `node` (not `node` itself), with its path from `node`.
void forEachDescendant(Node* node, const std::vector<std::string>& path,
                       const std::function<void(Node*, const std::vector<std::string>&)>& visit) {
    // Depth first, a parent before its children. `path` is only a prefix for reporting: pass the
    // path of `node` to get paths from the layout's root, or an empty one when `node` is the root.
    for (const auto& child : node->getChildren()) {
        std::vector<std::string> childPath = path;
        childPath.push_back(child->getName());
        visit(child.get(), childPath);
        forEachDescendant(child.get(), childPath, visit);
    }
}

// The search starts at the parent, so a list view does not count as inside itself and is still
// measured like other nodes.
bool insideList(const Node* node) {
    for (const Node* above = node->getParent(); above; above = above->getParent())
        if (dynamic_cast<const stage::ListView*>(above)) return true;
    return false;
}

// Shared edges count as inside: a box that ends at x 770 fits an area that ends there. There is no
// tolerance, so 770.3 is already outside.
bool liesInside(const stage::Rect& box, const stage::Rect& area) {
    return box.getMinX() >= area.getMinX() && box.getMaxX() <= area.getMaxX() && box.getMinY() >= area.getMinY() &&
           box.getMaxY() <= area.getMaxY();
}

// Strict comparisons, so boxes that merely touch do not overlap: 0…10 and 10…20 are clear of each
// other because 10 < 10 is false.
bool overlaps(const stage::Rect& a, const stage::Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

// The content size is in the node's own units, counted from its own corner; the transform adds the
// positions and scales of the node and its parents.
stage::Rect worldBox(const Node& node) {
    return node.getNodeToWorldTransform().apply(stage::Rect({0, 0}, node.getContentSize()));
}

// For messages only. Rounding can hide a narrow miss: a box that ends at 770.3 is reported as 770,
// although the check used the exact value.
std::string spans(const stage::Rect& box) {
    auto number = [](float value) { return std::to_string(static_cast<int>(std::lround(value))); };
    return "x " + number(box.getMinX()) + "…" + number(box.getMaxX()) + ", y " + number(box.getMinY()) + "…" +
           number(box.getMaxY());
}

class LayoutContentTest : public ContentFixture {};

TEST_F(LayoutContentTest, EveryLayoutLoadsWithEveryPictureItNames) {
    for (const std::string& layout : kLayouts) {
        // Lines left by the fixture's start or by the layout before would otherwise be blamed on
        // this one.
        logs.clear();
        EXPECT_NE(loadLayout(layout), nullptr) << layout << " does not load";
        EXPECT_TRUE(logs.getLines().empty()) << layout << ":\n" << loggedText();
    }
}

TEST_F(LayoutContentTest, EveryWidgetTheAppLooksUpIsThereWithItsKind) {
    for (const WidgetCase& widget : widgetCases()) {
        Node* root = loadLayout(widget.layout);
        // A layout that does not load ends the test, since none of its paths could be followed; a
        // missing widget below is recorded and the loop goes on.
        ASSERT_NE(root, nullptr) << widget.layout << " does not load";
        std::string problem;
        Node* found = findPath(root, widget.path, problem);
        if (!found) {
            ADD_FAILURE() << widget.layout << ": " << joinPath(widget.path) << ": " << problem;
            continue;
        }
        // Reuses the string findPath was given; from here on, empty means that the kind fits.
        problem = kindProblem(found, widget.kind);
        if (!problem.empty()) ADD_FAILURE() << widget.layout << ": " << joinPath(widget.path) << " is " << problem;
    }
}

// The screens rename their own arrow buttons to these names and pick the scroll bar an
// arrow moves by its sender's name, so a widget bearing one in the file would move the
// wrong keyboard.
TEST_F(LayoutContentTest, NamesTheScreensGiveArrowsAtRunTimeAreFreeInTheFiles) {
    struct ReservedCase {
        std::string layout;
        std::vector<std::string> subtree;  // empty: the whole file
        std::set<std::string> names;
    };
    const std::vector<ReservedCase> cases{
        {"GameDouble.csb", {}, {"btnL1", "btnLSpeed1", "btnR1", "btnRSpeed1"}},
        {"GamePK.csb", {"Image_1"}, {"btnL2", "btnLSpeed2", "btnR2", "btnRSpeed2"}},
    };
    for (const ReservedCase& reserved : cases) {
        Node* root = loadLayout(reserved.layout);
        ASSERT_NE(root, nullptr) << reserved.layout << " does not load";
        std::string problem;
        Node* subtree = findPath(root, reserved.subtree, problem);
        ASSERT_NE(subtree, nullptr) << reserved.layout << ": " << problem;
        // The walk leaves out the subtree's own node and starts from its path, so messages read
        // from the layout's root. In GamePK.csb only nodes below "Image_1" are held to the rule;
        // the same names elsewhere in that file pass.
        forEachDescendant(subtree, reserved.subtree, [&](Node* node, const std::vector<std::string>& path) {
            if (reserved.names.count(node->getName()))
                ADD_FAILURE() << reserved.layout << ": " << joinPath(path)
                              << " bears a name the screen gives at run time";
        });
    }
}

// Rows are copies of the first item; anything else in the list would stay on screen
// as a row that belongs to no recording.
TEST_F(LayoutContentTest, TheRecordingsListHoldsOnlyItsTemplateRow) {
    Node* root = loadLayout("MusicLayer.csb");
    ASSERT_NE(root, nullptr);
    std::string problem;
    // The cast of a null pointer is null, so the assertion below covers both a path that leads
    // nowhere and a node that is no list view.
    auto* list = dynamic_cast<stage::ListView*>(findPath(root, {"Node_1", "ListView"}, problem));
    ASSERT_NE(list, nullptr) << problem;
    // Has to stop the test on failure, because item 0 is read next.
    ASSERT_EQ(list->getItemCount(), 1u);
    EXPECT_EQ(list->getItem(0)->getName(), "Panel");
}

// A touch outside its area closes a panel, so every visible part of its card must lie
// inside it. List items are left out: the list clips them to its own box.
TEST_F(LayoutContentTest, PanelCardsLieInsideTheAreaThatKeepsThemOpen) {
    struct CardCase {
        std::string layout;
        stage::Rect area;
    };
    // Areas are x, y, width, height: the second spans x 450…1280 and y 120…720, the first x 0…770
    // and y 220…720.
    const std::vector<CardCase> cases{
        {"SetLayer.csb", stage::Rect(0, 220, 770, 500)},
        {"MusicLayer.csb", stage::Rect(450, 120, 830, 600)},
    };
    for (const CardCase& card : cases) {
        Node* root = loadLayout(card.layout);
        ASSERT_NE(root, nullptr) << card.layout << " does not load";
        std::string problem;
        Node* node1 = findPath(root, {"Node_1"}, problem);
        ASSERT_NE(node1, nullptr) << card.layout << ": " << problem;
        // Counts the nodes really compared. With a hidden or empty card no comparison would run,
        // and the test would pass without having looked at anything.
        int measured = 0;
        forEachDescendant(node1, {"Node_1"}, [&](Node* node, const std::vector<std::string>& path) {
            // Returning ends this one visit, not the walk: children are still visited and judged
            // for themselves.
            if (!node->isVisibleInTree() || insideList(node)) return;
            const stage::Size& size = node->getContentSize();
            // A node without width or height covers no area, wherever it stands.
            if (size.width == 0 || size.height == 0) return;
            const stage::Rect box = worldBox(*node);
            ++measured;
            EXPECT_TRUE(liesInside(box, card.area))
                << card.layout << ": " << joinPath(path) << " spans " << spans(box) << ", outside " << spans(card.area);
        });
        EXPECT_GT(measured, 0) << card.layout << ": the card shows nothing";
    }
}

// Expects every touchable widget below `root` to lie clear of each of `areas`.
void expectButtonsClearOf(Node* root, const std::string& layout, const std::vector<stage::Rect>& areas) {
    // The root itself is not visited, so a touchable root covering the whole screen would not be
    // reported.
    forEachDescendant(root, {}, [&](Node* node, const std::vector<std::string>& path) {
        auto* widget = dynamic_cast<stage::Widget*>(node);
        // Hidden widgets and those that take no touches may lie under a bar, since they lose
        // nothing to it.
        if (!widget || !widget->isTouchEnabled() || !node->isVisibleInTree()) return;
        const stage::Rect box = worldBox(*node);
        for (const stage::Rect& area : areas)
            EXPECT_FALSE(overlaps(box, area)) << layout << ": " << ContentFixture::joinPath(path) << " spans "
                                              << spans(box) << ", into a scroll bar's " << spans(area);
    });
}

// A scroll bar lies above its screen's layout and takes every touch on its track and
// thumb and up to half a thumb beyond either end, so a button there would never hear
// the touches it is drawn under.
TEST_F(LayoutContentTest, ButtonsLieClearOfTheScrollBarsTouchAreas) {
    struct Bar {
        stage::Vec2 centre;
        float scale;
    };
    struct ScreenCase {
        std::vector<std::string> layouts;
        std::vector<Bar> bars;
    };
    // Both double layouts are held against the same two bars, so a button in either file must stay
    // clear of both.
    const std::vector<ScreenCase> cases{
        {{"GameSingle.csb"}, {{{640, 588.02f}, 1.0f}}},
        {{"GameDouble2.csb", "GameDouble.csb"}, {{{640, 280}, 0.8f}, {{640, 604}, 0.8f}}},
        {{"GamePK.csb"}, {{{640, 295.46f}, 0.8f}, {{640, 426.72f}, 0.8f}}},
    };
    stage::SpriteFrameCache& frames = stage::SpriteFrameCache::getInstance();
    stage::SpriteFrame* track = frames.getSpriteFrameByName("piano_t.png");
    stage::SpriteFrame* thumb = frames.getSpriteFrameByName("btn_icon_slide_select_piano.png");
    // The sizes are read through these pointers next, so a missing frame has to end the test here.
    ASSERT_NE(track, nullptr);
    ASSERT_NE(thumb, nullptr);
    // Original sizes include the transparent margins trimmed off in the sheet.
    const stage::Size trackSize = track->getOriginalSize(), thumbSize = thumb->getOriginalSize();
    // The larger of the two in each direction, so a thumb taller than its track still counts in
    // full.
    const stage::Size barSize(std::max(trackSize.width, thumbSize.width), std::max(trackSize.height, thumbSize.height));
    for (const ScreenCase& screen : cases) {
        std::vector<stage::Rect> areas;
        for (const Bar& bar : screen.bars) {
            // One thumb width in all, half at either end, added unscaled. With a bar 1000 wide, a
            // thumb of 200 and scale 0.8, the area is 800 + 200 = 1000 wide.
            const stage::Size area(barSize.width * bar.scale + thumbSize.width, barSize.height * bar.scale);
            // Turns centre and size into a corner: an area 1000 wide around x 640 starts at 140
            // and ends at 1140.
            areas.emplace_back(bar.centre.x - area.width / 2, bar.centre.y - area.height / 2, area.width, area.height);
        }
        for (const std::string& layout : screen.layouts) {
            Node* root = loadLayout(layout);
            ASSERT_NE(root, nullptr) << layout << " does not load";
            expectButtonsClearOf(root, layout, areas);
        }
    }
}

}  // namespace
