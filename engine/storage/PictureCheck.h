#pragma once
#include <string>

namespace tw {

// Whether a picture file that came from outside can be shown whole: a PNG is decoded to
// its last row (every chunk's checksum checked, the image data complete, up to its end
// chunk); a JPEG is walked segment by segment through its compressed data to its end
// marker. Neither side may be larger than `maxSide`. False, with the reason in `why`,
// for anything else: a cut-off download, a damaged file, another format. Runs on any
// thread; needs no backend.
//
// A file found whole is remembered by what identifies its contents on disk (device, inode,
// size, modification time), so the picture the downloader checked on its thread before
// moving it into place is not decoded again on the main thread when a screen shows it,
// however often the texture cache is cleared. A file replaced (another file moved into its
// place) or cut short no longer matches and is checked again.
bool pictureIsWhole(const std::string& path, int maxSide, std::string& why);

} // namespace tw
