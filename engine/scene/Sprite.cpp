#include "engine/scene/Sprite.h"

#include "engine/base/Context.h"
#include "engine/render/DrawList.h"
#include "engine/storage/TextureCache.h"

namespace tw {

Sprite* Sprite::create() { return createAndInit<Sprite>(); }

// In the pool before its picture is asked for: a missing one (strict mode) leaves it there.
Sprite* Sprite::create(const std::string& file) {
    Sprite* s = create();
    if (s) s->setTexture(file);
    return s;
}

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    init();
    setTexture(file);
    return true;
}

Sprite::~Sprite() {
    if (texture_) texture_->release();
}

void Sprite::setTexture(const std::string& file) { setTexture(Context::getCurrent().getTextureCache().addImage(file)); }

void Sprite::setTexture(Texture* tex) {
    if (tex) tex->retain();
    if (texture_) texture_->release();
    texture_ = tex;
    if (tex) setContentSize(Size(static_cast<float>(tex->getPixelsWide()), static_cast<float>(tex->getPixelsHigh())));
}

void Sprite::draw(DrawList& list, const Affine& world, uint8_t opacity, float globalZ) {
    if (!texture_ || opacity == 0) return;
    const Size& s = getContentSize();
    Rect uv(flipX_ ? 1.0f : 0.0f, flipY_ ? 1.0f : 0.0f, flipX_ ? -1.0f : 1.0f, flipY_ ? -1.0f : 1.0f);
    Color4B c{color_.r, color_.g, color_.b, opacity};
    // A placeholder is drawn as a visible magenta box: the texture carries no pixels.
    list.addQuad(texture_, world, Rect(0, 0, s.width, s.height), uv, c, globalZ, additive_);
}

} // namespace tw
