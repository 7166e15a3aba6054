#pragma once
#include <functional>

namespace tw {
class Scene;
}

// Counts the child's play on the game clock (which stops in the background) and, with a
// play-time limit set, sends the puppies to sleep when it is used up. Time in the parents'
// corner and on the sleep screen is not play. The allowance starts again when the limit is
// changed and when a grown-up wakes the puppies; the puppies stay asleep over a restart of
// the game ("parentsAsleep" in the settings store) until then.
class PlayClock {
public:
    PlayClock();

    // Hooks the clock to the director: every scene shown gets the deadline of the play
    // left (the director's onSceneShown).
    void attach();
    // A new allowance from now.
    void restart();
    // Play counted since the last restart, in seconds.
    double used() const;
    bool asleep() const;
    // A grown-up passed the gate on the sleep screen.
    void wake();

    void sceneShown(tw::Scene* scene);

    // What the end of the play time does; the default shows the sleep screen.
    std::function<void()> onTimeUp;

private:
    void schedule(tw::Scene* scene);
    void timeUp();

    double used_ = 0;
    double since_ = 0;
    bool counting_ = false;
};

// The settings-store key that keeps the puppies asleep across a restart.
inline constexpr const char* kAsleepKey = "parentsAsleep";
