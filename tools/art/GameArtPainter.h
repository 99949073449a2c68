#pragma once
// The play screens' pictures: the bars the buttons and scroll bars sit on, the
// menu and arrow buttons, the gift badge, and the scroll bar's track and thumb.
#include "tools/art/PictureSet.h"

class GameArtPainter {
public:
    static constexpr int trackWidth = 640;
    static constexpr int trackHeight = 44;

    static void paintAll(PictureSet& set);

    // `feltTop` / `feltBottom`: which long edges meet the far end of a keyboard and
    // so carry the red felt strip; `railTop`: the edge that meets keys' fronts.
    static Canvas bar(int height, bool feltTop, bool feltBottom, bool railTop);
    static Canvas track();
    static Canvas thumb();

private:
    static void paintMenuButtons(PictureSet& set);
    static void paintArrows(PictureSet& set);
    static Canvas badge();
};
