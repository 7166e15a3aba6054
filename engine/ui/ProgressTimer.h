#pragma once
#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace tw {

class Sprite;

// Shows part of a sprite as a progress bar: at p % the bar covers p % of the image,
// growing from the midpoint along the axes whose change rate is 1 (an axis with rate 0
// is always shown whole). ProgressFromTo drives the percentage.
class ProgressTimer : public Node, public PercentageTarget {
public:
    enum class Type { BAR };

    static ProgressTimer* create(Sprite* sprite);
    ~ProgressTimer() override;

    void setType(Type t) { type_ = t; }
    Type getType() const { return type_; }
    // Where the bar starts, in 0..1 of the image: (0, 0.5) grows from the left edge.
    void setMidpoint(const Vec2& m);
    const Vec2& getMidpoint() const { return midpoint_; }
    // Per axis, 1 if the bar grows along it, 0 if it is always full; (1, 0) is horizontal.
    void setBarChangeRate(const Vec2& r);
    const Vec2& getBarChangeRate() const { return rate_; }
    // 0..100, clamped.
    void setPercentage(float p) override;
    float getPercentage() const override { return percentage_; }

    // The image; its content size becomes the bar's.
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_; }

    // The part of the image shown, in 0..1 of the image (origin bottom-left).
    Rect visibleFraction() const;

    void draw(DrawList& list, const Affine& world, uint8_t opacity, float globalZ) override;

    ProgressTimer() = default;

private:
    Sprite* sprite_ = nullptr;
    Type type_ = Type::BAR;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1, 1};
    float percentage_ = 0;
};

} // namespace tw
