/*
 * Maps linear progress t to eased progress with pure functions, each starting at 0 and ending at
 * 1, give or take rounding. The InOut curves join two scaled halves at t = 0.5, and byName() turns
 * a name into a pointer to one of them.
 */
#include "engine/actions/Easing.h"

#include <cmath>
#include <numbers>

namespace tw::easing {

float linear(float t) { return t; }
float sineInOut(float t) { return -0.5f * (std::cos(std::numbers::pi_v<float> * t) - 1); }
float quadIn(float t) { return t * t; }
float quadOut(float t) { return -t * (t - 2); }
float quadInOut(float t) {
    // Doubling t gives each half its own range: 0.25 becomes 0.5 and yields 0.125, while 0.75
    // becomes 1.5, then 0.5 after the decrement, and yields 0.875.
    t *= 2;
    if (t < 1) return 0.5f * t * t;
    --t;
    return -0.5f * (t * (t - 2) - 1);
}
float cubicIn(float t) { return t * t * t; }
float cubicOut(float t) {
    t -= 1;
    return t * t * t + 1;
}
float cubicInOut(float t) {
    t *= 2;
    if (t < 1) return 0.5f * t * t * t;
    t -= 2;
    return 0.5f * (t * t * t + 2);
}
// Passes 1 before settling, about 1.088 at t = 0.5, so callers must accept values beyond the end
// point.
float backOut(float t) {
    const float s = 1.70158f;
    t -= 1;
    return t * t * ((s + 1) * t + s) + 1;
}
// Four parabolas that meet at 1, with low points of 0.75, 0.9375 and 0.984375 between the bounces.
float bounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
float bounceIn(float t) { return 1 - bounceOut(1 - t); }
float bounceInOut(float t) {
    if (t < 0.5f) return bounceIn(t * 2) * 0.5f;
    return bounceOut(t * 2 - 1) * 0.5f + 0.5f;
}
float elasticOut(float t) {
    // Makes the ends exact: at t = 1 the formula below would give about 1.0005.
    if (t <= 0 || t >= 1) return t;
    const float period = 0.3f;
    return std::pow(2.0f, -10 * t) * std::sin((t - period / 4) * (2 * std::numbers::pi_v<float>) / period) + 1;
}

Fn byName(const std::string& n) {
    static const struct { const char* name; Fn fn; } table[] = {
        {"linear", linear},       {"sineInOut", sineInOut}, {"quadIn", quadIn},
        {"quadOut", quadOut},     {"quadInOut", quadInOut}, {"cubicIn", cubicIn},
        {"cubicOut", cubicOut},   {"cubicInOut", cubicInOut}, {"backOut", backOut},
        {"bounceOut", bounceOut}, {"bounceIn", bounceIn},   {"bounceInOut", bounceInOut},
        {"elasticOut", elasticOut},
    };
    // The match is exact and case-sensitive.
    for (auto& e : table)
        if (n == e.name) return e.fn;
    return nullptr;
}

} // namespace tw::easing
