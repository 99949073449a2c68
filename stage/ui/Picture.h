#pragma once
// Where a widget's picture comes from: a frame of a loaded sprite sheet, or an image
// file found through the file locator. Widgets keep the description so that a copy
// of a widget finds the same picture.
#include <string>

namespace stage {

class SpriteFrame;

struct Picture {
    enum class Source { Frame, File };

    std::string name;
    Source source = Source::File;

    static Picture frame(std::string name) { return {std::move(name), Source::Frame}; }
    static Picture file(std::string name) { return {std::move(name), Source::File}; }
    bool isEmpty() const { return name.empty(); }

    // The picture, or null with a log line naming it.
    SpriteFrame* find() const;
};

}  // namespace stage
