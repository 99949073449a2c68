#pragma once
// The panels' pictures: the settings, program settings and recordings cards, the
// settings card's pointer, the row backgrounds, the tick, the zoom and rating buttons and the row buttons.
#include "tools/art/PictureSet.h"
#include "tools/art/TextPainter.h"

class PanelArtPainter {
public:
    // Card sizes without their shadow margin, which the layouts place by.
    static constexpr int settingsCardWidth = 560, settingsCardHeight = 330;
    // Room for five rows of the settings card's kind.
    static constexpr int programCardHeight = 502;
    static constexpr int listCardWidth = 776, listCardHeight = 480;
    static constexpr int shadow = 14;

    explicit PanelArtPainter(const TextPainter& boldFace) : bold(boldFace) {}

    void paintAll(PictureSet& set) const;

private:
    Canvas card(int w, int h, const std::string& title) const;
    static Canvas pointer();
    static Canvas row(int w, int h, int icon);
    static Canvas tickBox(bool ticked);
    static Canvas roundButton(int size, int symbol, bool pressed);
    static void paintRowButtons(PictureSet& set);

    const TextPainter& bold;
};
