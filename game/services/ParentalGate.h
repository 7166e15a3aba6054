#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/Node.h"

namespace tw {
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Sprite;
} // namespace tw

// Stands in front of every link that leaves the game (the store page, the banner's and the
// more-apps tiles' links): a card that asks a grown-up a sum written in words, with three
// big answer buttons. The right answer opens the link; a wrong one, a tap beside the card or
// the back key close it, silently, and nothing is opened. A child who cannot read yet cannot
// pass it but is never stuck.
//
// While it is up it takes every touch and the back key before anything under it. The answer
// buttons are named "gateRight", "gateWrong1" and "gateWrong2" (a scripted session passes
// the gate with `tap-node gateRight`); the trace gets "gate" events with "state" shown,
// passed or closed.
class ParentalGate : public tw::Node {
public:
    // Puts the gate in front of every link (true) or lets links open at once (false).
    static void install(bool on);

    // Shows the gate on the running scene for `url`; false when there is no scene or a gate
    // is already up (the second ask is dropped).
    static bool show(const std::string& url, std::function<void()> openIt);
    // The gate on screen, or nullptr.
    static ParentalGate* current();

    ~ParentalGate() override;
    void onExit() override;

    static constexpr int kQuestions = 12;
    // The sum asked, and the three answers from left to right (tests).
    int sum() const { return sum_; }
    const int* answers() const { return answers_; }

private:
    ParentalGate() = default;
    bool build(const std::string& url, std::function<void()> openIt);
    void answer(tw::Vec2 world);
    void close(const char* state);
    void detachListeners();

    std::string url_;
    std::function<void()> openIt_;
    tw::Sprite* card_ = nullptr;
    tw::Sprite* buttons_[3] = {};
    int answers_[3] = {};
    int right_ = 0;
    int sum_ = 0;
    tw::EventListenerTouchOneByOne* touches_ = nullptr;
    tw::EventListenerKeyboard* keys_ = nullptr;
    bool done_ = false;
};
