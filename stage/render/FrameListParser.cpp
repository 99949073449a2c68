/*
 * Reads sprite frames from an XML property list, in which a dictionary is a flat row of key
 * elements, each followed by its value. A document without the expected structure yields only an
 * error, while a bad frame is noted as skipped and the rest are still read. Each frame may use one
 * of two layouts, told apart by the presence of a "frame" key. Absent values are passed along as
 * pugixml's null nodes, whose name and text read as empty strings.
 */
#include "stage/render/FrameListParser.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <pugixml.hpp>

namespace stage {

namespace {

// Exactly `count` numbers from text such as "{{1,2},{3,4}}"; braces, commas and spaces
// separate them, anything else makes the text unreadable.
std::optional<std::vector<float>> readNumbers(const char* text, size_t count) {
    std::vector<float> numbers;
    const char* p = text;
    while (*p) {
        // The terminating zero would match in strchr too, but the loop condition has already
        // excluded it.
        if (std::strchr("{}, \t\r\n", *p)) {
            ++p;
            continue;
        }
        char* end = nullptr;
        float value = std::strtof(p, &end);
        // strtof also accepts "inf" and "nan" and turns overflowing numbers into infinity; none of
        // these is usable as a coordinate.
        if (end == p || !std::isfinite(value)) return std::nullopt;
        numbers.push_back(value);
        p = end;
    }
    // Nesting isn't checked, only the count: "{{1,2},{3,4}}" and "1 2 3 4" give the same four
    // numbers, while empty text fails.
    if (numbers.size() != count) return std::nullopt;
    return numbers;
}

// The value node that follows <key>name</key> in a <dict>.
pugi::xml_node valueFor(pugi::xml_node dict, const char* name) {
    // Only direct children are searched, so a key inside a nested dictionary can't match; of
    // duplicate keys the first wins. The next sibling is the value because pugixml drops
    // whitespace between elements by default.
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        if (std::strcmp(key.child_value(), name) == 0) return key.next_sibling();
    }
    return {};
}

std::optional<float> readNumber(pugi::xml_node dict, const char* name) {
    pugi::xml_node value = valueFor(dict, name);
    if (!value) return std::nullopt;
    auto numbers = readNumbers(value.child_value(), 1);
    if (!numbers) return std::nullopt;
    return (*numbers)[0];
}

std::optional<FrameListParser::Frame> readModernFrame(pugi::xml_node dict) {
    pugi::xml_node frameValue = valueFor(dict, "frame");
    if (!frameValue) return std::nullopt;
    auto rect = readNumbers(frameValue.child_value(), 4);
    if (!rect) return std::nullopt;
    FrameListParser::Frame frame;
    frame.rect = Rect((*rect)[0], (*rect)[1], (*rect)[2], (*rect)[3]);
    // Property lists write booleans as elements, <true/> or <false/>, so the element's name is the
    // value. A missing key counts as not rotated.
    frame.rotated = std::strcmp(valueFor(dict, "rotated").name(), "true") == 0;
    // An absent offset or source size leaves the Frame's default, but one that is present and
    // unreadable rejects the whole frame.
    if (pugi::xml_node offset = valueFor(dict, "offset")) {
        auto numbers = readNumbers(offset.child_value(), 2);
        if (!numbers) return std::nullopt;
        frame.offset = Vec2((*numbers)[0], (*numbers)[1]);
    }
    if (pugi::xml_node source = valueFor(dict, "sourceSize")) {
        auto numbers = readNumbers(source.child_value(), 2);
        if (!numbers) return std::nullopt;
        frame.originalSize = Size((*numbers)[0], (*numbers)[1]);
    }
    return frame;
}

std::optional<FrameListParser::Frame> readOlderFrame(pugi::xml_node dict) {
    auto x = readNumber(dict, "x"), y = readNumber(dict, "y");
    auto width = readNumber(dict, "width"), height = readNumber(dict, "height");
    if (!x || !y || !width || !height) return std::nullopt;
    FrameListParser::Frame frame;
    frame.rect = Rect(*x, *y, *width, *height);
    // Unlike in the other layout, a missing or unreadable optional value here becomes 0 and the
    // frame is kept.
    frame.offset = Vec2(readNumber(dict, "offsetX").value_or(0), readNumber(dict, "offsetY").value_or(0));
    frame.originalSize =
        Size(readNumber(dict, "originalWidth").value_or(0), readNumber(dict, "originalHeight").value_or(0));
    return frame;
}

std::optional<FrameListParser::Frame> readFrame(pugi::xml_node dict) {
    // Once "frame" exists, the older layout is no longer tried, even if its text turns out to be
    // unreadable.
    if (valueFor(dict, "frame")) return readModernFrame(dict);
    return readOlderFrame(dict);
}

}  // namespace

FrameListParser::Result FrameListParser::parse(const char* data, size_t size) {
    Result result;
    pugi::xml_document document;
    // load_buffer() parses a copy, so the caller's data is left unchanged.
    pugi::xml_parse_result parsed = document.load_buffer(data, size);
    if (!parsed) {
        result.error = std::string("not XML: ") + parsed.description();
        return result;
    }
    pugi::xml_node root = document.child("plist").child("dict");
    if (!root) {
        result.error = "not a property list (no <plist><dict>)";
        return result;
    }
    pugi::xml_node frames = valueFor(root, "frames");
    // A missing entry has an empty name, so this one test covers both an absent "frames" and one
    // of another type.
    if (std::strcmp(frames.name(), "dict") != 0) {
        result.error = "no \"frames\" dictionary";
        return result;
    }
    for (pugi::xml_node key = frames.child("key"); key; key = key.next_sibling("key")) {
        std::string name = key.child_value();
        pugi::xml_node dict = key.next_sibling();
        std::optional<Frame> frame;
        if (std::strcmp(dict.name(), "dict") == 0) frame = readFrame(dict);
        // Empty and negative sizes are refused too: "{{0,0},{0,32}}" parses, but its width of 0
        // gets the frame skipped.
        if (!frame || frame->rect.size.width <= 0 || frame->rect.size.height <= 0) {
            result.skipped.push_back("frame \"" + name + "\" has no readable rectangle");
            continue;
        }
        frame->name = name;
        result.frames.push_back(*frame);
    }
    // Metadata is optional: without it the frames are still returned, and no error is set.
    pugi::xml_node metadata = valueFor(root, "metadata");
    if (std::strcmp(metadata.name(), "dict") == 0) {
        result.textureFileName = valueFor(metadata, "textureFileName").child_value();
    }
    return result;
}

}  // namespace stage
