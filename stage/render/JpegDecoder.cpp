/*
 * Recognises a JPEG by its first three bytes and decodes it row by row into a new surface, which
 * the caller must free. A fatal libjpeg error jumps back into decodeOpened, which frees what was
 * made and returns null. The file is held by decode, outside that jump, so it is closed either
 * way.
 */
#include "stage/render/JpegDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <memory>

#include <SDL.h>
#include <jpeglib.h>

namespace stage {

namespace {

struct Closer {
    void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, Closer>;

// libjpeg reports a fatal error by calling error_exit, which must not return.
struct ErrorEscape {
    // Must stay the first member: escape casts libjpeg's pointer to it back to the whole struct.
    jpeg_error_mgr manager;
    std::jmp_buf escape;
};

[[noreturn]] void escape(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorEscape*>(info->err)->escape, 1); }

void stayQuiet(j_common_ptr) {}

// Holds nothing with a destructor between setjmp and longjmp.
SDL_Surface* decodeOpened(FILE* file) {
    jpeg_decompress_struct info{};
    ErrorEscape errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = escape;
    errors.manager.output_message = stayQuiet;
    // Volatile because it is set after setjmp and read after longjmp; otherwise its value there
    // would be indeterminate.
    SDL_Surface* volatile surface = nullptr;
    if (setjmp(errors.escape) != 0) {
        jpeg_destroy_decompress(&info);
        SDL_FreeSurface(surface);
        return nullptr;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    // Set after the header is read, which fills in the defaults, and before decompression starts,
    // which fixes the output format.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(info.output_width),
                                             static_cast<int>(info.output_height), 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) std::longjmp(errors.escape, 1);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row =
            static_cast<JSAMPROW>(surface->pixels) + info.output_scanline * static_cast<JDIMENSION>(surface->pitch);
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return surface;
}

}  // namespace

bool JpegDecoder::isJpeg(const std::string& path) {
    File file(std::fopen(path.c_str(), "rb"));
    // A file shorter than three bytes fails the read count and is no JPEG.
    unsigned char start[3] = {};
    return file && std::fread(start, 1, 3, file.get()) == 3 && start[0] == 0xFF && start[1] == 0xD8 && start[2] == 0xFF;
}

SDL_Surface* JpegDecoder::decode(const std::string& path) {
    File file(std::fopen(path.c_str(), "rb"));
    return file ? decodeOpened(file.get()) : nullptr;
}

}  // namespace stage
