#include "game/activities/dressup/PhotoAlbum.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/base/Log.h"
#include "engine/platform/UserDirs.h"

namespace fs = std::filesystem;

namespace photos {

namespace {
// Unset: look the desktop's folder up when it is first needed.
std::optional<std::string> gPictures = std::string();

// The number of a copy's file name, or 0 for any other file.
long copyNumber(const fs::path& file) {
    const std::string name = file.filename().string();
    const std::string prefix = kCopyPrefix, suffix = ".png";
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) return 0;
    return std::strtol(digits.c_str(), nullptr, 10);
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
    std::error_code ec;
    fs::create_directories(album, ec);
    if (ec) {
        tw::log("photo: cannot make %s: %s", album.c_str(), ec.message().c_str());
        return {};
    }
    long last = 0;
    for (fs::directory_iterator it(album, ec), end; !ec && it != end; it.increment(ec))
        last = std::max(last, copyNumber(it->path()));
    if (ec) {
        tw::log("photo: cannot read %s: %s", album.c_str(), ec.message().c_str());
        return {};
    }
    // Written beside its final name and renamed: a parent never finds half a picture.
    const fs::path target = fs::path(album) / (kCopyPrefix + std::to_string(last + 1) + ".png");
    const fs::path part = target.string() + ".part";
    fs::copy_file(photo, part, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::rename(part, target, ec);
    if (ec) {
        tw::log("photo: cannot copy %s to %s: %s", photo.c_str(), target.c_str(), ec.message().c_str());
        fs::remove(part, ec);
        return {};
    }
    tw::log("photo: kept a copy in %s", target.c_str());
    return target.string();
}

} // namespace photos
