#pragma once
// The program's icon for the desktop: a lacquered tile holding four piano keys under a
// gold glide, painted afresh at each size so the small ones stay sharp.
#include <vector>

#include "tools/art/Canvas.h"
#include "tools/art/PictureSet.h"

class AppIconPainter {
public:
    // The sides of the hicolor theme's usual app icon folders.
    static const std::vector<int>& sides();
    static Canvas paint(int side);
    // Every size into the group "icons", as glissando-<side>.png.
    static void paintAll(PictureSet& set);
};
