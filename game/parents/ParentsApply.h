#pragma once
#include <functional>

// What each of the parents' settings (ParentSettings.h) does, applied once at start-up and
// again the moment it changes: the sound mix, the network switch, the gate in front of
// links, where photo copies go, full screen, the play clock.
namespace parents {

struct Platform {
    bool window = false;                        // a real window (photo copies default to Pictures)
    std::function<void(bool on)> setFullScreen;  // null without a window
};

void applyAll(const Platform& platform);

} // namespace parents
