/*
 * Stateless drawing functions that add one symbol each to an existing canvas, without clearing
 * what is already there. Position and size are in canvas units, and the paint covers the whole
 * symbol unless a function takes a second one or none.
 */
#pragma once
// Simple line-art symbols for buttons, each drawn centred on (cx, cy) within a
// square of side `s`.
#include "tools/art/Canvas.h"

class IconPainter {
public:
    static void back(Canvas& c, float cx, float cy, float s, const Paint& p);
    // `hole` is painted over the hub, so pass the colour of the surface behind the gear.
    static void gear(Canvas& c, float cx, float cy, float s, const Paint& p, const Paint& hole);
    // Takes no paint because its cream rim and red centre are fixed.
    static void record(Canvas& c, float cx, float cy, float s);
    static void home(Canvas& c, float cx, float cy, float s, const Paint& p);
    static void list(Canvas& c, float cx, float cy, float s, const Paint& p);
    // `ribbon` is used for the band and the bow and needs to contrast with `box`.
    static void gift(Canvas& c, float cx, float cy, float s, const Paint& box, const Paint& ribbon);
    // Chevrons point left for direction −1 and right for +1; `count` is 1 or 2.
    static void chevrons(Canvas& c, float cx, float cy, float s, int direction, int count, const Paint& p);
    static void plus(Canvas& c, float cx, float cy, float s, const Paint& p);
    static void minus(Canvas& c, float cx, float cy, float s, const Paint& p);
    static void tick(Canvas& c, float cx, float cy, float s, const Paint& p);
    static void play(Canvas& c, float cx, float cy, float s, const Paint& p);
    static void pencil(Canvas& c, float cx, float cy, float s, const Paint& p);
    static void share(Canvas& c, float cx, float cy, float s, const Paint& p);
    static void trash(Canvas& c, float cx, float cy, float s, const Paint& p);
    // Sits slightly below (cy) at its geometric centre so that its tips look balanced.
    static void star(Canvas& c, float cx, float cy, float s, const Paint& p);
    static void keys(Canvas& c, float cx, float cy, float s, const Paint& p);
    static void noteName(Canvas& c, float cx, float cy, float s, const Paint& p);
    static void pedal(Canvas& c, float cx, float cy, float s, const Paint& p);
    static void hairpin(Canvas& c, float cx, float cy, float s, const Paint& p);
};
