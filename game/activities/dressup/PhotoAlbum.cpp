#include "game/activities/dressup/PhotoAlbum.h"

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <optional>

#include "engine/base/Log.h"
#include "engine/platform/UserDirs.h"
#include "engine/storage/BoundedRead.h"
#include "engine/storage/WholeFile.h"

namespace fs = std::filesystem;

namespace photos {

namespace {
// Unset: look the desktop's folder up when it is first needed.
std::optional<std::string> gPictures = std::string();

// Copies kept by this run of the game; older sessions' copies are the parents' business.
int gKeptThisSession = 0;

// The number of a copy's file name, or 0 for any other file.
long long copyNumber(const fs::path& file) {
    const std::string name = file.filename().string();
    const std::string prefix = kCopyPrefix, suffix = ".png";
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 18) return 0;
    return std::strtoll(digits.c_str(), nullptr, 10);
}
} // namespace

void setPicturesFolder(const std::string& picturesFolder) { gPictures = picturesFolder; }

void usePlatformPicturesFolder() { gPictures.reset(); }

std::string albumFolder() {
    if (!gPictures) gPictures = tw::userPicturesFolder();
    if (gPictures->empty()) return {};
    return (fs::path(*gPictures) / kAlbumName).string();
}

std::string keepCopy(const std::string& photo) {
    const std::string album = albumFolder();
    if (album.empty()) return {};
    if (gKeptThisSession >= kMaxCopiesPerSession) {
        if (gKeptThisSession++ == kMaxCopiesPerSession)
            tw::log("photo: %d copies kept this session; no more until the next", kMaxCopiesPerSession);
        return {};
    }
    // The photo as it was written: a regular file, read without blocking.
    const tw::BoundedRead png = tw::readBoundedFile(photo, kMaxPhotoBytes);
    if (!png.ok()) {
        tw::log("photo: cannot read %s: %s", photo.c_str(), png.why.c_str());
        return {};
    }
    std::error_code ec;
    fs::create_directories(album, ec);
    if (ec) {
        tw::log("photo: cannot make %s: %s", album.c_str(), ec.message().c_str());
        return {};
    }
    long long last = 0;
    for (fs::directory_iterator it(album, ec), end; !ec && it != end; it.increment(ec))
        last = std::max(last, copyNumber(it->path()));
    if (ec) {
        tw::log("photo: cannot read %s: %s", album.c_str(), ec.message().c_str());
        return {};
    }
    // The next number after the highest; a name another copy of the game took meanwhile
    // is never written over: the number after it is tried.
    for (int tries = 0; tries < 1000 && last < kMaxCopyNumber; ++tries) {
        const fs::path target = fs::path(album) / (kCopyPrefix + std::to_string(++last) + ".png");
        const tw::WholeFileResult w = tw::writeWholeFile(target.string(), png.data, /*replace=*/false);
        if (w.exists) continue;
        if (!w.ok) {
            tw::log("photo: cannot copy %s: %s", photo.c_str(), w.why.c_str());
            return {};
        }
        ++gKeptThisSession;
        tw::log("photo: kept a copy in %s", target.c_str());
        return target.string();
    }
    tw::log("photo: no free number for a copy in %s", album.c_str());
    return {};
}

void resetSessionCount() { gKeptThisSession = 0; }

} // namespace photos
