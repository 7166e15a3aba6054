/*
 * Turns rows of RGB bytes into a PNG held in a string. encodePng checks the input, builds the row
 * pointers and owns the libpng structures; encodeRows makes the libpng calls that write the
 * picture, and appendToString receives the bytes as they come.
 */
#include "engine/render/FramePixels.h"

#include <png.h>
#include <zlib.h>

namespace tw {

namespace {
void appendToString(png_structp png, png_bytep data, png_size_t n) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), n);
}
void noFlush(png_structp) {}

// libpng reports errors by longjmp: nothing here may live across it but what it is given.
bool encodeRows(png_structp png, png_infop info, int width, int height, png_bytep* rows) {
    // setjmp returns 0 at first and non-zero when a libpng error jumps back here, so the writing
    // calls must run while this function is still active.
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, Z_BEST_SPEED);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}
} // namespace

bool encodePng(const unsigned char* rgb, int width, int height, size_t pitch, std::string& png) {
    png.clear();
    if (!rgb || width <= 0 || height <= 0) return false;
    png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = p ? png_create_info_struct(p) : nullptr;
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) rows[static_cast<size_t>(y)] = const_cast<png_bytep>(rgb + static_cast<size_t>(y) * pitch);
    bool ok = false;
    if (info) {
        png_set_write_fn(p, &png, appendToString, noFlush);
        ok = encodeRows(p, info, width, height, rows.data());
    }
    png_destroy_write_struct(&p, &info);
    // A failure midway may have left some bytes in the string, so they are dropped.
    if (!ok) png.clear();
    return ok;
}

} // namespace tw
