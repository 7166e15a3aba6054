#include "engine/storage/Texture.h"

namespace tw {

Texture* Texture::create(const std::string& path, int w, int h, bool placeholder) {
    auto* t = new Texture();
    t->path_ = path;
    t->width_ = w;
    t->height_ = h;
    t->placeholder_ = placeholder;
    t->autorelease();
    return t;
}

} // namespace tw
