#pragma once
// Places pictures on one sheet: rows of cells filled tallest first, each cell the
// picture plus a border on every side. Tries a few sheet widths and keeps the one
// of least area within maxSide, so the result depends only on the pictures' sizes and names.
#include <vector>

#include "tools/sheet/Picture.h"

class SheetLayout {
public:
    struct Place {
        int x = 0, y = 0;  // the picture's top left in the sheet, inside its border
    };

    // The largest texture side every GPU the app runs on accepts.
    static constexpr int maxSide = 2048;

    // `pictures` in any order; places come back in the same order. No places when
    // the pictures do not fit a maxSide square.
    static SheetLayout arrange(const std::vector<Picture>& pictures, int border);

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    const std::vector<Place>& getPlaces() const { return places; }

private:
    static SheetLayout arrangeAtWidth(const std::vector<Picture>& pictures, const std::vector<size_t>& order,
                                      int border, int width);

    int width = 0;
    int height = 0;
    std::vector<Place> places;
};
