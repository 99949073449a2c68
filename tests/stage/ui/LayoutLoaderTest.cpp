/*
 * Checks that a layout in CBOR form becomes the right tree of nodes, and that a malformed one is
 * refused with a log line saying where it went wrong. Both tests start from the same JSON text,
 * which is baked to CBOR bytes. The first writes them to a temporary file, loads it, sizes the
 * root, lets the loader work out the percentages and then checks the nodes by name. The second
 * changes or damages one thing at a time and hands the bytes to the loader directly.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "stage/platform/LogCapture.h"
#include "stage/ui/Button.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/LayoutLoader.h"
#include "stage/ui/LayoutSprite.h"
#include "stage/ui/ListView.h"
#include "stage/ui/Panel.h"
#include "stage/ui/Text.h"
#include "tests/stage/ui/UiFixture.h"
#include "tests/support/TempFolder.h"

using namespace stage;
using nlohmann::json;

namespace {

// The order of the root's children matters: the test of bad files reaches them by index, with 0
// for Image_1, 1 for Sprite_bg and 3 for ListView. Image_1 must also keep a percentPosition and no
// position, since a bad position is added to it there.
const char* const kLayout = R"({
  "format": "glissando-layout", "version": 1,
  "root": {"kind": "node", "name": "Root", "children": [
    {"kind": "image", "name": "Image_1", "picture": {"frame": "bar.png"}, "percentPosition": [0.5, 0.9],
     "touchEnabled": true, "children": [
       {"kind": "button", "name": "Button_back", "tag": 7, "position": [50, 40], "scale": [1.5, 2], "zOrder": 3,
        "picture": {"frame": "back.png"}, "pressed": {"frame": "back_on.png"}},
       {"kind": "text", "name": "Text_time", "text": "00:00", "font": "Arial", "fontSize": 30,
        "textColor": [255, 0, 0], "opacity": 128, "visible": false}
    ]},
    {"kind": "sprite", "name": "Sprite_bg", "picture": {"frame": "bar.png"}, "anchor": [0, 0], "color": [10, 20, 30]},
    {"kind": "panel", "name": "Panel_1", "percentSize": [0.5, 0.25], "backgroundColor": [1, 2, 3, 4]},
    {"kind": "listview", "name": "ListView", "size": [400, 300], "scrollBar": false, "itemMargin": 5, "children": [
      {"kind": "panel", "name": "Panel", "size": [400, 100], "children": [
        {"kind": "text", "name": "Text_name", "text": "row"}]}
    ]},
    {"kind": "button", "name": "Button_gone", "picture": {"file": "nowhere.png"}, "size": [60, 30]}
  ]}
})";

// The string is built from a range and not from a C string, so zero bytes inside the CBOR are
// kept.
std::string bake(const json& layout) {
    std::vector<uint8_t> cbor = json::to_cbor(layout);
    return std::string(cbor.begin(), cbor.end());
}

class LayoutLoaderTest : public UiFixture {
protected:
    template <class T>
    static T* find(Node* parent, const std::string& name) {
        // A null parent counts as a node not found, so a failed lookup can be passed on to the
        // next one. The expectations here do not stop the test, so callers assert that the result
        // is not null before they use it.
        Node* node = parent ? parent->getChildByName(name) : nullptr;
        EXPECT_NE(node, nullptr) << name;
        EXPECT_NE(dynamic_cast<T*>(node), nullptr) << name << " is of the wrong class";
        return dynamic_cast<T*>(node);
    }
};

TEST_F(LayoutLoaderTest, ABakedLayoutLoadsWithEveryProperty) {
    // Image_1 and Button_back state no size in the layout and take it from these frames: 200 × 40
    // and 30 × 30.
    SpriteFrame* bar = addFrame("bar.png", 200, 40);
    addFrame("back.png", 30, 30);
    addFrame("back_on.png", 30, 30);
    TempFolder folder;
    std::string path = folder.write("Test.csb", bake(json::parse(kLayout)));
    LogCapture log(true);

    Node* root = LayoutLoader::loadLayout(path);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(log.contains("nowhere.png")) << "the missing picture is named";
    // The layout gives the root no size, so it must be set before doLayout turns percentages into
    // points. Image_1 then lands at 0.5 × 1280 = 640 and 0.9 × 720 = 648, and Panel_1 becomes 640
    // × 180.
    root->setContentSize(Size(1280, 720));
    root->setTag(111);
    LayoutLoader::doLayout(root);
    scene->addChild(root);
    EXPECT_EQ(root->getName(), "Root");
    EXPECT_EQ(root->getAnchorPoint(), Vec2(0, 0));

    auto* image = find<ImageView>(root, "Image_1");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getPosition(), Vec2(640, 648)) << "percent of the root's size";
    EXPECT_EQ(image->getContentSize(), Size(200, 40));
    // The layout states no anchor here, so this is the default of an image, its centre; the panel
    // below defaults to its lower-left corner instead.
    EXPECT_EQ(image->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(image->isTouchEnabled());

    auto* back = find<Button>(image, "Button_back");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getTag(), 7);
    EXPECT_EQ(back->getPosition(), Vec2(50, 40));
    EXPECT_EQ(back->getScaleX(), 1.5f);
    EXPECT_EQ(back->getScaleY(), 2.0f);
    EXPECT_EQ(back->getLocalZOrder(), 3);
    EXPECT_EQ(back->getContentSize(), Size(30, 30));
    EXPECT_EQ(back->getPressedPicture().name, "back_on.png");
    EXPECT_NE(back->getPressedRenderer(), nullptr);
    EXPECT_TRUE(back->isTouchEnabled());

    auto* time = find<Text>(image, "Text_time");
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->getString(), "00:00");
    EXPECT_EQ(time->getFontSize(), 30);
    // The layout lists three numbers for this colour, and the alpha left out becomes 255.
    EXPECT_EQ(time->getTextColor(), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(time->getOpacity(), 128);
    EXPECT_FALSE(time->isVisible());
    // No tag in the layout leaves the node at -1, so a tag of 0 can still be told from none.
    EXPECT_EQ(time->getTag(), -1);

    auto* background = find<LayoutSprite>(root, "Sprite_bg");
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getSpriteFrame(), bar);
    EXPECT_EQ(background->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(background->getColor(), (Color3B{10, 20, 30}));

    auto* panel = find<Panel>(root, "Panel_1");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getContentSize(), Size(640, 180));
    EXPECT_EQ(panel->getBackgroundColor(), (Color4B{1, 2, 3, 4}));
    EXPECT_EQ(panel->getAnchorPoint(), Vec2(0, 0));

    auto* list = find<ListView>(root, "ListView");
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->isScrollBarEnabled());
    EXPECT_EQ(list->getItemsMargin(), 5);
    // The children of a list view in the layout become its items, so they count here and are
    // reached by index.
    ASSERT_EQ(list->getItemCount(), 1u);
    EXPECT_EQ(find<Text>(list->getItem(0), "Text_name")->getString(), "row");

    // A missing picture does not refuse the layout. The button is still made, with the size the
    // layout states, because there is no picture to take one from.
    auto* gone = find<Button>(root, "Button_gone");
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(gone->getNormalRenderer(), nullptr) << "shown without its picture";
    EXPECT_EQ(gone->getContentSize(), Size(60, 30));
}

TEST_F(LayoutLoaderTest, BadFilesGiveNullAndALineNamingThem) {
    json good = json::parse(kLayout);
    std::string baked = bake(good);
    // Works on a copy, so no case sees the change of another. Assigning through a pointer adds a
    // member that is not there yet, which is how Image_1 gets its bad position.
    auto with = [&](const json::json_pointer& at, const json& value) {
        json changed = good;
        changed[at] = value;
        return bake(changed);
    };
    struct Case {
        const char* name;
        std::string bytes;
        const char* inLog;
    };
    // The third member is the part of the log line that tells the cases apart. For a fault inside
    // the tree it is the place, down to the element: 300 as the first colour value is reported as
    // color[0]. The last case is 200 lists, each the only element of the one around it.
    const Case cases[] = {
        {"empty", "", "refused"},
        {"not CBOR", "\xff\xfe garbage", "refused"},
        {"cut short", baked.substr(0, baked.size() / 2), "refused"},
        {"not a map", bake(json::array({1, 2})), "document: not a map"},
        {"other format", with("/format"_json_pointer, "something-else"), "format"},
        {"other version", with("/version"_json_pointer, 2), "version: 2"},
        {"unknown kind", with("/root/children/0/kind"_json_pointer, "slider"), "unknown kind \"slider\""},
        {"position of the wrong type", with("/root/children/0/position"_json_pointer, "left"), "position: not a list"},
        {"colour out of range", with("/root/children/1/color"_json_pointer, json::array({300, 0, 0})), "color[0]"},
        {"child not a map", with("/root/children/3/children/0"_json_pointer, 5), "root.children[3].children[0]"},
        {"nested too deeply", std::string(200, '\x81') + '\x00', "nested deeper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a capture of its own, so that a line logged for one cannot satisfy the
        // next.
        LogCapture log(true);
        // The bytes are passed in directly, so "Bad.csb" is not opened and only names the source
        // in the log.
        EXPECT_EQ(LayoutLoader::loadLayoutFromBytes(c.bytes, "Bad.csb"), nullptr);
        EXPECT_TRUE(log.contains("\"Bad.csb\" refused")) << (log.getLines().empty() ? "" : log.getLines().back());
        EXPECT_TRUE(log.contains(c.inLog)) << (log.getLines().empty() ? "" : log.getLines().back());
    }

    LogCapture log(true);
    // A file that is not there gets a message of its own and is not reported as refused.
    EXPECT_EQ(LayoutLoader::loadLayout("Absent.csb"), nullptr);
    EXPECT_TRUE(log.contains("no layout file \"Absent.csb\""));
}

}  // namespace
