#include "engine/storage/TextureCache.h"

#include <sys/stat.h>

#include <cstdio>
#include <vector>

#include "engine/base/AssetCheck.h"
#include "engine/storage/FileUtils.h"

namespace tw {

TextureCache* TextureCache::getInstance() {
    static TextureCache c;
    return &c;
}

bool readImageSize(const std::string& path, int& w, int& h) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::vector<unsigned char> b(64 * 1024);
    size_t n = std::fread(b.data(), 1, b.size(), f);
    std::fclose(f);
    b.resize(n);
    if (n >= 24 && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G') {
        w = (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19];
        h = (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23];
        return w > 0 && h > 0;
    }
    if (n >= 4 && b[0] == 0xFF && b[1] == 0xD8) {
        size_t i = 2;
        while (i + 9 < n) {
            if (b[i] != 0xFF) { ++i; continue; }
            unsigned char m = b[i + 1];
            size_t len = (b[i + 2] << 8) | b[i + 3];
            if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
                h = (b[i + 5] << 8) | b[i + 6];
                w = (b[i + 7] << 8) | b[i + 8];
                return w > 0 && h > 0;
            }
            i += 2 + len;
        }
    }
    return false;
}

Texture* TextureCache::getTextureForKey(const std::string& name) const {
    std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    auto it = textures_.find(path.empty() ? name : path);
    return it == textures_.end() ? nullptr : it->second;
}

Texture* TextureCache::addImage(const std::string& name) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    std::string key = path.empty() ? "missing:" + name : path;
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    int w = 0, h = 0;
    std::unique_ptr<Texture::BackendData> pixels;
    bool ok = false;
    if (!path.empty()) ok = loader_ ? loader_(path, w, h, pixels) : readImageSize(path, w, h);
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
    if (loader_ && !loader_(path, w, h, pixels)) return nullptr;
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
