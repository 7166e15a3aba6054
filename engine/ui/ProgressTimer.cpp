/*
 * Draws the share of a sprite given by a percentage as one quad. visibleFraction turns percentage,
 * midpoint and change rate into a rectangle in 0..1 of the image; draw scales it to the content
 * size and takes the matching piece of the texture. The sprite is retained but not added as a
 * child, so draw reads its visibility, flips, colour and opacity itself.
 */
#include "engine/ui/ProgressTimer.h"

#include <algorithm>

#include "engine/render/DrawList.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/Texture.h"

namespace tw {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* p = new ProgressTimer();
    p->setAnchorPoint({0.5f, 0.5f});
    p->setSprite(sprite);
    p->autorelease();
    return p;
}

ProgressTimer::~ProgressTimer() {
    if (sprite_) sprite_->release();
}

void ProgressTimer::setSprite(Sprite* sprite) {
    // Retaining before releasing keeps the sprite alive when the same one is set again.
    if (sprite) sprite->retain();
    if (sprite_) sprite_->release();
    sprite_ = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setMidpoint(const Vec2& m) {
    midpoint_ = Vec2(std::clamp(m.x, 0.0f, 1.0f), std::clamp(m.y, 0.0f, 1.0f));
}

void ProgressTimer::setBarChangeRate(const Vec2& r) {
    rate_ = Vec2(std::clamp(r.x, 0.0f, 1.0f), std::clamp(r.y, 0.0f, 1.0f));
}

void ProgressTimer::setPercentage(float p) { percentage_ = std::clamp(p, 0.0f, 100.0f); }

Rect ProgressTimer::visibleFraction() const {
    const float alpha = percentage_ / 100.0f;
    // Along an axis the shown share is alpha where the bar grows and 1 where it does not;
    // it spreads from the midpoint in proportion to the room on either side.
    auto span = [&](float mid, float rate, float& lo, float& hi) {
        // With midpoint 0.25, rate 1 and 40 %, share is 0.4, lo is 0.25 - 0.1 = 0.15 and hi is
        // 0.25 + 0.3 = 0.55: a width of 0.4.
        float share = (1 - rate) + alpha * rate;
        lo = mid - share * mid;
        hi = mid + share * (1 - mid);
    };
    float x0, x1, y0, y1;
    span(midpoint_.x, rate_.x, x0, x1);
    span(midpoint_.y, rate_.y, y0, y1);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

void ProgressTimer::draw(DrawList& list, const Affine& world, uint8_t opacity, float globalZ) {
    if (!sprite_ || !sprite_->getTexture() || !sprite_->isVisible()) return;
    Rect f = visibleFraction();
    // At 0 % an axis with rate 1 has no extent, so nothing is drawn.
    if (f.size.width <= 0 || f.size.height <= 0) return;
    const Size& s = getContentSize();
    Rect rect(f.getMinX() * s.width, f.getMinY() * s.height, f.size.width * s.width, f.size.height * s.height);
    // Texture v runs down from the top row; mirror for a flipped image.
    float u0 = f.getMinX(), u1 = f.getMaxX();
    // The bottom quarter, y from 0 to 0.25, becomes v from 0.75 to 1.
    float v0 = 1 - f.getMaxY(), v1 = 1 - f.getMinY();
    if (sprite_->isFlippedX()) {
        // Mirroring 0..0.3 gives 1..0.7, so the width in `uv` turns negative and the image is read
        // backwards.
        u0 = 1 - u0;
        u1 = 1 - u1;
    }
    if (sprite_->isFlippedY()) {
        v0 = 1 - v0;
        v1 = 1 - v1;
    }
    Rect uv(u0, v0, u1 - u0, v1 - v0);
    const Color3B& tint = sprite_->getColor();
    // Dividing by 255 keeps the products in 0..255, with 255 as the neutral factor.
    Color4B c{static_cast<uint8_t>(tint.r * color_.r / 255), static_cast<uint8_t>(tint.g * color_.g / 255),
              static_cast<uint8_t>(tint.b * color_.b / 255),
              static_cast<uint8_t>(unsigned(opacity) * sprite_->getOpacity() / 255)};
    list.addQuad(sprite_->getTexture(), world, rect, uv, c, globalZ);
}

} // namespace tw
