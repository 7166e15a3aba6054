#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace tw {
class Node;
class Sprite;
class Touch;
} // namespace tw

// What the two promotion screens do with a promoted app's downloaded picture and link.

// Shows the downloaded picture at `path` on `sprite`, stretched to the box the scene file
// gave the sprite, so an odd-sized picture cannot cover the screen. A missing file, or one
// that is not a picture, leaves the scene file's own picture in place. True when shown.
bool showDownloadedPicture(tw::Sprite* sprite, const std::string& path);

// Every link of a promoted app leaves the game through here (the tiles and the banner).
void openPromotedLink(const std::string& url);

// The promotion screens' touch listener on `owner`: `began` gets every touch start, and
// `lastTouch` keeps the latest location (in world space) of a move or an end.
void listenForPromotionTouches(tw::Node* owner, tw::Vec2& lastTouch,
                               std::function<void(const std::vector<tw::Touch*>&)> began);

// Largest picture side accepted from the promotion server, in pixels.
inline constexpr int kMaxPromotedPictureSide = 2048;
