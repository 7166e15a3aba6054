#pragma once
#include <string>

namespace tw {

// Whether a picture file that came from outside can be shown whole: a PNG is decoded to
// its last row (every chunk's checksum checked, the image data complete, up to its end
// chunk); a JPEG is walked segment by segment through its compressed data to its end
// marker. Neither side may be larger than `maxSide`. False, with the reason in `why`,
// for anything else: a cut-off download, a damaged file, another format. Runs on any
// thread; needs no backend.
bool pictureIsWhole(const std::string& path, int maxSide, std::string& why);

} // namespace tw
