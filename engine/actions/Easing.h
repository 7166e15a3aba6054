#pragma once
#include <string>

namespace tw::easing {

// The standard easing curves (Penner's equations), t in [0, 1].
float linear(float t);
float sineInOut(float t);
float quadIn(float t);
float quadOut(float t);
float quadInOut(float t);
float cubicIn(float t);
float cubicOut(float t);
float cubicInOut(float t);
float backOut(float t);
float bounceOut(float t);
float bounceIn(float t);
float bounceInOut(float t);
float elasticOut(float t);

using Fn = float (*)(float);
// By name, as scene files spell them ("cubicInOut"); null for an unknown name.
Fn byName(const std::string& name);

} // namespace tw::easing
