#pragma once
// The message box's card and its OK and Cancel buttons, words painted in: the
// box puts no label on them.
#include "tools/art/PictureSet.h"
#include "tools/art/TextPainter.h"

class DialogArtPainter {
public:
    static constexpr int cardWidth = 640, cardHeight = 360;

    explicit DialogArtPainter(const TextPainter& boldFace) : bold(boldFace) {}

    void paintAll(PictureSet& set) const;

private:
    static Canvas card();

    const TextPainter& bold;
};
