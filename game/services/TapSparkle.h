#pragma once
#include <functional>

#include "engine/scene/Node.h"

namespace tw {
class ParticleSystemQuad;
} // namespace tw

// A soft sparkle where a child taps a screen that has nothing there to do: the splash, the
// loading overlay, the exit dialog, the privacy notice, the parents' gate card. It is the
// rooms' tap twinkle painted in orange and gold ("particles/softSpark.plist", so it reads on
// the white page too), with a faint twinkle of sound on screens that have sound and none on
// the ones kept quiet; mashing plays one twinkle per kSoundGap.
// It never takes a touch and does nothing else: what a touch does on the screen stays the
// screen's. The trace gets "sparkle" with "on" (the screen's name) and the point.
//
// The node sits at its parent's origin, so points are in the parent's coordinates.
class TapSparkle : public tw::Node {
public:
    enum class Sound { quiet, twinkle };
    static TapSparkle* create(const char* screen, Sound sound);

    // A burst at `p`.
    void at(tw::Vec2 p);
    // Bursts by itself at every touch that begins where `answers` says (the point in the
    // parent's coordinates), and leaves the touch to the listeners after it: for a screen
    // whose controls swallow touches (a page that scrolls). Its listener is tied to this
    // node, so the node must be drawn above those controls to hear first.
    void answerTouches(std::function<bool(tw::Vec2)> answers);

    static constexpr const char* kParticles = "particles/softSpark.plist";
    static constexpr const char* kTwinkle = "sounds/sparkle.mp3";
    static constexpr float kSoundGap = 0.25f;

    using tw::Node::init;
    bool init(const char* screen, Sound sound);

private:
    const char* screen_ = "";
    Sound sound_ = Sound::quiet;
    tw::ParticleSystemQuad* burst_ = nullptr;
    double lastTwinkle_ = -1e9;
};
