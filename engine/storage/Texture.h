#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Ref.h"

namespace tw {

// An image known by its resolved path. Backends attach their own data: decoded pixels
// and, once drawn, a renderer texture.
class Texture : public Ref {
public:
    struct BackendData {
        virtual ~BackendData() = default;
    };
    static Texture* create(const std::string& path, int w, int h, bool placeholder = false);

    const std::string& getPath() const { return path_; }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    bool isPlaceholder() const { return placeholder_; }
    // Unique for the process: a texture made later at the same address has another, so a
    // renderer comparing frames can tell the pictures apart.
    uint64_t serial() const { return serial_; }

    std::unique_ptr<BackendData> pixels;
    std::unique_ptr<BackendData> gpu;

private:
    Texture() = default;
    std::string path_;
    int width_ = 0, height_ = 0;
    bool placeholder_ = false;
    uint64_t serial_ = 0;
};

} // namespace tw
