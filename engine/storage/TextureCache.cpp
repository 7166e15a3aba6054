#include "engine/storage/TextureCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "engine/base/AssetCheck.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/PictureCheck.h"

namespace tw {

namespace {

uint32_t bigEndian(const unsigned char* b, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | b[i];
    return v;
}

bool sizeOk(uint32_t w, uint32_t h) { return w > 0 && h > 0 && w <= INT32_MAX && h <= INT32_MAX; }

// Reads exactly n bytes at off; false at the end of the file or on an error.
bool readAt(int fd, off_t off, unsigned char* out, size_t n) {
    size_t got = 0;
    while (got < n) {
        ssize_t r = ::pread(fd, out + got, n - got, off + static_cast<off_t>(got));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        got += static_cast<size_t>(r);
    }
    return true;
}

// Walks the JPEG's segments, reading only their headers, to the first frame header.
bool jpegSize(int fd, int& w, int& h) {
    off_t at = 2;
    for (int segments = 0; segments < 1024; ++segments) {
        unsigned char m[4];
        if (!readAt(fd, at, m, 4)) return false;
        if (m[0] != 0xFF) return false;
        if (m[1] == 0xFF) {  // fill byte before a marker
            ++at;
            continue;
        }
        const unsigned char marker = m[1];
        const uint32_t len = bigEndian(m + 2, 2);
        if (len < 2) return false;
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            unsigned char f[5];  // precision, height, width
            if (len < 7 || !readAt(fd, at + 4, f, 5)) return false;
            uint32_t height = bigEndian(f + 1, 2), width = bigEndian(f + 3, 2);
            if (!sizeOk(width, height)) return false;
            w = static_cast<int>(width);
            h = static_cast<int>(height);
            return true;
        }
        at += 2 + static_cast<off_t>(len);
    }
    return false;
}

} // namespace

bool readImageSize(const std::string& path, int& w, int& h) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // A PNG states its size in the header chunk that follows the signature: 33 bytes.
    unsigned char b[33];
    bool ok = false;
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (readAt(fd, 0, b, 2) && b[0] == 0xFF && b[1] == 0xD8) {
        ok = jpegSize(fd, w, h);
    } else if (readAt(fd, 0, b, sizeof b) && std::memcmp(b, kPng, 8) == 0 && std::memcmp(b + 12, "IHDR", 4) == 0) {
        uint32_t width = bigEndian(b + 16, 4), height = bigEndian(b + 20, 4);
        ok = sizeOk(width, height);
        if (ok) {
            w = static_cast<int>(width);
            h = static_cast<int>(height);
        }
    }
    ::close(fd);
    return ok;
}

TextureCache::Loader TextureCache::headerSizeLoader() {
    return [](const std::string& path, int& w, int& h, std::unique_ptr<Texture::BackendData>&) {
        return readImageSize(path, w, h);
    };
}

Texture* TextureCache::getTextureForKey(const std::string& name) const {
    std::string path = files_.fullPathForFilename(name);
    auto it = textures_.find(path.empty() ? name : path);
    return it == textures_.end() ? nullptr : it->second;
}

Texture* TextureCache::addImage(const std::string& name) {
    // A timeline switching a sprite's image asks for the same few names every few
    // frames: answer those without building a path string.
    if (const std::string* known = files_.resolvedPath(name))
        if (auto it = textures_.find(*known); it != textures_.end()) return it->second;
    std::string path = files_.fullPathForFilename(name);
    std::string key = path.empty() ? "missing:" + name : path;
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    int w = 0, h = 0;
    std::unique_ptr<Texture::BackendData> pixels;
    bool ok = false;
    if (!path.empty()) ok = loader_(path, w, h, pixels);
    Texture* tex;
    if (ok) {
        tex = Texture::create(path, w, h);
        tex->pixels = std::move(pixels);
    } else {
        assets::problem(path.empty() ? "missing image \"" + name + "\""
                                     : "unreadable image \"" + name + "\"");
        tex = Texture::create(key, kPlaceholderSize, kPlaceholderSize, true);
    }
    tex->retain();
    textures_[key] = tex;
    return tex;
}

Texture* TextureCache::loadOutsideImage(const std::string& path, int maxSide) {
    if (path.empty()) return nullptr;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    const long long modified = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    const auto bytes = static_cast<unsigned long long>(st.st_size);
    auto it = outside_.find(path);
    if (it != outside_.end()) {
        if (it->second.modified == modified && it->second.bytes == bytes && it->second.texture->getPixelsWide() <= maxSide &&
            it->second.texture->getPixelsHigh() <= maxSide)
            return it->second.texture;
        it->second.texture->release();
        outside_.erase(it);
    }
    // The header first: its size decides before anything is decoded.
    int w = 0, h = 0;
    if (!readImageSize(path, w, h) || w > maxSide || h > maxSide) return nullptr;
    std::unique_ptr<Texture::BackendData> pixels;
    if (!loader_(path, w, h, pixels)) return nullptr;
    // A loader that only measures has not seen the rest of the file: a cut-off picture
    // must not reach the screen to fail at its first draw.
    if (std::string why; !pixels && !pictureIsWhole(path, maxSide, why)) return nullptr;
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) return nullptr;
    Texture* tex = Texture::create(path, w, h);
    tex->pixels = std::move(pixels);
    tex->retain();
    outside_[path] = Outside{tex, modified, bytes};
    return tex;
}

void TextureCache::removeAllTextures() {
    for (auto& [k, t] : textures_) t->release();
    textures_.clear();
    for (auto& [k, o] : outside_) o.texture->release();
    outside_.clear();
}

} // namespace tw
