#pragma once
// JPEG files decoded by libjpeg straight into RGBA rows. SDL_image hands a JPEG over as
// RGB, and the RGBA copy made from it held the picture twice, in two formats, while it
// converted: a full-screen background briefly cost 6.5 MB instead of 3.7.
#include <string>

struct SDL_Surface;

namespace stage {

class JpegDecoder {
public:
    // Whether the file starts as a JPEG does.
    static bool isJpeg(const std::string& path);
    // An RGBA32 surface, opaque; null (nothing logged) when libjpeg cannot read the file
    // into RGBA, e.g. a CMYK picture or a damaged one, which SDL_image may still read.
    static SDL_Surface* decode(const std::string& path);
};

}  // namespace stage
