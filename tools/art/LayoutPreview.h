#pragma once
// Mock-ups of the app's screens drawn from the layout sources and the painted
// pictures, with keyboards and scroll bars placed where the screens put them: a
// check that every widget sits where it should, long before the app can render.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/art/Canvas.h"
#include "tools/art/KeyPainter.h"
#include "tools/art/PictureSet.h"
#include "tools/art/TextPainter.h"

class LayoutPreview {
public:
    struct Screen {
        std::string title;
        Canvas canvas;
    };

    LayoutPreview(const PictureSet& pictureSet, const TextPainter& regularFace, std::filesystem::path inFolder)
        : set(pictureSet), regular(regularFace), folder(std::move(inFolder)) {}

    // Empty (with a message on stderr) when a layout source cannot be read.
    std::vector<Screen> paintScreens() const;

private:
    // Where a node's content box lies on screen: its lower left corner and its scale,
    // in design points with y up.
    struct Frame {
        float x = 0, y = 0, sx = 1, sy = 1;
    };

    bool load(const std::string& name, nlohmann::json& root) const;
    void drawNode(Canvas& c, const nlohmann::json& node, const Frame& parent) const;
    void drawList(Canvas& c, const nlohmann::json& list, const Frame& frame, float height) const;
    void drawPicture(Canvas& c, const std::string& frameName, const Frame& frame, float w, float h) const;
    float nodeWidth(const nlohmann::json& node, float& height) const;
    void drawKeyboard(Canvas& c, const KeyPainter::Size& size, float bottom, bool mirrored) const;
    void drawScrollBar(Canvas& c, float cx, float cy, float scale) const;
    void drawDialog(Canvas& c) const;
    static void dim(Canvas& c);

    Canvas singleScreen(const nlohmann::json& bar) const;
    Canvas doubleScreen(const nlohmann::json& lower, const nlohmann::json& upper) const;
    Canvas duelScreen(const nlohmann::json& band) const;

    const PictureSet& set;
    const TextPainter& regular;
    std::filesystem::path folder;
};
