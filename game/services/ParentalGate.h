#pragma once
#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "engine/scene/Node.h"

namespace tw {
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Label;
class Sprite;
} // namespace tw
class TapSparkle;

// Stands in front of what a child must not do alone: every link that leaves the game (the
// store page, the banner's and the more-apps tiles' links), the parents' corner, quitting
// while the child is kept in, and waking the puppies at the end of the play time.
//
// A card asks a grown-up to tap a three-digit number written in words ("six hundred and
// twenty-four") on a keypad of ten keys, or to type it on the keyboard. A wrong digit, a
// tap beside the card or the back key close it and nothing happens; a tap on the card
// between the keys does nothing. So a child who taps at random passes at most one time in
// a thousand (only when every tap lands on a key), a child who cannot read yet is never
// stuck, and a grown-up needs three taps.
//
// It ignores every touch that begins, and every key pressed, in its first half second
// (a double tap on the button that brought it up must not answer it), and after three
// closes without the right answer in a row it does not come back for a minute of play.
//
// While it is up it takes every touch and every key before anything under it. The keys
// are named "gateKey0" to "gateKey9", and the keys of the number's digits carry invisible
// children "gateDigit1" to "gateDigit3" of their size: a scripted session passes the gate
// with `tap-node gateDigit1`, `tap-node gateDigit2`, `tap-node gateDigit3`. The trace gets "gate" events with "state" shown, passed, closed or
// resting, "for" (link, quit, parents, wake) and "url" for a link.
class ParentalGate : public tw::Node {
public:
    // Puts the gate in front of every link (true) or lets links open at once (false).
    // The corner, quitting and waking always ask.
    static void install(bool on);

    // Shows the gate on the running scene; `onPass` runs after the right answer. False
    // when there is no scene, a gate is already up (the second ask is dropped) or the gate
    // is resting after three wrong answers.
    static bool show(const std::string& purpose, const std::string& url, std::function<void()> onPass);
    // The gate on screen, or nullptr.
    static ParentalGate* current();
    // What the gates of one context remember (GameServices::getGateMemory): the one on
    // screen, the wrong answers in a row and the end of the rest.
    struct Memory {
        ParentalGate* current = nullptr;
        int misses = 0;
        double restUntil = -1;
    };
    // Forgets the wrong answers and the rest (tests, and a new session).
    static void forgetMisses();
    static bool resting();

    ~ParentalGate() override;
    void onExit() override;

    // The number asked (tests).
    int number() const { return number_; }
    // The number in the words the card shows (100 to 999).
    static std::string inWords(int n);

    static constexpr int kDigits = 3;
    static constexpr float kDeafTime = 0.5f;     // seconds in which nothing answers it
    static constexpr int kMissesBeforeRest = 3;
    static constexpr float kRestTime = 60.0f;    // seconds of play it then stays away

private:
    ParentalGate() = default;
    bool build(const std::string& purpose, const std::string& url, std::function<void()> onPass);
    void touchEnded(tw::Vec2 world);
    void press(int digit);
    void close(const char* state);
    void markDigits();
    void detachListeners();
    bool deaf() const;

    std::string purpose_, url_;
    std::function<void()> onPass_;
    tw::Sprite* card_ = nullptr;
    tw::Sprite* keys_[10] = {};
    tw::Label* slots_[kDigits] = {};
    TapSparkle* sparkle_ = nullptr;
    int number_ = 0;
    int typed_ = 0;
    double shownAt_ = 0;
    std::set<int> deafTouches_;   // touches that began while the gate was deaf
    tw::EventListenerTouchOneByOne* touches_ = nullptr;
    tw::EventListenerKeyboard* keyboard_ = nullptr;
    bool done_ = false;
};
