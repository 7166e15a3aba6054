#pragma once
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"
#include "engine/storage/Texture.h"

namespace tw {

// Resolved path -> texture. The cache holds one reference per texture; sprites hold
// their own, so removeAllTextures() frees only what nobody shows.
class TextureCache {
public:
    static TextureCache* getInstance();

    // Decodes an image file into `tex` (size, and pixels for a renderer). The default
    // loader reads only the size from the PNG or JPEG header; a drawing backend
    // installs one that keeps the pixels.
    using Loader = std::function<bool(const std::string& path, int& w, int& h,
                                      std::unique_ptr<Texture::BackendData>& pixels)>;
    void setLoader(Loader loader) { loader_ = std::move(loader); }

    // Texture for a name resolved through the search paths; a placeholder (and one
    // warning) when the file is missing or unreadable.
    Texture* addImage(const std::string& name);
    Texture* getTextureForKey(const std::string& name) const;
    void removeAllTextures();
    size_t size() const { return textures_.size(); }

    static constexpr int kPlaceholderSize = 64;

private:
    Loader loader_;
    std::unordered_map<std::string, Texture*> textures_;
};

// Reads width and height from a PNG or JPEG file header: a PNG's first 33 bytes, a
// JPEG's segment headers up to its frame header; nothing else of the file.
bool readImageSize(const std::string& path, int& w, int& h);

} // namespace tw
