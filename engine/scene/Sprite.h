#pragma once
#include <string>

#include "engine/scene/Node.h"

namespace tw {

class Texture;

// An image. Its content size is the image's size in points; a missing file shows a
// placeholder of a fixed size instead.
class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& file);
    bool initWithFile(const std::string& file);
    bool init() override;
    ~Sprite() override;

    void setTexture(const std::string& file);
    void setTexture(Texture* tex);
    Texture* getTexture() const { return texture_; }
    void setFlippedX(bool f) { flipX_ = f; }
    void setFlippedY(bool f) { flipY_ = f; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }
    // Additive blending (sparkles).
    void setAdditive(bool on) { additive_ = on; }

    void draw(DrawList& list, const Affine& world, uint8_t opacity, float globalZ) override;

    Sprite() = default;

protected:
    Texture* texture_ = nullptr;
    bool flipX_ = false, flipY_ = false, additive_ = false;
};

} // namespace tw
