#pragma once
// Pictures blended over what lies below by their alpha, as SDL's software renderer does
// on x86, where it blends with MMX: its C blender on arm64 rounds otherwise, so the same
// frame came out different on a phone's processor.
#include <cstdint>

namespace stage {

// `width` × `height` RGBA32 pixels of `source` over those of `target`, each row `pitch`
// bytes after the one before. Each channel becomes (s·a >> 8) + (d·(255 − a) >> 8), the
// alpha as though the source's channel were 255; a transparent pixel leaves its target
// as it was and an opaque one replaces it.
void blendOver(const uint8_t* source, int sourcePitch, uint8_t* target, int targetPitch, int width, int height);

}  // namespace stage
