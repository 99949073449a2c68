#pragma once
// The start menu's layout buttons and the two full-screen pictures behind the
// loading scene and the start menu.
#include "tools/art/PictureSet.h"
#include "tools/art/TextPainter.h"

class SceneArtPainter {
public:
    static constexpr int previewWidth = 300, previewHeight = 210;
    static constexpr int captionWidth = 240, captionHeight = 64;

    SceneArtPainter(const TextPainter& regularFace, const TextPainter& boldFace)
        : regular(regularFace), bold(boldFace) {}

    // Needs the key pictures already in `set`: the backdrops show a keyboard.
    void paintAll(PictureSet& set) const;

private:
    enum class Layout { duel, single, twin };

    static Canvas preview(Layout layout, bool pressed);
    static void miniKeyboard(Canvas& c, float x0, float y0, float x1, float y1, bool mirrored);
    Canvas backdrop(const PictureSet& set) const;
    Canvas startBackground(const PictureSet& set) const;
    Canvas loadingPicture(const PictureSet& set) const;

    const TextPainter& regular;
    const TextPainter& bold;
};
