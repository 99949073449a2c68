/*
 * Turns a finished layout into two files, a PNG and the property list that tells where each
 * picture lies in it. `write` has `compose` build the pixels in memory, saves them, and then saves
 * the text from `frameList`. The pictures, the layout and the border must belong together: places
 * are looked up by picture index, and the border must be the one the layout was arranged with.
 */
#include "tools/sheet/SheetWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>

#include "stb_image_write.h"

namespace {

// Where pixel (x, y) of a picture `width` pixels wide starts in its RGBA bytes.
size_t rgbaOffset(int x, int y, int width) {
    // Widened before multiplying, so the product is not limited to the range of int. With a width
    // of 10, pixel (3, 2) is number 23 and starts at byte 92.
    return (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
}

}  // namespace

std::vector<unsigned char> SheetWriter::compose(const std::vector<Picture>& pictures, const SheetLayout& layout,
                                                int border) {
    const int sheetWidth = layout.getWidth();
    // The offset of the row just below the sheet is the size of the whole sheet in bytes. Zeros
    // leave the space between cells fully transparent.
    std::vector<unsigned char> sheet(rgbaOffset(0, layout.getHeight(), sheetWidth), 0);
    for (size_t i = 0; i < pictures.size(); ++i) {
        const Picture& p = pictures[i];
        const SheetLayout::Place at = layout.getPlaces()[i];
        // Every pixel of the cell takes the nearest pixel of the picture: inside that is
        // the picture itself, in the border it repeats the edge.
        for (int y = -border; y < p.height + border; ++y) {
            // With a height of 10 and a border of 2, y runs from -2 to 11: -2 and -1 read row 0,
            // 10 and 11 read row 9. A picture needs at least one pixel each way, or the clamp has
            // no valid range.
            const int sy = std::clamp(y, 0, p.height - 1);
            for (int x = -border; x < p.width + border; ++x) {
                const int sx = std::clamp(x, 0, p.width - 1);
                // `at` already lies inside the border, so the negative x and y land in the cell's
                // own margin.
                std::memcpy(&sheet[rgbaOffset(at.x + x, at.y + y, sheetWidth)], &p.rgba[rgbaOffset(sx, sy, p.width)],
                            4);
            }
        }
    }
    return sheet;
}

std::string SheetWriter::frameList(const std::vector<Picture>& pictures, const SheetLayout& layout,
                                   const std::string& textureFileName) {
    std::vector<size_t> byName(pictures.size());
    std::iota(byName.begin(), byName.end(), 0);
    // Sorting indices by name makes the list independent of the order of `pictures`, while each
    // index still finds its place.
    std::sort(byName.begin(), byName.end(), [&](size_t a, size_t b) { return pictures[a].name < pictures[b].name; });
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
        << "    <key>frames</key>\n    <dict>\n";
    for (size_t i : byName) {
        const Picture& p = pictures[i];
        const SheetLayout::Place at = layout.getPlaces()[i];
        out << "        <key>" << p.name << "</key>\n        <dict>\n"
            << "            <key>frame</key>\n            <string>{{" << at.x << ',' << at.y << "},{" << p.width << ','
            << p.height << "}}</string>\n"
            << "            <key>offset</key>\n            <string>{0,0}</string>\n"
            << "            <key>rotated</key>\n            <false/>\n"
            << "            <key>sourceSize</key>\n            <string>{" << p.width << ',' << p.height
            << "}</string>\n"
            << "        </dict>\n";
    }
    out << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
        << "        <key>format</key>\n        <integer>2</integer>\n"
        << "        <key>size</key>\n        <string>{" << layout.getWidth() << ',' << layout.getHeight()
        << "}</string>\n"
        << "        <key>textureFileName</key>\n        <string>" << textureFileName << "</string>\n"
        << "    </dict>\n</dict>\n</plist>\n";
    return out.str();
}

bool SheetWriter::write(const std::vector<Picture>& pictures, const SheetLayout& layout, int border,
                        const std::string& basePath) {
    const std::string pngPath = basePath + ".png", plistPath = basePath + ".plist";
    const std::vector<unsigned char> sheet = compose(pictures, layout, border);
    // The last argument is the length of a row in bytes; rows follow each other without padding.
    if (!stbi_write_png(pngPath.c_str(), layout.getWidth(), layout.getHeight(), 4, sheet.data(),
                        layout.getWidth() * 4)) {
        std::fprintf(stderr, "SheetPacker: cannot write %s\n", pngPath.c_str());
        return false;
    }
    std::ofstream plist(plistPath, std::ios::binary);
    // Only the file name is recorded, so a base path of out/sheet gives sheet.png.
    plist << frameList(pictures, layout, std::filesystem::path(pngPath).filename().string());
    // A stream that could not be opened stays failed, so this one check covers opening as well as
    // writing. The PNG is already on disk by then and stays there.
    if (!plist.flush()) {
        std::fprintf(stderr, "SheetPacker: cannot write %s\n", plistPath.c_str());
        return false;
    }
    return true;
}
