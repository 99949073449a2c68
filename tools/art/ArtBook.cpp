/*
 * Runs the painters one after another into the same set. The piano keys are painted once for each
 * keyboard size under one group, and the borrowed fonts are handed to the painters that take them.
 */
#include "tools/art/ArtBook.h"

#include "tools/art/AppIconPainter.h"
#include "tools/art/DialogArtPainter.h"
#include "tools/art/GameArtPainter.h"
#include "tools/art/KeyPainter.h"
#include "tools/art/PanelArtPainter.h"
#include "tools/art/SceneArtPainter.h"

void ArtBook::paintAll(PictureSet& set) const {
    for (const KeyPainter::Size& size : KeyPainter::keyboardSizes()) {
        KeyPainter(size).paintAll(set, "pianoKey");
    }
    GameArtPainter::paintAll(set);
    PanelArtPainter(bold).paintAll(set);
    SceneArtPainter(regular, bold).paintAll(set);
    DialogArtPainter(bold).paintAll(set);
    AppIconPainter::paintAll(set);
}
