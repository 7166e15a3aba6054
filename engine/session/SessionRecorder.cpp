/*
 * Turns live input into script text. Each input becomes one line of words, and line() puts a wait
 * in front whenever frames have finished since the last wait written. start() opens the file and
 * makes this object the input router's tap, which brings touches, keys and wheel turns here;
 * finish() undoes both. An open file_ is what marks a recording as running, so without one the
 * writers do nothing.
 */
#include "engine/session/SessionRecorder.h"

#include <cmath>

#include "engine/base/Context.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"

namespace tw {

namespace {

// Shortest text that reads back as the same float (the script parser reads a double and
// narrows it).
std::string num(float v) {
    char buf[32];
    // Nine significant digits always bring a float back exactly, so the loop ends with a faithful
    // text even if no shorter one matched. 0.1f already passes at six and is written as 0.1.
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, double(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    return buf;
}

} // namespace

bool SessionRecorder::start(const std::string& path, const std::vector<std::string>& header) {
    // Closes a recording still running with its own quit before the new file is opened, even when
    // the path is the same.
    finish();
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        tw::log("cannot record the session into %s", path.c_str());
        return false;
    }
    for (const auto& h : header) std::fprintf(file_, "# %s\n", h.c_str());
    // Waits count from here, so time played before the recording started is not written.
    lastFrame_ = framesNow();
    ctx_.getInputRouter().setTap(this);
    std::fflush(file_);
    return true;
}

// Rounded, not cut: 1/30 has no exact binary form, and a time a hair under frame 3 must still
// count as 3.
long SessionRecorder::framesNow() const { return std::lround(ctx_.getTrace().time() * 30.0); }

std::string SessionRecorder::waitLine(long frames) {
    // Four decimals read back to the same frame count (the player rounds to frames).
    char buf[48];
    // One frame gives "wait 0.0333", and 0.0333 * 30 = 0.999 rounds back to 1. The fourth decimal
    // is off by at most 0.00005 s, or 0.0015 of a frame.
    std::snprintf(buf, sizeof buf, "wait %.4f", double(frames) / 30.0);
    return buf;
}

void SessionRecorder::line(const std::string& text) {
    if (!file_) return;
    long now = framesNow();
    // Inputs in the same frame share one wait. With the last wait at frame 10 and an input at 13,
    // "wait 0.1000" comes first and lastFrame_ moves to 13.
    if (now > lastFrame_) {
        std::fprintf(file_, "%s\n", waitLine(now - lastFrame_).c_str());
        lastFrame_ = now;
    }
    std::fprintf(file_, "%s\n", text.c_str());
}

void SessionRecorder::touch(EventDispatcher::TouchPhase phase, int id, Vec2 p) {
    using P = EventDispatcher::TouchPhase;
    std::string at = std::to_string(id) + " " + num(p.x) + " " + num(p.y);
    switch (phase) {
    case P::Began: line("down " + at); break;
    case P::Moved: line("move " + at); break;
    case P::Ended: line("up " + at); break;
    case P::Cancelled: line("cancel " + std::to_string(id)); break;
    }
}

void SessionRecorder::key(KeyCode code, bool pressed) {
    if (!pressed) line("key " + std::to_string(static_cast<int>(code)));
}

void SessionRecorder::wheel(Vec2 at, float dy) { line("wheel " + num(at.x) + " " + num(at.y) + " " + num(dy)); }

void SessionRecorder::background() { line("background"); }
void SessionRecorder::foreground() { line("foreground"); }

void SessionRecorder::fellBehind(long frames) {
    if (!file_ || frames <= 0) return;
    // Written directly, not through line(), so that the remark adds no wait and leaves lastFrame_
    // alone.
    std::fprintf(file_, "# the window fell %ld frame%s behind here (the game clock did not)\n", frames,
                 frames == 1 ? "" : "s");
}

void SessionRecorder::flush() {
    if (file_) std::fflush(file_);
}

void SessionRecorder::finish() {
    if (!file_) return;
    ctx_.getInputRouter().setTap(nullptr);
    // Needs the file still open: line() adds the final wait before quit. Clearing file_ afterwards
    // is what makes a second call return at once.
    line("quit");
    std::fclose(file_);
    file_ = nullptr;
}

} // namespace tw
