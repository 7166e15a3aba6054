#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "engine/base/Worker.h"

// Where the dress-up photos are kept for the parents: besides the photo in the writable
// directory (replaced by each new one), every photo is copied under its own number into
// a "Tail Waggers" folder of the user's pictures folder. Copies are a courtesy: a failure
// is logged and never reaches the child.
namespace photos {

inline constexpr const char* kAlbumName = "Tail Waggers";
inline constexpr const char* kCopyPrefix = "Dress-up photo ";
// Copies one run of the game keeps at most (a tap every frame kept 301 in a session).
inline constexpr int kMaxCopiesPerSession = 100;
// Numbers run up to this; a copy is never given a number past it, nor a taken one.
inline constexpr long long kMaxCopyNumber = 999999999999999999LL;
// A photo is a few hundred kilobytes.
inline constexpr size_t kMaxPhotoBytes = 64 * 1024 * 1024;

// What the album of one context keeps (GameServices::getAlbum); the functions below work
// on the current context's.
struct Album {
    explicit Album(tw::MainQueue& answers) : worker(answers) {}
    // Unset: look the desktop's folder up when it is first needed.
    std::optional<std::string> pictures = std::string();
    // Copies kept by this run of the game; older sessions' copies are the parents' business.
    int keptThisSession = 0;
    // Copies are written here, one after another, off the frame.
    tw::Worker worker;
};

// Copies go to <picturesFolder>/Tail Waggers/. An empty folder keeps no copies.
void setPicturesFolder(const std::string& picturesFolder);
// The desktop's own pictures folder (see tw::userPicturesFolder), looked up at the first photo.
void usePlatformPicturesFolder();
// The album folder copies go to, or empty when none are kept.
std::string albumFolder();

// Copies `photo` into the album as "Dress-up photo N.png", N one more than the highest
// there (or the first free number after it: nothing there is ever written over), written
// whole like the settings. At most kMaxCopiesPerSession a session. Returns the copy's
// path, or empty (nothing kept, or a failure, logged).
std::string keepCopy(const std::string& photo);
// The same without holding up the frame: the copy is read and written on a worker of the
// album's own (engine/base/Worker.h) and `done` runs on the main thread with what keepCopy
// would have returned, in a later frame (the next, in a scripted session); at once, with
// nothing, when no copies are kept.
void keepCopyInBackground(const std::string& photo, std::function<void(const std::string& copy)> done);

} // namespace photos
