/*
 * Creates textures, each with the next number of a process-wide counter, and returns them
 * autoreleased: a caller keeping one must retain it.
 */
#include "engine/storage/Texture.h"

#include <atomic>

namespace tw {

namespace {
std::atomic<uint64_t> g_serial{0};
} // namespace

Texture* Texture::create(const std::string& path, int w, int h, bool placeholder) {
    auto* t = new Texture();
    t->path_ = path;
    t->width_ = w;
    t->height_ = h;
    t->placeholder_ = placeholder;
    t->serial_ = ++g_serial;
    t->autorelease();
    return t;
}

} // namespace tw
