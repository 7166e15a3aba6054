#include "game/activities/dressup/PhotoAlbum.h"

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <optional>

#include "engine/base/Log.h"
#include "game/services/GameServices.h"
#include "engine/base/Worker.h"
#include "engine/platform/UserDirs.h"
#include "engine/storage/BoundedRead.h"
#include "engine/storage/WholeFile.h"

namespace fs = std::filesystem;

namespace photos {

namespace {
Album& album() { return GameServices::getCurrent().getAlbum(); }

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

void setPicturesFolder(const std::string& picturesFolder) { album().pictures = picturesFolder; }

void usePlatformPicturesFolder() { album().pictures.reset(); }

std::string albumFolder() {
    std::optional<std::string>& pictures = album().pictures;
    if (!pictures) pictures = tw::userPicturesFolder();
    if (pictures->empty()) return {};
    return (fs::path(*pictures) / kAlbumName).string();
}

namespace {
// What writing one copy came to: the copy's path (empty when none was kept) and the line
// that says so. Touches nothing shared and logs nothing, so it may run on a worker.
struct Copied {
    std::string path;
    std::string line;
};

Copied writeCopy(const std::string& album, const std::string& photo) {
    // The photo as it was written: a regular file, read without blocking.
    const tw::BoundedRead png = tw::readBoundedFile(photo, kMaxPhotoBytes);
    if (!png.ok()) return {{}, "photo: cannot read " + photo + ": " + png.why};
    std::error_code ec;
    fs::create_directories(album, ec);
    if (ec) return {{}, "photo: cannot make " + album + ": " + ec.message()};
    long long last = 0;
    for (fs::directory_iterator it(album, ec), end; !ec && it != end; it.increment(ec))
        last = std::max(last, copyNumber(it->path()));
    if (ec) return {{}, "photo: cannot read " + album + ": " + ec.message()};
    // The next number after the highest; a name another copy of the game took meanwhile
    // is never written over: the number after it is tried.
    for (int tries = 0; tries < 1000 && last < kMaxCopyNumber; ++tries) {
        const fs::path target = fs::path(album) / (kCopyPrefix + std::to_string(++last) + ".png");
        const tw::WholeFileResult w = tw::writeWholeFile(target.string(), png.data, /*replace=*/false);
        if (w.exists) continue;
        if (!w.ok) return {{}, "photo: cannot copy " + photo + ": " + w.why};
        return {target.string(), "photo: kept a copy in " + target.string()};
    }
    return {{}, "photo: no free number for a copy in " + album};
}

// A place in this session's count, taken before the copy is written (main thread).
bool takePlace() {
    int& kept = album().keptThisSession;
    if (kept >= kMaxCopiesPerSession) {
        if (kept++ == kMaxCopiesPerSession)
            tw::log("photo: %d copies kept this session; no more until the next", kMaxCopiesPerSession);
        return false;
    }
    ++kept;
    return true;
}

// Says what came of a copy, and gives its place back when none was kept (main thread).
void settle(const Copied& c) {
    tw::log("%s", c.line.c_str());
    if (c.path.empty()) --album().keptThisSession;
}
} // namespace

std::string keepCopy(const std::string& photo) {
    const std::string folder = albumFolder();
    if (folder.empty() || !takePlace()) return {};
    const Copied c = writeCopy(folder, photo);
    settle(c);
    return c.path;
}

void keepCopyInBackground(const std::string& photo, std::function<void(const std::string& copy)> done) {
    const std::string folder = albumFolder();
    if (folder.empty() || !takePlace()) {
        if (done) done({});
        return;
    }
    album().worker.post([folder, photo, done = std::move(done)]() mutable -> tw::Worker::Answer {
        Copied c = writeCopy(folder, photo);
        return [c = std::move(c), done = std::move(done)] {
            settle(c);
            if (done) done(c.path);
        };
    });
}

} // namespace photos
