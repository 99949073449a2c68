// Paints every picture of the app into a folder: one subfolder per sprite sheet
// (packed later), the full-screen JPEGs, and the message box's files in "ask".
//   ArtPainter <output folder> [--contact-sheet <png> <layout sources folder>]
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/art/ArtBook.h"
#include "tools/art/ContactSheet.h"
#include "tools/art/FontLocator.h"
#include "tools/art/LayoutPreview.h"
#include "tools/art/TextPainter.h"

namespace {

// Two failures are told apart: a face that cannot be located is reported here with install advice,
// while one that is located but cannot be read is reported by TextPainter::load.
bool loadFace(TextPainter& face, const std::string& style) {
    const std::string path = FontLocator::find(style);
    if (path.empty()) {
        std::fprintf(stderr,
                     "ArtPainter: Liberation Sans %s not found (fc-match knows none and "
                     "/usr/share/fonts/truetype/liberation/ has none); install fonts-liberation\n",
                     style.c_str());
        return false;
    }
    return face.load(path);
}

// Stops at the first picture that fails, so the files written before it stay in the output folder.
bool writeAll(const PictureSet& set, const std::filesystem::path& out) {
    for (const PictureSet::Picture& p : set.getPictures()) {
        // A picture with an empty group lands directly in the output folder; one in the group
        // "ask" goes to its "ask" subfolder.
        const std::filesystem::path folder = p.group.empty() ? out : out / p.group;
        std::error_code error;
        // The error_code form reports failure without throwing, and a folder that already exists
        // is not an error, so pictures of one group can share it.
        std::filesystem::create_directories(folder, error);
        if (error) {
            std::fprintf(stderr, "ArtPainter: cannot make %s: %s\n", folder.c_str(), error.message().c_str());
            return false;
        }
        if (!p.canvas.save((folder / p.name).string())) {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // argc counts the program name: 2 is the folder alone, 5 adds the flag and its two paths.
    // Wrong usage exits with 2, later failures with 1.
    if (argc != 2 && !(argc == 5 && std::string(argv[2]) == "--contact-sheet")) {
        std::fprintf(stderr, "usage: ArtPainter <output folder> [--contact-sheet <png> <layout sources folder>]\n");
        return 2;
    }
    TextPainter regular, bold;
    if (!loadFace(regular, "Regular") || !loadFace(bold, "Bold")) {
        return 1;
    }
    PictureSet set;
    ArtBook(regular, bold).paintAll(set);
    if (!writeAll(set, argv[1])) {
        return 1;
    }
    if (argc == 2) {
        return 0;
    }
    // The pictures are already on disk by now, so a failed preview or contact sheet gives exit
    // code 1 but leaves them in place.
    std::vector<LayoutPreview::Screen> screens = LayoutPreview(set, regular, argv[4]).paintScreens();
    if (screens.empty()) {
        return 1;
    }
    return ContactSheet(set, regular, std::move(screens)).paint().save(argv[3]) ? 0 : 1;
}
