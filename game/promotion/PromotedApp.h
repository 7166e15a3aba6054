#pragma once
#include <string>

namespace tw {
class Sprite;
} // namespace tw

// What the two promotion screens do with a promoted app's downloaded picture and link.

// Shows the downloaded picture at `path` on `sprite`, stretched to the box the scene file
// gave the sprite, so an odd-sized picture cannot cover the screen. A missing file, or one
// that is not a picture, leaves the scene file's own picture in place. True when shown.
bool showDownloadedPicture(tw::Sprite* sprite, const std::string& path);

// Every link of a promoted app leaves the game through here (the tiles and the banner).
void openPromotedLink(const std::string& url);

// Largest picture side accepted from the promotion server, in pixels.
inline constexpr int kMaxPromotedPictureSide = 2048;
