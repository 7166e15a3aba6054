#include "engine/storage/TextureCache.h"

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
    // A timeline switching a sprite's image asks for the same few names every few
    // frames: answer those without building a path string.
    if (const std::string* known = FileUtils::getInstance()->resolvedPath(name))
        if (auto it = textures_.find(*known); it != textures_.end()) return it->second;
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

void TextureCache::removeAllTextures() {
    for (auto& [k, t] : textures_) t->release();
    textures_.clear();
}

} // namespace tw
