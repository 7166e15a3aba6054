#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "engine/input/InputRouter.h"

namespace tw {

class Context;

// Writes every input the game receives as a session script (see the README), so that a
// live session, in a window or scripted, can be replayed headless and gives the same trace.
//
// Times come from the session clock (the trace's time, frames of 1/30 s): an input is
// stamped with the frames finished when it was handed over, which is what a script's
// `wait` counts, so the replay queues it before the same frame. Touches are written with
// their finger ids (`down ID X Y`), keys at their release (`key N`, which presses and
// releases at once: the game hears releases only). `quit` ends the file, after a wait up
// to the frame the session ended on.
//
// Lines go to the file as they happen (flushed each frame), so a crash loses at most one
// frame of input.
class SessionRecorder : public InputTap {
public:
    // Records what the context's input router is handed, stamped with its trace's time.
    explicit SessionRecorder(Context& ctx) : ctx_(ctx) {}
    ~SessionRecorder() override { finish(); }
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // Starts recording into `path` (replaced), with `header` lines written as comments.
    // Installs itself as the input router's tap. False when the file cannot be written.
    bool start(const std::string& path, const std::vector<std::string>& header);
    bool recording() const { return file_ != nullptr; }

    void background();
    void foreground();
    // The window could not keep up: `frames` frame times were lost before this frame.
    // The game still stepped one fixed frame per loop, so the replay is unaffected.
    void fellBehind(long frames);
    // Writes what is buffered; once a frame.
    void flush();
    // Writes the final wait and `quit`, and closes the file. Safe to call twice.
    void finish();

    void touch(EventDispatcher::TouchPhase phase, int id, Vec2 p) override;
    void key(KeyCode code, bool pressed) override;
    void wheel(Vec2 at, float dy) override;

    // The line-level form, for tests: `frames` finished frames at the time of the input.
    static std::string waitLine(long frames);

private:
    long framesNow() const;
    // Before each input line: a `wait` for the frames since the last one.
    void line(const std::string& text);

    Context& ctx_;
    FILE* file_ = nullptr;
    long lastFrame_ = 0;
};

} // namespace tw
