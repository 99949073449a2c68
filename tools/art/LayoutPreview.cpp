/*
 * Renders JSON screen layouts into 1280 by 720 canvases, to show how the pictures look in place.
 * paintScreens loads the layouts, and the screen methods paint keyboards, layout trees and scroll
 * bars in back-to-front order; cards and the dialog then go on top. drawNode walks a tree
 * recursively, passing down a Frame with the accumulated position and scale. Layout coordinates
 * start at the bottom left with y upwards, and are turned over only at the moment of drawing. The
 * picture set must be filled beforehand, as several pictures are fetched without a check.
 */
#include "tools/art/LayoutPreview.h"

#include <cstdio>
#include <fstream>

#include "tools/art/KeyboardPicture.h"

using nlohmann::json;

namespace {

constexpr int screenWidth = 1280, screenHeight = 720;
// 52 white keys at a pitch of 134.
constexpr float keyboardWidth = 6968;

// drawList uses three entries by index, and the first is also the name shown in the rename dialog.
const char* const sampleNames[] = {"Moonlight practice", "2026-12-23 19-04-51", "Duet with Anna, second take"};

// Decides the anchor of a node that gives none: its middle for these kinds, its lower left corner
// for others.
bool centredByDefault(const std::string& kind) {
    return kind == "sprite" || kind == "button" || kind == "text" || kind == "image";
}

// A single number counts for both axes, so a scale of 0.8 becomes {0.8, 0.8}; a missing key gives
// the fallback twice. Otherwise the value must be an array of at least two numbers.
std::pair<float, float> pair(const json& node, const char* key, float fallback) {
    const auto v = node.find(key);
    if (v == node.end()) {
        return {fallback, fallback};
    }
    if (v->is_number()) {
        return {v->get<float>(), v->get<float>()};
    }
    return {(*v)[0].get<float>(), (*v)[1].get<float>()};
}

// The list's template row as the recordings list fills it for one recording.
json filledRow(json row, const std::string& name) {
    // The row arrives as a copy, so one template can be filled repeatedly with different names.
    if (row.value("name", "") == "Text_name") {
        row["text"] = name;
    }
    if (row.contains("children")) {
        for (json& child : row["children"]) {
            child = filledRow(child, name);
        }
    }
    return row;
}

// Looks at direct children only. drawNode stops at an invisible node, so whatever is below it
// disappears too.
void hideChild(json& node, const std::string& name) {
    for (json& child : node["children"]) {
        if (child.value("name", "") == name) {
            child["visible"] = false;
        }
    }
}

}  // namespace

bool LayoutPreview::load(const std::string& name, json& root) const {
    std::ifstream in(folder / (name + ".json"));
    // Parsing without exceptions: a missing file or broken JSON yields a discarded value, which
    // the next test catches. The caller's root is written only on success.
    const json document = json::parse(in, nullptr, false);
    if (document.is_discarded() || !document.contains("root")) {
        std::fprintf(stderr, "ArtPainter: cannot read the layout %s\n", (folder / (name + ".json")).c_str());
        return false;
    }
    root = document["root"];
    return true;
}

// Returns the width and sets the height, both before scaling. An explicit size wins, then measured
// text, then the picture's own size; a node with none of these counts as 0 by 0, so its anchor has
// no effect.
float LayoutPreview::nodeWidth(const json& node, float& height) const {
    if (node.contains("size")) {
        height = node["size"][1].get<float>();
        return node["size"][0].get<float>();
    }
    if (node.value("kind", "") == "text") {
        const float size = node.value("fontSize", 24.0f);
        height = size;
        return regular.measure(node.value("text", ""), size);
    }
    if (node.contains("picture")) {
        if (const Canvas* picture = set.find(node["picture"].value("frame", node["picture"].value("file", "")))) {
            height = picture->getHeight();
            return picture->getWidth();
        }
    }
    height = 0;
    return 0;
}

void LayoutPreview::drawPicture(Canvas& c, const std::string& frameName, const Frame& frame, float w, float h) const {
    if (const Canvas* picture = set.find(frameName)) {
        // The frame holds the lower left corner while the canvas wants the top. With y = 45 and a
        // scaled height of 100, the top is at 720 - 145 = 575.
        c.draw(*picture, frame.x, screenHeight - (frame.y + h * frame.sy), w * frame.sx, h * frame.sy);
    }
}

void LayoutPreview::drawNode(Canvas& c, const json& node, const Frame& parent) const {
    if (!node.value("visible", true)) {
        return;
    }
    const std::string kind = node.value("kind", "node");
    float h = 0;
    const float w = nodeWidth(node, h);
    const auto [px, py] = pair(node, "position", 0);
    const auto [ax, ay] = pair(node, "anchor", centredByDefault(kind) ? 0.5f : 0.0f);
    const auto [sx, sy] = pair(node, "scale", 1);
    // The position is scaled by the parent alone, the size by the parent and the node's own scale
    // together.
    Frame frame{parent.x + px * parent.sx, parent.y + py * parent.sy, parent.sx * sx, parent.sy * sy};
    // Moves from the anchor point to the lower left corner, which children use as their origin. A
    // node 200 wide at 640 with anchor 0.5 and scale 1 starts at 540.
    frame.x -= ax * w * frame.sx;
    frame.y -= ay * h * frame.sy;
    if (node.contains("picture")) {
        drawPicture(c, node["picture"].value("frame", node["picture"].value("file", "")), frame, w, h);
    }
    if (kind == "text") {
        const float size = node.value("fontSize", 24.0f) * frame.sy;
        const auto colour = node.value("textColor", std::vector<int>{255, 255, 255});
        regular.drawCentred(c, node.value("text", ""), frame.x, screenHeight - (frame.y + h * frame.sy / 2), size,
                            Rgba{colour[0] / 255.0f, colour[1] / 255.0f, colour[2] / 255.0f, 1},
                            TextPainter::Align::left);
    }
    // A list places its children itself, so returning here keeps them from being drawn again at
    // their own positions.
    if (kind == "listview") {
        drawList(c, node, frame, h);
        return;
    }
    for (const json& child : node.value("children", json::array())) {
        drawNode(c, child, frame);
    }
}

void LayoutPreview::drawList(Canvas& c, const json& list, const Frame& frame, float height) const {
    std::vector<json> items = list.value("children", std::vector<json>{});
    // A list with only its template row is filled the way the recordings list does.
    if (items.size() == 1) {
        items = {filledRow(items[0], sampleNames[0]), filledRow(items[0], sampleNames[1]),
                 filledRow(items[0], sampleNames[2])};
    }
    const float margin = list.value("itemMargin", 0.0f);
    // Rows are stacked from the top down while y grows upwards. With a height of 300, rows of 80
    // and a margin of 10, they are placed at 220, 130 and 40. Nothing is clipped, so surplus rows
    // run on below the list.
    float top = height;
    for (json item : items) {
        float h = 0;
        nodeWidth(item, h);
        top -= h;
        // Replaces the row's own position; the loop works on a copy, so this leaves the list
        // untouched.
        item["position"] = {0, top};
        drawNode(c, item, frame);
        top -= margin;
    }
}

void LayoutPreview::drawKeyboard(Canvas& c, const KeyPainter::Size& size, float bottom, bool mirrored) const {
    // Centred, as on the first run: the key node at −(6968 − 1280) ÷ 2.
    const Canvas keys = KeyboardPicture::paint(set, size, -(keyboardWidth - screenWidth) / 2, 1.0f, screenWidth);
    // `bottom` is the distance from the screen's lower edge to the keyboard. The flip turns the
    // keys' fronts to the player on the opposite side.
    c.draw(mirrored ? keys.flippedVertically() : keys, 0, screenHeight - bottom - size.whiteHeight);
}

void LayoutPreview::drawScrollBar(Canvas& c, float cx, float cy, float scale) const {
    const Canvas& track = *set.find("piano_t.png");
    const Canvas& thumb = *set.find("btn_icon_slide_select_piano.png");
    const float tw = track.getWidth() * scale, th = track.getHeight() * scale;
    // cy is measured from the bottom. Track and thumb share one centre, which matches the centred
    // keyboard.
    c.draw(track, cx - tw / 2, screenHeight - cy - th / 2, tw, th);
    const float mw = thumb.getWidth() * scale, mh = thumb.getHeight() * scale;
    c.draw(thumb, cx - mw / 2, screenHeight - cy - mh / 2, mw, mh);
}

void LayoutPreview::dim(Canvas& c) {
    c.fill(Shape::rect(0, 0, screenWidth, screenHeight), Rgba::hex(0x000000, 150 / 255.0f));
}

void LayoutPreview::drawDialog(Canvas& c) const {
    c.fill(Shape::rect(0, 0, screenWidth, screenHeight), Rgba::hex(0x000000, 120 / 255.0f));
    const Canvas& card = *set.find("dialog_bg.png");
    const float w = card.getWidth(), h = card.getHeight();
    // The card is centred, and the positions below are measured from its lower left corner.
    const Frame frame{(screenWidth - w) / 2, (screenHeight - h) / 2};
    drawPicture(c, "dialog_bg.png", frame, w, h);
    regular.drawCentred(c, "Rename", frame.x + w / 2, screenHeight - (frame.y + h * 0.85f), 60, Rgba::hex(0xffffff));
    regular.drawCentred(c, sampleNames[0], frame.x + w / 2, screenHeight - (frame.y + h / 1.8f), 18,
                        Rgba::hex(0xffffff));
    // The fractions 1 / 3.5 and 1 / 1.4 add up to 1, so the buttons' centres lie symmetrically
    // about the card's middle.
    for (const auto& [picture, x] :
         {std::pair{"dialog_button01.png", w / 3.5f}, std::pair{"dialog_button02.png", w / 1.4f}}) {
        const Canvas& button = *set.find(picture);
        drawPicture(c, picture, {frame.x + x - button.getWidth() / 2.0f, frame.y + 45 - button.getHeight() / 2.0f},
                    button.getWidth(), button.getHeight());
    }
}

Canvas LayoutPreview::singleScreen(const json& bar) const {
    Canvas c(screenWidth, screenHeight);
    c.fill(Shape::rect(0, 0, screenWidth, screenHeight), Rgba::hex(0x000000));
    drawKeyboard(c, KeyPainter::keyboardSizes()[0], 0, false);
    drawNode(c, bar, {});
    // Painted after the bar, which would otherwise cover it.
    drawScrollBar(c, 640, float(720 * 0.8167), 1);
    return c;
}

Canvas LayoutPreview::doubleScreen(const json& lower, const json& upper) const {
    Canvas c(screenWidth, screenHeight);
    c.fill(Shape::rect(0, 0, screenWidth, screenHeight), Rgba::hex(0x000000));
    drawKeyboard(c, KeyPainter::keyboardSizes()[1], 0, false);
    drawNode(c, lower, {});
    drawScrollBar(c, 640, 280, 0.8f);
    // The lower keyboard takes up 0 to 238 and this one 326 to 564; the space between and above is
    // left for the bars.
    drawKeyboard(c, KeyPainter::keyboardSizes()[1], 326, false);
    drawNode(c, upper, {});
    drawScrollBar(c, 640, 604, 0.8f);
    return c;
}

Canvas LayoutPreview::duelScreen(const json& band) const {
    Canvas c(screenWidth, screenHeight);
    c.fill(Shape::rect(0, 0, screenWidth, screenHeight), Rgba::hex(0x000000));
    drawKeyboard(c, KeyPainter::keyboardSizes()[2], 0, false);
    // 460 + 260 = 720, so the mirrored keyboard ends exactly at the screen's top, with a band of
    // 200 between the two.
    drawKeyboard(c, KeyPainter::keyboardSizes()[2], 460, true);
    drawNode(c, band, {});
    drawScrollBar(c, 640, 295.46f, 0.8f);
    drawScrollBar(c, 640, 426.72f, 0.8f);
    return c;
}

std::vector<LayoutPreview::Screen> LayoutPreview::paintScreens() const {
    json start, single, doubleLower, doubleUpper, duel, settings, records;
    // Everything is loaded before anything is painted; the first failure ends the chain and the
    // result is an empty list, not a partial one.
    if (!load("StartScene", start) || !load("GameSingle", single) || !load("GameDouble2", doubleLower) ||
        !load("GameDouble", doubleUpper) || !load("GamePK", duel) || !load("SetLayer", settings) ||
        !load("MusicLayer", records)) {
        return {};
    }
    std::vector<Screen> screens;
    Canvas menu(screenWidth, screenHeight);
    menu.draw(*set.find("s_bg.jpg"), 0, 0);
    drawNode(menu, start, {});
    screens.push_back({"StartScene", std::move(menu)});
    screens.push_back({"GameSingle", singleScreen(single)});
    screens.push_back({"GameDouble2 + GameDouble", doubleScreen(doubleLower, doubleUpper)});
    screens.push_back({"GamePK", duelScreen(duel)});
    Canvas withSettings = singleScreen(single);
    // Darkens the finished screen first, so the card drawn next keeps its full brightness.
    dim(withSettings);
    drawNode(withSettings, settings, {});
    screens.push_back({"SetLayer over GameSingle", std::move(withSettings)});
    Canvas withRecords = singleScreen(single);
    dim(withRecords);
    drawNode(withRecords, records, {});
    // Copied, not moved, because the rename dialog is painted over this same canvas at the end.
    screens.push_back({"MusicLayer over GameSingle", withRecords});
    // On the duel screen both cards are moved into the middle and lose their pointer.
    json movedSettings = settings, movedRecords = records;
    // The first child is taken to be the card; changing copies leaves the loaded layouts as they
    // were.
    movedSettings["children"][0]["position"] = {367, 552};
    hideChild(movedSettings["children"][0], "r_up2_2");
    movedRecords["children"][0]["position"] = {886, 629};
    hideChild(movedRecords["children"][0], "r_up2_2");
    Canvas duelSettings = duelScreen(duel);
    dim(duelSettings);
    drawNode(duelSettings, movedSettings, {});
    screens.push_back({"SetLayer over GamePK", std::move(duelSettings)});
    Canvas duelRecords = duelScreen(duel);
    dim(duelRecords);
    drawNode(duelRecords, movedRecords, {});
    screens.push_back({"MusicLayer over GamePK", std::move(duelRecords)});
    // Adds its own shade, so the records card dims behind the dialog and the play screen darkens a
    // second time.
    drawDialog(withRecords);
    screens.push_back({"Rename dialog", std::move(withRecords)});
    return screens;
}
