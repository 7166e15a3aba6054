#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/session/Script.h"

namespace tw {

class Context;
class Node;
class Scene;

// Plays a script against the running game on the fixed-step clock.
//
// Session time (the script's and the trace's clock) advances 1/30 s per frame and keeps
// running while the app is in the background; the game's own frame loop does not.
//
// Frames run far faster than real time, so the network and the workers (engine/base/
// Worker.h: the settings writer, the photo encoder) are waited for: before each frame,
// transfers and jobs in flight get up to kSettleSeconds of real time to answer, and the
// frame takes every answer. An answer thus lands in the frame after its request however
// fast the machine is, and a session replays the same. A transfer slower than that (a
// stalled server), or a job (a stalled disk), is not waited for again until nothing of its
// kind is in flight; its answer comes when it comes.
//
// run() plays to the end on the calling thread, sleeping while it waits. A host whose
// network answers only come in between its own turns (a browser page) calls step()
// instead, from its loop, until it says Done.
class ScriptSession {
public:
    struct Hooks {
        std::function<void()> enterBackground;
        std::function<void()> enterForeground;
        // Writes a PNG of the last frame; false when there is nothing to capture.
        std::function<bool(const std::string& path)> screenshot;
        // Once a frame: read window events (a scripted run in a real window); true ends the run.
        std::function<bool()> pump;
        // The window's close button (the script's `close`): the game decides what it does.
        std::function<void()> closeWindow;
    };
    // Plays into the context's input router and frame loop, stamping its trace.
    ScriptSession(Context& ctx, std::vector<ScriptCommand> commands, Hooks hooks, double maxSeconds = 0);

    // Runs to the end (quit, last line, the time limit, or the game ending itself).
    // Throws ScriptError for a command that cannot be carried out (unknown node...).
    void run();

    // Carries out the script up to the next frame and plays it, without blocking.
    // Waiting: the frame wants network answers that have not come yet; call again later.
    // Throws as run() does.
    enum class Step { Played, Waiting, Done };
    Step step();
    double sessionTime() const { return time_; }

    static constexpr double kFrame = 1.0 / 30;
    static constexpr double kSettleSeconds = 2.0;

    // The node a path names: the first name is searched depth-first from `scene` (the
    // running one), top-most first; each further name among the previous node's children.
    static Node* findNode(Scene* scene, const std::string& path);
    // Centre of a node's bounding box, in design points.
    static Vec2 nodeCentre(Node* n);

    using Clock = std::chrono::steady_clock;
    // A command that takes frames: playing it is one frame at a time.
    struct Pending {
        enum class Kind { None, Frames, Drag, Network, Last } kind = Kind::None;
        long done = 0, total = 0;  // frames played and to play (a wait, a drag)
        Vec2 from, to;             // a drag
        Clock::time_point end;     // wait-network's real-time limit
    };

private:
    void frame();
    bool readyForFrame();
    void start(const ScriptCommand& c);
    Step playPending();
    Vec2 nodePoint(const ScriptCommand& c);

    Context& ctx_;
    std::vector<ScriptCommand> commands_;
    Hooks hooks_;
    double maxSeconds_;
    double time_ = 0;
    long frames_ = 0;
    bool background_ = false;
    bool stop_ = false;
    bool networkSlow_ = false;  // a transfer outlasted the settling wait
    bool workSlow_ = false;     // a worker's job did
    std::optional<Clock::time_point> settleUntil_;  // the settling wait under way
    size_t next_ = 0;  // the command to carry out next
    Pending pending_;
    bool started_ = false;
    bool done_ = false;
};

} // namespace tw
