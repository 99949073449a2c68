#pragma once
// Reads a sheet's frame list, an XML property list: a "frames" dictionary of frame
// name → dictionary ("frame" as "{{x,y},{w,h}}", optional "rotated", "offset" as
// "{x,y}" and "sourceSize" as "{w,h}"; or the older "x", "y", "width", "height",
// "offsetX", "offsetY", "originalWidth", "originalHeight") and a "metadata"
// dictionary. Works on bytes, does no I/O and never throws.
#include <string>
#include <vector>

#include "stage/core/Geometry.h"

namespace stage {

class FrameListParser {
public:
    struct Frame {
        std::string name;
        Rect rect;  // pixels, origin at the top left, upright size
        bool rotated = false;
        Vec2 offset;
        Size originalSize;  // empty when the list gives none
    };
    struct Result {
        std::vector<Frame> frames;
        std::string textureFileName;  // from the metadata; empty when absent
        std::string error;            // empty on success
        // Entries that were present but unreadable, one message each.
        std::vector<std::string> skipped;
    };

    static Result parse(const char* data, size_t size);
};

}  // namespace stage
