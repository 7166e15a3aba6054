/*
 * Decides whether a picture file is complete, and remembers the ones that passed. pictureIsWhole()
 * stamps the file, looks the stamp up in g_whole, and on a miss reads the file under a byte cap
 * and picks the PNG or JPEG check by its first bytes. Failures are not remembered, so a bad file
 * is checked again each time. The list is shared between threads under g_wholeMutex, which is not
 * held during the slow check.
 */
#include "engine/storage/PictureCheck.h"

#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

#include "engine/storage/BoundedRead.h"

namespace tw {

namespace {

// The downloader's own cap on a picture.
constexpr size_t kMaxPictureBytes = 8 * 1024 * 1024;

// One file's contents as the file system tells them apart, with the side it was checked for.
struct Stamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    long long modifiedNs = 0;
    // Part of the comparison: a file passed for 2048 pixels a side is checked again when asked
    // about 1024.
    int maxSide = 0;
    bool operator==(const Stamp&) const = default;
};

bool stampOf(const std::string& path, int maxSide, Stamp& out) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    out = {st.st_dev, st.st_ino, st.st_size,
           static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec, maxSide};
    return true;
}

// The promotion screens show a dozen pictures; a few more cover a feed being replaced.
constexpr size_t kRemembered = 64;
std::mutex g_wholeMutex;
std::vector<Stamp> g_whole;  // oldest first

bool knownWhole(const Stamp& s) {
    std::lock_guard<std::mutex> lock(g_wholeMutex);
    return std::find(g_whole.begin(), g_whole.end(), s) != g_whole.end();
}

void rememberWhole(const Stamp& s) {
    std::lock_guard<std::mutex> lock(g_wholeMutex);
    // Looked up again because two threads may both have missed the same file and checked it at
    // once.
    if (std::find(g_whole.begin(), g_whole.end(), s) != g_whole.end()) return;
    // The oldest entry makes room; losing one only costs another check.
    if (g_whole.size() >= kRemembered) g_whole.erase(g_whole.begin());
    g_whole.push_back(s);
}

bool pngWhole(const std::string& data, int maxSide, std::string& why) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) {
        why = image.message;
        return false;
    }
    // The header's size is tested before the pixel buffer is allocated, so a small file claiming
    // huge sides cannot demand the memory.
    if (image.width > static_cast<png_uint_32>(maxSide) || image.height > static_cast<png_uint_32>(maxSide)) {
        // The read is abandoned between begin and finish, so libpng's state has to be freed by
        // hand.
        png_image_free(&image);
        why = "larger than " + std::to_string(maxSide) + " pixels a side";
        return false;
    }
    // One byte a pixel is enough to have every row decoded.
    image.format = PNG_FORMAT_GRAY;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        why = image.message;
        return false;
    }
    return true;
}

uint32_t be16(const unsigned char* p) { return (uint32_t(p[0]) << 8) | p[1]; }

bool jpegWhole(const std::string& data, int maxSide, std::string& why) {
    const auto* b = reinterpret_cast<const unsigned char*>(data.data());
    const size_t n = data.size();
    bool frame = false;
    size_t at = 2;  // after the start marker
    while (at + 1 < n) {
        if (b[at] != 0xFF) {
            why = "no marker where a segment should start";
            return false;
        }
        const unsigned char marker = b[at + 1];
        // A marker may be preceded by extra 0xFF bytes; moving one byte on lets the last of them
        // serve as its start.
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        // The end marker counts only after a frame header with an accepted size. Bytes behind it
        // are not looked at.
        if (marker == 0xD9) {
            if (!frame) why = "no frame header";
            return frame;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            at += 2;
            continue;
        }
        if (at + 4 > n) break;
        const uint32_t len = be16(b + at + 2);
        // The length counts its own two bytes but not the marker's. A segment at 2 with length 16
        // ends at 2 + 2 + 16 = 20, where the next must start.
        if (len < 2 || at + 2 + len > n) break;
        // Frame headers lie in C0 to CF, except C4, C8 and CC, which mean other things in JPEG.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            // Seven bytes cover the length (2), precision (1), height (2) and width (2), so the
            // reads up to at + 8 stay inside the segment.
            if (len < 7) break;
            const uint32_t h = be16(b + at + 5), w = be16(b + at + 7);
            if (w == 0 || h == 0 || w > uint32_t(maxSide) || h > uint32_t(maxSide)) {
                why = "no size, or larger than " + std::to_string(maxSide) + " pixels a side";
                return false;
            }
            frame = true;
        }
        at += 2 + len;
        // The scan header's length does not include the compressed data after it, so that data is
        // searched byte by byte. If no marker follows, the outer loop ends and the file is
        // reported as cut off.
        if (marker == 0xDA) {
            // Compressed data runs to the next marker that is neither a stuffed zero nor
            // a restart.
            while (at + 1 < n && !(b[at] == 0xFF && b[at + 1] != 0 && !(b[at + 1] >= 0xD0 && b[at + 1] <= 0xD7)))
                ++at;
        }
    }
    why = "cut off before its end";
    return false;
}

bool checkWhole(const std::string& path, int maxSide, std::string& why) {
    BoundedRead file = readBoundedFile(path, kMaxPictureBytes);
    if (!file.ok()) {
        why = file.why;
        return false;
    }
    const std::string& d = file.data;
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (d.size() >= 8 && std::memcmp(d.data(), kPng, 8) == 0) return pngWhole(d, maxSide, why);
    if (d.size() >= 2 && static_cast<unsigned char>(d[0]) == 0xFF && static_cast<unsigned char>(d[1]) == 0xD8)
        return jpegWhole(d, maxSide, why);
    why = "neither a PNG nor a JPEG";
    return false;
}

} // namespace

bool pictureIsWhole(const std::string& path, int maxSide, std::string& why) {
    Stamp before;
    // A file that cannot be stamped still goes to the check, which supplies the reason for a
    // failure.
    const bool stamped = stampOf(path, maxSide, before);
    if (stamped && knownWhole(before)) return true;
    if (!checkWhole(path, maxSide, why)) return false;
    // Remembered only if the file did not change while it was read.
    Stamp after;
    // Equal stamps before and after tie the verdict to the contents that were read.
    if (stamped && stampOf(path, maxSide, after) && after == before) rememberWhole(before);
    return true;
}

} // namespace tw
