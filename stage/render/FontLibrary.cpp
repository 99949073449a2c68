/*
 * Turns a family name, a font file name or a single code point into a face, and a face with a
 * pixel size into an open font. Each of the three lookups asks its own map first and stores its
 * answer there, failures included, so a font that was not found is not searched for again. A
 * caller takes a face from findFace or findFaceFor, checks that its file is not empty and passes
 * it to getFont. The fonts handed out stay the library's and are closed with it.
 */
#include "stage/render/FontLibrary.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include "stage/platform/CurrentService.h"
#include "stage/platform/FileLocator.h"
#include "stage/platform/Log.h"

namespace stage {

FontLibrary& FontLibrary::getInstance() { return CurrentService<FontLibrary>::get(); }

namespace {

// The case must match one of the listed endings, and the name must be longer than the ending:
// ".ttf" alone counts as a family name.
bool isFontFileName(const std::string& name) {
    for (const char* extension : {".ttf", ".otf", ".ttc", ".TTF", ".OTF", ".TTC"}) {
        std::string suffix = extension;
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            return true;
        }
    }
    return false;
}

// The path belongs to the pattern, so it is copied into the face before the caller destroys that
// pattern. The index stays 0 when the pattern has none.
FontLibrary::Face faceOf(FcPattern* font) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return {};
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    return {reinterpret_cast<const char*>(file), index};
}

}  // namespace

FontLibrary::FontLibrary() {
    if (!FcInit()) logWarning("FontLibrary: fontconfig did not start");
    if (TTF_Init() != 0) logWarning("FontLibrary: SDL_ttf did not start: %s", TTF_GetError());
}

// SDL_ttf counts its users, so one library going leaves another's fonts working.
FontLibrary::~FontLibrary() {
    // A font that failed to open is stored as null, hence the check. Fonts must be closed before
    // TTF_Quit shuts the library down.
    for (const auto& [key, font] : fonts)
        if (font) TTF_CloseFont(font);
    TTF_Quit();
}

FontLibrary::Face FontLibrary::findFace(const std::string& family) {
    auto known = families.find(family);
    if (known != families.end()) return known->second;

    Face face;
    if (isFontFileName(family)) {
        face.file = FileLocator::getInstance().fullPathFor(family);
    } else {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
        // fontconfig expects both substitutions before a match; without them the configured
        // aliases and defaults would not take part.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
            face = faceOf(match);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    if (face.file.empty()) logWarning("FontLibrary: no font for \"%s\"", family.c_str());
    families[family] = face;
    return face;
}

FontLibrary::Face FontLibrary::findFaceFor(char32_t codePoint) {
    auto known = fallbacks.find(codePoint);
    if (known != fallbacks.end()) return known->second;

    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, codePoint);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    Face face;
    // The sorted list puts coverage first, but only a font whose charset holds the
    // code point is an answer.
    if (FcFontSet* sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result)) {
        // Stops at the first font that has the code point and names a file. The face is copied out
        // before the set that owns the pattern is destroyed.
        for (int i = 0; i < sorted->nfont && face.file.empty(); ++i) {
            FcCharSet* charset = nullptr;
            if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &charset) == FcResultMatch &&
                FcCharSetHasChar(charset, codePoint)) {
                face = faceOf(sorted->fonts[i]);
            }
        }
        FcFontSetDestroy(sorted);
    }
    FcPatternDestroy(pattern);
    FcCharSetDestroy(wanted);
    fallbacks[codePoint] = face;
    return face;
}

TTF_Font* FontLibrary::getFont(const Face& face, int pixelSize) {
    // One face at 12 and at 24 pixels makes two entries, each with its own open font.
    auto key = std::make_pair(face, pixelSize);
    auto known = fonts.find(key);
    if (known != fonts.end()) return known->second;
    TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), pixelSize, face.index);
    if (!font) logWarning("FontLibrary: cannot open font \"%s\": %s", face.file.c_str(), TTF_GetError());
    fonts[key] = font;
    return font;
}

}  // namespace stage
