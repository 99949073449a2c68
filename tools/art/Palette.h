/*
 * Hands out fixed opaque colours by value, so a painter can derive a translucent shade with
 * withAlpha and leave the shared one as it is.
 */
#pragma once
// The colours every picture shares, so the screens read as one instrument.
#include "tools/art/Rgba.h"

struct Palette {
    static Rgba gap() { return Rgba::hex(0x17120e); }
    static Rgba lacquer() { return Rgba::hex(0x1c191c); }
    static Rgba lacquerDeep() { return Rgba::hex(0x0d0b0d); }
    // The hex digits split into 216, 168 and 78, which Rgba::hex divides by 255.
    static Rgba gold() { return Rgba::hex(0xd8a84e); }
    static Rgba goldLight() { return Rgba::hex(0xf3d48c); }
    static Rgba goldDeep() { return Rgba::hex(0x8a6424); }
    static Rgba ivory() { return Rgba::hex(0xf6f0e1); }
    static Rgba felt() { return Rgba::hex(0x7d1622); }
    static Rgba red() { return Rgba::hex(0xe2463c); }
    static Rgba card() { return Rgba::hex(0x242026); }
    static Rgba cardEdge() { return Rgba::hex(0x4a4148); }
    static Rgba row() { return Rgba::hex(0x302a31); }
    static Rgba textSoft() { return Rgba::hex(0xcdc3b4); }
};
