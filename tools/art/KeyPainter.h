#pragma once
// Paints the piano key pictures of one keyboard size: white keys in their four
// outlines and the black key, each released and pressed.
#include <string>
#include <vector>

#include "tools/art/Canvas.h"
#include "tools/art/PictureSet.h"

class KeyPainter {
public:
    struct Size {
        std::string prefix;  // "nor_key_", ...
        int whiteHeight;     // white key picture height
        int blackBase;       // height above the keys' front edge where black keys begin
    };

    static constexpr int whiteWidth = 134;  // the keyboard's pitch
    static constexpr int blackWidth = 82;
    static constexpr int cutWidth = blackWidth / 2;

    // The three keyboards: single screen, double screen, duel screen.
    static std::vector<Size> keyboardSizes() {
        return {{"nor_key_", 548, 190}, {"dou_key_", 238, 105}, {"pk_key_", 260, 114}};
    }

    explicit KeyPainter(Size extent) : size(std::move(extent)) {}

    // Adds w_1 … w_4, w_on_1 … w_on_4, b and b_on to `set` under `group`.
    void paintAll(PictureSet& set, const std::string& group) const;

    Canvas white(bool cutLeft, bool cutRight, bool pressed) const;
    Canvas black(bool pressed) const;

private:
    int notchDepth() const { return size.whiteHeight - size.blackBase; }
    int blackHeight() const { return notchDepth(); }
    float lipHeight() const { return 6 + size.whiteHeight * 0.022f; }

    Shape whiteBody(bool cutLeft, bool cutRight) const;
    void paintWhiteSurface(Canvas& c, const Shape& body, bool pressed) const;
    void paintNotchShadows(Canvas& c, const Shape& body, bool cutLeft, bool cutRight, bool pressed) const;
    void paintWhiteLip(Canvas& c, const Shape& body, bool pressed) const;

    Size size;
};
