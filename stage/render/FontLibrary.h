#pragma once
// Finds and opens fonts for labels: a family name matched through fontconfig, or a
// font file resolved through the file locator; for a code point the font lacks, an
// installed font that has it. Opened fonts and fallback answers are kept for the
// life of the process. Main thread only.
#include <map>
#include <string>
#include <tuple>

struct _TTF_Font;

namespace stage {

class FontLibrary {
public:
    // A face inside a font file (collections hold several).
    struct Face {
        std::string file;
        int index = 0;
        bool operator<(const Face& other) const { return std::tie(file, index) < std::tie(other.file, other.index); }
        bool operator==(const Face&) const = default;
    };

    // The current stage's (see Stage).
    static FontLibrary& getInstance();
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The face serving `family`: a name ending in .ttf, .otf or .ttc is a file; anything
    // else a family name, for which fontconfig always has some answer. An empty file
    // (logged) when there is none.
    Face findFace(const std::string& family);
    // An installed face that has `codePoint`; an empty file when none has.
    Face findFaceFor(char32_t codePoint);
    // Opened once per face and pixel size; null (logged) when it cannot be opened.
    _TTF_Font* getFont(const Face& face, int pixelSize);

private:
    std::map<std::string, Face> families;
    std::map<char32_t, Face> fallbacks;
    std::map<std::pair<Face, int>, _TTF_Font*> fonts;  // owned
};

}  // namespace stage
