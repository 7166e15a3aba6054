#pragma once
#include <string>

// Where the dress-up photos are kept for the parents: besides the photo in the writable
// directory (replaced by each new one), every photo is copied under its own number into
// a "Tail Waggers" folder of the user's pictures folder. Copies are a courtesy: a failure
// is logged and never reaches the child.
namespace photos {

inline constexpr const char* kAlbumName = "Tail Waggers";
inline constexpr const char* kCopyPrefix = "Dress-up photo ";

// Copies go to <picturesFolder>/Tail Waggers/. An empty folder keeps no copies.
void setPicturesFolder(const std::string& picturesFolder);
// The desktop's own pictures folder (see tw::userPicturesFolder), looked up at the first photo.
void usePlatformPicturesFolder();
// The album folder copies go to, or empty when none are kept.
std::string albumFolder();

// Copies `photo` into the album as "Dress-up photo N.png", N one more than the highest
// there. Returns the copy's path, or empty (nothing kept, or a failure, logged).
std::string keepCopy(const std::string& photo);

} // namespace photos
