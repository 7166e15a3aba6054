#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace tw {

// A frame's canvas read back from a renderer: RGB, three bytes a pixel, rows from the top,
// no padding between them.
struct FramePixels {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

// Encodes RGB rows (`pitch` bytes apart) as a PNG into `png`, quickly: zlib's fastest level
// and no row filter, which on the game's pictures (flat colours, soft shading) is both
// faster and smaller than the "sub" filter. False when libpng fails. Safe on any thread.
bool encodePng(const unsigned char* rgb, int width, int height, size_t pitch, std::string& png);
inline bool encodePng(const FramePixels& f, std::string& png) {
    return encodePng(f.rgb.data(), f.width, f.height, static_cast<size_t>(f.width) * 3, png);
}

} // namespace tw
