// Packs every PNG of a folder into one sprite sheet with its frame list.
//   SheetPacker <folder of PNGs> <output path without ending>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "stb_image.h"
#include "tools/sheet/Picture.h"
#include "tools/sheet/SheetLayout.h"
#include "tools/sheet/SheetWriter.h"

namespace {

// Bilinear sampling at a frame's edge reaches one texel past it at any zoom; two
// leave room for the renderer's rounding.
constexpr int border = 2;

// Asks for four channels whatever the file holds, so `rgba` has four bytes a pixel; `channels`
// receives the file's own count and is not used further.
bool readPicture(const std::filesystem::path& path, Picture& picture) {
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 4);
    if (!data) {
        std::fprintf(stderr, "SheetPacker: cannot read %s: %s\n", path.c_str(), stbi_failure_reason());
        return false;
    }
    picture.name = path.filename().string();
    // Copied into the picture's own vector, so the decoder's buffer can be freed right away.
    picture.rgba.assign(data, data + static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4);
    stbi_image_free(data);
    return true;
}

// Takes regular files directly in the folder whose ending is exactly .png in lower case. One
// unreadable picture fails the whole folder, as does a folder without any.
bool readFolder(const std::filesystem::path& folder, std::vector<Picture>& pictures) {
    std::error_code error;
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".png") {
            paths.push_back(entry.path());
        }
    }
    // When the folder cannot be opened, the iterator sets `error` and equals the end, so the loop
    // is skipped and the reason is reported here.
    if (error) {
        std::fprintf(stderr, "SheetPacker: cannot list %s: %s\n", folder.c_str(), error.message().c_str());
        return false;
    }
    if (paths.empty()) {
        std::fprintf(stderr, "SheetPacker: no PNG in %s\n", folder.c_str());
        return false;
    }
    // Directory order is unspecified; sorting makes the loading order the same on every run.
    std::sort(paths.begin(), paths.end());
    pictures.resize(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        if (!readPicture(paths[i], pictures[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: SheetPacker <folder of PNGs> <output path without ending>\n");
        return 2;
    }
    std::vector<Picture> pictures;
    if (!readFolder(argv[1], pictures)) {
        return 1;
    }
    const SheetLayout layout = SheetLayout::arrange(pictures, border);
    // readFolder has ensured at least one picture, so no places can only mean that nothing fitted.
    if (layout.getPlaces().empty()) {
        std::fprintf(stderr, "SheetPacker: the pictures of %s do not fit one sheet of %d × %d\n", argv[1],
                     SheetLayout::maxSide, SheetLayout::maxSide);
        return 1;
    }
    // Must pass the same border as `arrange` got, or the copied edges would not match the cells.
    return SheetWriter::write(pictures, layout, border, argv[2]) ? 0 : 1;
}
