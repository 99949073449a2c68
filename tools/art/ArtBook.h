#pragma once
// The list of every picture the app loads, each painted by the painter that knows
// its kind, filed under its sheet or folder.
#include "tools/art/PictureSet.h"
#include "tools/art/TextPainter.h"

class ArtBook {
public:
    ArtBook(const TextPainter& regularFace, const TextPainter& boldFace) : regular(regularFace), bold(boldFace) {}

    void paintAll(PictureSet& set) const;

private:
    const TextPainter& regular;
    const TextPainter& bold;
};
