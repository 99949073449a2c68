#pragma once
// One overview picture of everything painted: mock-ups of the screens, keyboards
// put together the way the app lays them out (at zoom 1 and at 52 keys), then every
// picture with its name, on a checker board so transparency shows.
#include <string>
#include <vector>

#include "tools/art/Canvas.h"
#include "tools/art/LayoutPreview.h"
#include "tools/art/PictureSet.h"
#include "tools/art/TextPainter.h"

class ContactSheet {
public:
    ContactSheet(const PictureSet& pictureSet, const TextPainter& painter, std::vector<LayoutPreview::Screen> shots)
        : set(pictureSet), text(painter), screens(std::move(shots)) {}

    Canvas paint() const;

private:
    static void checker(Canvas& c, int x0, int y0, int x1, int y1);

    const PictureSet& set;
    const TextPainter& text;
    std::vector<LayoutPreview::Screen> screens;
};
