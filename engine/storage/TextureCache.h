#pragma once
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"
#include "engine/storage/Texture.h"

namespace tw {

// Resolved path -> texture. The cache holds one reference per texture; sprites hold
// their own, so removeAllTextures() frees only what nobody shows.
class FileUtils;

class TextureCache {
public:
    // Names are resolved through `files`, which must outlive the cache.
    explicit TextureCache(FileUtils& files) : files_(files) {}
    ~TextureCache() { removeAllTextures(); }
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Decodes an image file into `tex` (size, and pixels for a renderer). A drawing
    // backend installs one that keeps the pixels; headerSizeLoader() reads only the
    // size from the PNG or JPEG header and is what the cache starts with. An empty loader
    // puts it back.
    using Loader = std::function<bool(const std::string& path, int& w, int& h,
                                      std::unique_ptr<Texture::BackendData>& pixels)>;
    void setLoader(Loader loader) { loader_ = loader ? std::move(loader) : headerSizeLoader(); }
    static Loader headerSizeLoader();

    // Texture for a name resolved through the search paths; a placeholder (and one
    // warning) when the file is missing or unreadable.
    Texture* addImage(const std::string& name);
    Texture* getTextureForKey(const std::string& name) const;
    // An image that did not ship with the game, such as a download, by its full path.
    // Kept apart from the assets and read again when the file changed (a new download
    // replaces it), so screens built many times share one texture per file. Null, without
    // an asset warning, when the file is missing, is not a PNG or JPEG, does not decode
    // (with a loader that only measures: is not whole, see pictureIsWhole), or is wider or
    // higher than `maxSide`, so a hostile file cannot make us allocate a huge picture.
    Texture* loadOutsideImage(const std::string& path, int maxSide);
    void removeAllTextures();
    size_t size() const { return textures_.size(); }

    static constexpr int kPlaceholderSize = 64;

private:
    struct Outside {
        Texture* texture = nullptr;
        long long modified = 0;  // the file's modification time (ns) and size when read
        unsigned long long bytes = 0;
    };
    FileUtils& files_;
    Loader loader_ = headerSizeLoader();
    std::unordered_map<std::string, Texture*> textures_;
    std::unordered_map<std::string, Outside> outside_;
};

// Reads width and height from a PNG or JPEG file header: a PNG's first 33 bytes, a
// JPEG's segment headers up to its frame header; nothing else of the file.
bool readImageSize(const std::string& path, int& w, int& h);

} // namespace tw
