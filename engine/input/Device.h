#pragma once

namespace tw {

// The accelerometer switch. Readings are never used by the game; desktops have none.
class Device {
public:
    static void setAccelerometerEnabled(bool on) { enabled_ = on; }
    static bool isAccelerometerEnabled() { return enabled_; }

private:
    static inline bool enabled_ = false;
};

} // namespace tw
