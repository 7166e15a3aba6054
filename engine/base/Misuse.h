#pragma once

namespace tw {

// A caller's mistake with the engine (a node added twice, a listener on two nodes, the
// scene graph touched off the main thread...). The call is refused, the mistake is logged
// once per distinct message ("misuse in <where>: <what>") and, in debug builds, the
// process stops right there so the mistake is found where it was made.
void misuse(const char* where, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// While one lives, misuse() only logs: for the tests of the checks themselves.
class MisuseStopsOff {
public:
    MisuseStopsOff();
    ~MisuseStopsOff();
    MisuseStopsOff(const MisuseStopsOff&) = delete;
    MisuseStopsOff& operator=(const MisuseStopsOff&) = delete;

private:
    bool was_;
};

// The main thread is the one that made the Director, or else the first one that asked.
// After a thread's first call this is one thread-local read.
bool onMainThread();

// Reports (as misuse in `where`) and returns false when called off the main thread.
inline bool checkMainThread(const char* where) {
    if (onMainThread()) return true;
    misuse(where, "called from a thread other than the main one");
    return false;
}

} // namespace tw
