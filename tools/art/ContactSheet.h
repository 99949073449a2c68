#pragma once
// One overview picture of everything painted: keyboards put together the way the
// app lays them out (at the widest and the narrowest zoom), then every picture with
// its name, on a checker board so transparency shows.
#include <string>

#include "tools/art/Canvas.h"
#include "tools/art/KeyPainter.h"
#include "tools/art/PictureSet.h"
#include "tools/art/TextPainter.h"

class ContactSheet {
public:
    ContactSheet(const PictureSet& set, const TextPainter& text) : set(set), text(text) {}

    Canvas paint() const;

private:
    // A keyboard of `prefix` pictures from white key `first`, squeezed horizontally by
    // `scale` as the app's zoom does, cut to `width`.
    Canvas keyboard(const KeyPainter::Size& size, int first, float scale, int width) const;
    static void checker(Canvas& c, int x0, int y0, int x1, int y1);

    const PictureSet& set;
    const TextPainter& text;
};
